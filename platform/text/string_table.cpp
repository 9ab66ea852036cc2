/*
 * Reads the string table document and keeps the texts, fonts and spacing of one language.
 * requestLanguage() stores the code and queues the read; poll(), called until it returns false,
 * picks the language once the document has arrived, rebuilds the entries and sets the window
 * title. Making an entry calls getFont(), which may request font files, so poll() goes on to
 * report those as loading. lookupTitle() stands apart: it loads the document itself and leaves the
 * table untouched.
 */
#include "platform/text/string_table.h"

#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "platform/render/display.h"
#include "platform/render/temp_textures.h"
#include "platform/text/font_cache.h"
#include "platform/text/font_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace kesto {
namespace {

// Only application shutdown deletes the table. Left to static destruction,
// its entries would release their fonts after the font cache and the font
// files they deregister from may already be gone.
StringTable* theTable = nullptr;

std::u16string decodedValue(const XmlElement& element)
{
    std::u16string text;
    if (const char* value = element.findAttribute("value"))
        decodeXmlText(value, text);
    return text;
}

// What a language gives every entry that does not say otherwise.
struct LanguageDefaults {
    std::string font;
    std::uint32_t size = 0;
    std::int32_t tracking = 0;
    std::int32_t leading = 0;
};

LanguageDefaults readDefaults(const XmlElement& language)
{
    LanguageDefaults defaults;
    defaults.font = language.readText("font");
    language.readUnsigned("size", defaults.size, 0);
    language.readInt("tracking_modifier", defaults.tracking, 0);
    language.readInt("leading_modifier", defaults.leading, 0);
    return defaults;
}

// Text is rasterised at 1 / 2^texture_scale of its drawn size.
int rasterFontSize(std::uint32_t size)
{
    // Shifting a 32-bit value by 32 or more is undefined, so such a scale gives 0. With a texture
    // scale of 1, size 48 becomes 24.
    unsigned shift = textureSettings().textureScale;
    std::uint32_t scaled = shift < 32 ? size >> shift : 0;
    return static_cast<int>(std::min<std::uint32_t>(scaled, INT_MAX));
}

// Attributes on the element win over the language's defaults. A font attribute that is present but
// empty also wins, and leaves the entry without a font.
StringEntry makeStringEntry(const XmlElement& element, std::u16string text, const LanguageDefaults& defaults)
{
    StringEntry entry;
    entry.text = std::move(text);
    const char* font = element.findAttribute("font");
    std::string fontName = font ? font : defaults.font;
    std::uint32_t size = 0;
    element.readUnsigned("size", size, defaults.size);
    std::int32_t tracking = 0;
    std::int32_t leading = 0;
    element.readInt("tracking_modifier", tracking, defaults.tracking);
    element.readInt("leading_modifier", leading, defaults.leading);
    entry.trackingModifier = static_cast<std::int16_t>(tracking);
    entry.leadingModifier = static_cast<std::int16_t>(leading);
    if (!fontName.empty())
        entry.font = getFont(fontName, rasterFontSize(size));
    return entry;
}

// The first language with the requested code wins. The fallback is settled after the whole scan,
// since an exact match may still come later, and the last resort is the first language; null means
// the document has none.
const XmlElement* chooseLanguage(const XmlElement& root, const std::string& requested, const std::string& fallback)
{
    const XmlElement* fallbackMatch = nullptr;
    for (const XmlElement* language = root.firstChild; language; language = language->nextSibling) {
        std::string code = language->readText("code");
        if (code == requested)
            return language;
        if (code == fallback)
            fallbackMatch = language;
    }
    return fallbackMatch ? fallbackMatch : root.firstChild;
}

} // namespace

StringTable& StringTable::instance()
{
    if (!theTable)
        theTable = new StringTable();
    return *theTable;
}

void StringTable::destroyInstance()
{
    delete theTable;
    theTable = nullptr;
}

bool StringTable::requestLanguage(const char* code)
{
    // Stored even when a load is already pending, since poll() reads it when the document arrives.
    requestedCode_ = code ? code : "";
    fallbackCode_.clear();
    if (loadPending_)
        return true;
    loadPending_ = FileLoader::request(defaultLoadOptions(), kPath) == kLoadPending;
    return loadPending_;
}

void StringTable::previousLanguage()
{
    if (codes_.empty())
        return;
    auto current = std::find(codes_.begin(), codes_.end(), currentCode_);
    // Steps from the language now loaded. With codes a, b, c, going back from a gives c, and so
    // does a current code that is not in the list.
    std::string code = current == codes_.end() || current == codes_.begin() ? codes_.back() : *std::prev(current);
    requestLanguage(code.c_str());
}

void StringTable::nextLanguage()
{
    if (codes_.empty())
        return;
    auto current = std::find(codes_.begin(), codes_.end(), currentCode_);
    // A current code that is last or not in the list leads to the first.
    std::string code =
        current == codes_.end() || std::next(current) == codes_.end() ? codes_.front() : *std::next(current);
    requestLanguage(code.c_str());
}

bool StringTable::poll()
{
    if (loadPending_) {
        XmlElement* root = nullptr;
        if (!fetchXmlDocument(kPath, root))
            return true;
        loadPending_ = false;
        if (root) {
            // Filled once, in the document's order; later loads keep the list.
            if (codes_.empty())
                for (const XmlElement* language = root->firstChild; language; language = language->nextSibling)
                    codes_.push_back(language->readText("code"));
            if (const XmlElement* language = chooseLanguage(*root, requestedCode_, fallbackCode_))
                loadLanguage(*language);
            // loadLanguage() reads from the document's elements, so the document is freed after
            // it.
            freeXmlDocument(root);
            applyTitle();
        }
    }
    // Reached in the same call that loaded the table, so fonts just requested count at once.
    return anyFontFileLoading();
}

void StringTable::loadLanguage(const XmlElement& language)
{
    currentCode_ = language.readText("code");
    LanguageDefaults defaults = readDefaults(language);
    // The new entries are built before the old ones go, so that fonts both
    // languages use stay loaded.
    std::map<std::string, StringEntry> entries;
    std::map<std::string, std::vector<std::string>> groups;
    for (const XmlElement* child = language.firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "string") == 0) {
            std::u16string text;
            const char* duplicate = child->findAttribute("duplicate");
            // The copy takes just the text; font, size and spacing come from this element. The
            // original must stand earlier in the language: a key not yet read gives an empty text.
            if (duplicate && duplicate[0] != '\0') {
                auto original = entries.find(duplicate);
                if (original != entries.end())
                    text = original->second.text;
            } else {
                text = decodedValue(*child);
            }
            entries.insert_or_assign(child->readText("key"), makeStringEntry(*child, std::move(text), defaults));
            continue;
        }
        // Any element not named "string" is taken as a group. A part is stored as an entry of its
        // own: group "menu" with part "ok" gets the key "menu~ok", and the group keeps the part
        // names in order.
        std::string key = child->readText("key");
        std::vector<std::string>& parts = groups[key];
        for (const XmlElement* item = child->firstChild; item; item = item->nextSibling) {
            std::string part = item->readText("name");
            parts.push_back(part);
            entries.insert_or_assign(key + "~" + part, makeStringEntry(*item, decodedValue(*item), defaults));
        }
    }
    entries_.swap(entries);
    groups_.swap(groups);
}

void StringTable::applyTitle() const
{
    auto title = entries_.find("title");
    setDisplayTitle(title != entries_.end() ? title->second.text : std::u16string());
}

bool StringTable::hasString(const std::string& key) const
{
    return entries_.count(key) != 0;
}

StringEntry& StringTable::entry(const std::string& key)
{
    // Inserts on a miss, so hasString() is true for the key from then on. The reference holds
    // until the next language load replaces the map.
    return entries_[key];
}

const std::vector<std::string>* StringTable::findGroup(const std::string& key) const
{
    auto found = groups_.find(key);
    return found != groups_.end() ? &found->second : nullptr;
}

std::u16string StringTable::lookupTitle(std::string_view code)
{
    std::u16string title;
    XmlElement* root = loadXmlDocument(kPath);
    if (!root)
        return title;
    for (const XmlElement* language = root->firstChild; language; language = language->nextSibling) {
        if (!std::string_view(language->readText("code")).starts_with(code))
            continue;
        for (const XmlElement* item = language->firstChild; item; item = item->nextSibling) {
            const char* key = item->findAttribute("key");
            if (key && std::strcmp(key, "title") == 0) {
                title = decodedValue(*item);
                break;
            }
        }
        // Stops at the first language that matches, with or without a title. An empty code matches
        // the first language.
        break;
    }
    freeXmlDocument(root);
    return title;
}

} // namespace kesto
