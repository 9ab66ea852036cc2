/*
 * Turns a POSIX locale name into a Windows locale identifier by looking up its bare language code,
 * with case significant. The territory plays no part, so en_US and en_GB give the same result.
 */
#include "platform/compat/locale_names.h"

#include <array>
#include <utility>

namespace compat {
namespace {

// Language code -> primary language id; the default sublanguage (1) is added.
constexpr std::array<std::pair<std::string_view, WORD>, 52> kLanguages{{
    {"ar", 1},  {"bg", 2},  {"ca", 3},  {"zh", 4},  {"cs", 5},  {"da", 6},  {"de", 7},  {"el", 8},  {"en", 9},
    {"es", 10}, {"fi", 11}, {"fr", 12}, {"he", 13}, {"hu", 14}, {"is", 15}, {"it", 16}, {"ja", 17}, {"ko", 18},
    {"nl", 19}, {"nb", 20}, {"no", 20}, {"pl", 21}, {"pt", 22}, {"ro", 24}, {"ru", 25}, {"sk", 27}, {"sq", 28},
    {"sv", 29}, {"th", 30}, {"tr", 31}, {"ur", 32}, {"id", 33}, {"uk", 34}, {"be", 35}, {"sl", 36}, {"et", 37},
    {"lv", 38}, {"lt", 39}, {"fa", 41}, {"vi", 42}, {"hy", 43}, {"eu", 45}, {"mk", 47}, {"af", 54}, {"ka", 55},
    {"hi", 57}, {"ga", 60}, {"ms", 62}, {"kk", 63}, {"sw", 65}, {"ta", 73}, {"gl", 86},
}};

} // namespace

LCID localeIdFromName(std::string_view name)
{
    // A bare "de" has no separator; find_first_of then gives npos and substr keeps the whole name.
    std::string_view language = name.substr(0, name.find_first_of("_.@"));
    bool latin = name.find("@latin") != std::string_view::npos;
    // Serbo-Croatian languages share primary id 26; the sublanguage decides.
    if (language == "hr")
        return 0x041A;
    // The sublanguage sits above the low ten bits: 0x081A is (2 << 10) | 26 and 0x0C1A is (3 <<
    // 10) | 26.
    if (language == "sr")
        return latin ? 0x081A : 0x0C1A;
    if (language == "bs")
        return 0x141A;
    // For "de" this gives 0x0400 | 7, which is 0x0407.
    for (const auto& [code, primary] : kLanguages)
        if (code == language)
            return static_cast<LCID>((1u << 10) | primary);
    return 0;
}

} // namespace compat
