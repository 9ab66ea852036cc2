#include "platform/text/freetype_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kesto {
namespace {

FT_Library library = nullptr;

} // namespace

bool initFreeType()
{
    if (library)
        return true;
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return false;
    }
    return true;
}

void closeFreeType()
{
    if (library) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

FT_LibraryRec_* freeTypeLibrary()
{
    return library;
}

} // namespace kesto
