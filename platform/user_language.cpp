/*
 * Finds the user's Windows locale and maps it to a short language code through a table. The table
 * holds two kinds of key, primary language ids and whole identifiers; they cannot collide, because
 * the primary ids stay below 256 and the whole identifiers start at 1050. An identifier that the
 * table does not list ends as "en".
 */
#include "platform/user_language.h"

#include "platform/compat/win32.h"

#include <array>
#include <utility>

namespace kesto {
namespace {

using Entry = std::pair<int, const char*>;

// Primary language id -> code. Id 26 is decided by the whole identifier.
constexpr Entry kCodes[] = {
    {1, "ar"},   {2, "bg"},   {3, "ca"},   {4, "zh"},   {5, "cs"},   {6, "da"},   {7, "de"},   {8, "el"},
    {10, "es"},  {11, "fi"},  {12, "fr"},  {13, "he"},  {14, "hu"},  {15, "is"},  {16, "it"},  {17, "ja"},
    {18, "ko"},  {19, "nl"},  {20, "no"},  {21, "pl"},  {22, "pt"},  {23, "rm"},  {24, "ro"},  {25, "ru"},
    {27, "sk"},  {28, "sq"},  {29, "sv"},  {30, "th"},  {31, "tr"},  {32, "ur"},  {33, "id"},  {34, "uk"},
    {35, "be"},  {36, "sl"},  {37, "et"},  {38, "lv"},  {39, "lt"},  {40, "tg"},  {41, "fa"},  {42, "vi"},
    {43, "hy"},  {44, "az"},  {45, "eu"},  {46, "de"},  {47, "mk"},  {50, "tn"},  {52, "xh"},  {53, "zu"},
    {54, "af"},  {55, "ka"},  {56, "fo"},  {57, "hi"},  {58, "mt"},  {59, "se"},  {60, "ga"},  {62, "ms"},
    {63, "kk"},  {64, "ky"},  {65, "sw"},  {66, "tk"},  {67, "uz"},  {68, "tt"},  {69, "bn"},  {70, "pa"},
    {71, "gu"},  {72, "or"},  {73, "ta"},  {74, "te"},  {75, "kn"},  {76, "ml"},  {77, "as"},  {78, "mr"},
    {79, "sa"},  {80, "mn"},  {81, "bo"},  {82, "cy"},  {83, "kh"},  {84, "lo"},  {86, "gl"},  {87, "hi"},
    {90, "ar"},  {91, "si"},  {93, "iu"},  {94, "am"},  {95, "ar"},  {97, "ne"},  {98, "fy"},  {99, "ps"},
    {101, "dv"}, {104, "ha"}, {106, "yo"}, {107, "es"}, {108, "af"}, {109, "ba"}, {110, "lb"}, {111, "kl"},
    {112, "ig"}, {120, "ii"}, {122, "es"}, {126, "br"}, {128, "ug"}, {129, "mi"}, {130, "oc"}, {131, "co"},
    {132, "fr"}, {133, "ru"}, {134, "es"}, {135, "rw"}, {136, "wo"}, {140, "fa"},
    // Identifiers of the Serbo-Croatian family (primary id 26).
    {26, "hr"},  {1050, "hr"}, {4122, "hr"}, {2074, "sr"}, {3098, "sr"}, {6170, "sr"}, {7194, "sr"}, {31770, "sr"},
    {5146, "bs"}, {8218, "bs"}, {30746, "bs"},
};

const char* lookup(int key)
{
    for (const Entry& entry : kCodes)
        if (entry.first == key)
            return entry.second;
    return nullptr;
}

} // namespace

std::string userLanguageCode()
{
    LCID language = ConvertDefaultLocale(LOCALE_CUSTOM_UI_DEFAULT);
    // ConvertDefaultLocale hands its argument back when it cannot resolve it, so an unchanged
    // value means there is no custom UI language to use.
    if (language == LOCALE_CUSTOM_UI_DEFAULT)
        language = ConvertDefaultLocale(LOCALE_USER_DEFAULT);
    // The low 16 bits are the language identifier; the sort order above them is dropped.
    int id = static_cast<int>(language & 0xFFFF);
    int primary = id & 0xFF;
    // 1033 is 0x0409, so its primary id 9 has no row and gives "en"; 1036 gives 12 and "fr". 1050
    // and 2074 both have primary id 26, and only the whole value tells "hr" from "sr".
    const char* code = primary == 26 ? lookup(id) : lookup(primary);
    return code ? code : "en";
}

} // namespace kesto
