// The string table ".kst", stored scrambled and read through the file layer
// as the program reads it: every language it lists is loaded in turn, the
// title is looked up, and each text of the table is drawn with the font,
// size and spacing the table gives it.

#include "core/xml_document.h"
#include "core/xml_element.h"
#include "fuzz/fuzz_support.h"
#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "platform/text/text_layout.h"

#include <string>
#include <vector>

namespace kesto {
namespace {

// Languages loaded and texts drawn per input; the table may list many more.
constexpr std::size_t kMaxLanguages = 4;
constexpr std::size_t kMaxDrawnTexts = 24;
// The table and its fonts arrive in a few polls each.
constexpr int kMaxPolls = 100;

void loadLanguage(const char* code)
{
    StringTable& table = StringTable::instance();
    table.requestLanguage(code);
    for (int poll = 0; poll < kMaxPolls && table.poll(); ++poll) {
    }
}

// The keys the table's entries may have: those of strings, and group keys
// joined with their items' names.
std::vector<std::string> keysOf(std::string_view text)
{
    std::vector<std::string> keys;
    XmlElement* root = fuzz::parseDocument(text, "keys");
    if (!root)
        return keys;
    for (const XmlElement* language = root->firstChild; language; language = language->nextSibling) {
        for (const XmlElement* child = language->firstChild; child; child = child->nextSibling) {
            std::string key = child->readText("key");
            keys.push_back(key);
            for (const XmlElement* item = child->firstChild; item; item = item->nextSibling)
                keys.push_back(key + "~" + item->readText("name"));
        }
    }
    freeXmlDocument(root);
    return keys;
}

void drawEntry(const StringEntry& entry)
{
    if (!isFontReady(entry.font.get()))
        return;
    TextRequest request(entry.text);
    request.boxWidth = 200;
    request.boxHeight = 80;
    request.flags = kStyleMultiLine;
    request.hAlign = kAlignCentre;
    request.tracking = entry.trackingModifier;
    request.leading = entry.leadingModifier;
    TextLayout layout;
    renderText(layout, request, *entry.font->font);
}

void drawTexts(const std::vector<std::string>& keys)
{
    StringTable& table = StringTable::instance();
    std::size_t drawn = 0;
    for (const std::string& key : keys) {
        if (drawn == kMaxDrawnTexts)
            return;
        table.findGroup(key);
        if (!table.hasString(key))
            continue;
        drawEntry(table.entry(key));
        ++drawn;
    }
}

} // namespace
} // namespace kesto

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace kesto;
    fuzz::setUp(argc, argv);
    startFreeType();
    // The fonts the seeds name.
    fuzz::writeFile("kesto_win/fonts/sans.ftf", fuzz::testFontBytes());
    fuzz::writeFile("kesto_win/fonts/serif.ftf", fuzz::testFontBytes());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > fuzz::kMaxInputBytes)
        return -1;
    fuzz::InWorkFolder inFolder;
    std::string_view text = fuzz::asText(data, size);
    fuzz::writeFile("kesto_win/strTable.kst", fuzz::scrambled(text));
    std::vector<std::string> keys = keysOf(text);

    loadLanguage(nullptr);
    drawTexts(keys);
    std::vector<std::string> codes = StringTable::instance().codes();
    for (std::size_t i = 1; i < codes.size() && i < kMaxLanguages; ++i) {
        loadLanguage(codes[i].c_str());
        drawTexts(keys);
    }
    StringTable::instance().nextLanguage();
    StringTable::instance().previousLanguage();
    loadLanguage(StringTable::instance().requestedCode().c_str());
    StringTable::lookupTitle("en");
    StringTable::lookupTitle("");
    StringTable::destroyInstance();
    return 0;
}
