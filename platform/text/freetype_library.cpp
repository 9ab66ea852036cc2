/*
 * Owns the process's FreeType library handle; starting twice keeps the first library, and stopping
 * without one does nothing.
 */
#include "platform/text/freetype_library.h"

#include "platform/text/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kesto {
namespace {

FT_Library library = nullptr;

} // namespace

bool startFreeType()
{
    if (library)
        return true;
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return false;
    }
    return true;
}

void stopFreeType()
{
    if (!library)
        return;
    // Must precede FT_Done_FreeType, which destroys the library's faces and would leave the font
    // files with dangling pointers.
    closeFontFaces();
    FT_Done_FreeType(library);
    library = nullptr;
}

FT_LibraryRec_* freeTypeLibrary()
{
    return library;
}

} // namespace kesto
