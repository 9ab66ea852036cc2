#pragma once

#include "core/shared_ptr.h"

#include <string>
#include <string_view>

namespace kesto {
class FontCacheEntry;
}

namespace kesto::test {

class TempFolder;

// The bytes of the font the tests draw with: DejaVu Sans, copied into the
// build from the Debian package as a font file.
const std::string& testFontBytes();

// Writes the test font as "kesto_win/fonts/NAME.ftf" into the folder.
void writeTestFont(const TempFolder& folder, std::string_view name);

// Writes a string table document, stored scrambled as the engine reads it.
void writeStringTable(const TempFolder& folder, std::string_view documentText);

// The font at that size with its file loaded (FreeType must be started and
// the file must be in the working folder).
SharedPtr<FontCacheEntry> loadFont(const std::string& name, int size);

} // namespace kesto::test
