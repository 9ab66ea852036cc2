/*
 * Supplies text tests with a font file, a scrambled string table and a loaded font. The files must
 * be written before loadFont is called for them.
 */
#include "tests/support/text_data.h"

#include "platform/text/font_cache.h"
#include "platform/text/font_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <fstream>
#include <iterator>

namespace kesto::test {

const std::string& testFontBytes()
{
    // Read once, on the first call; a file that cannot be opened gives an empty string.
    static const std::string bytes = [] {
        std::ifstream file(KESTO_TEST_FONT, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void writeTestFont(const TempFolder& folder, std::string_view name)
{
    folder.write("kesto_win/fonts/" + std::string(name) + ".ftf", testFontBytes());
}

void writeStringTable(const TempFolder& folder, std::string_view documentText)
{
    folder.write("kesto_win/strTable.kst", scrambledDocument(documentText));
}

SharedPtr<FontCacheEntry> loadFont(const std::string& name, int size)
{
    SharedPtr<FontCacheEntry> font = getFont(name, size);
    // The limit of 100 polls keeps a stuck load from hanging the test; the font is returned even
    // if loading has not ended.
    for (int polls = 0; polls < 100 && anyFontFileLoading(); ++polls) {
    }
    return font;
}

} // namespace kesto::test
