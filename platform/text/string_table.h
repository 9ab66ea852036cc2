#pragma once

#include "core/shared_ptr.h"
#include "platform/text/font_cache.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

struct XmlElement;

// One text of the current language with the font, size and spacing it is
// drawn with. An entry without a font shows nothing.
struct StringEntry {
    std::u16string text;
    SharedPtr<FontCacheEntry> font;
    std::int16_t trackingModifier = 0;
    std::int16_t leadingModifier = 0;
};

// The localised texts and text styles of "kesto_win\strTable.kst": one
// document holding every language. The table keeps the entries of one
// language, the requested one or else the first, and reloads the whole
// document for every language switch.
class StringTable {
public:
    static constexpr const char* kPath = "kesto_win\\strTable.kst";

    // The table, created empty on first use.
    static StringTable& instance();
    // Deletes it (application shutdown); the end of the process alone
    // leaves it be.
    static void destroyInstance();

    // Asks for a language (null asks for the first); true while a load is
    // pending. A request made while a load is pending only changes the code
    // that load uses.
    bool requestLanguage(const char* code);
    // The language before or after the current one, wrapping round.
    void previousLanguage();
    void nextLanguage();

    // The load step: true while the table or any font is still loading.
    // A document that cannot be read or parsed ends the load, keeping what
    // the table held.
    bool poll();

    bool hasString(const std::string& key) const;
    // The entry of the key; an absent key gets an empty entry.
    StringEntry& entry(const std::string& key);
    // The part names of a group, in order; null when the key is no group.
    const std::vector<std::string>* findGroup(const std::string& key) const;

    const std::vector<std::string>& codes() const { return codes_; }
    const std::string& currentCode() const { return currentCode_; }
    const std::string& requestedCode() const { return requestedCode_; }

    // The "title" text of the first language whose code starts with the
    // given characters, read from the document at once; empty when that
    // language has none.
    static std::u16string lookupTitle(std::string_view code);

private:
    void loadLanguage(const XmlElement& language);
    // The "title" text becomes the window's title when the window exists.
    void applyTitle() const;

    std::vector<std::string> codes_;
    std::string currentCode_;
    std::map<std::string, StringEntry> entries_;
    std::map<std::string, std::vector<std::string>> groups_;
    bool loadPending_ = false;
    std::string requestedCode_;
    // Emptied by every request and never set otherwise.
    std::string fallbackCode_;
};

} // namespace kesto
