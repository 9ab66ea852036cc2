#pragma once

#include <string>
#include <string_view>

namespace kesto {

// The localised texts and text styles of the current language.
class StringTable {
public:
    // The load step: true while the table (or a font it needs) is still loading.
    static bool poll();
    static void requestLanguage(const std::string& code);
    // Deletes the table (engine shutdown).
    static void release();

    static const std::string& requestedLanguage();

    // The "title" text of the language whose code starts with the given
    // characters, read at once; empty when there is none.
    static std::u16string lookupTitle(std::string_view code);

    // Set while the table's document, or a font it needs, is still loading.
    static inline bool loading = false;
};

} // namespace kesto
