/*
 * Checks the compat layer's text conversion between UTF-8 and UTF-16. A table of pairs is
 * converted in both directions, and malformed input is compared with its replacement characters.
 * The two Windows calls are then tested for the lengths they count and the last error they leave.
 */
#include "platform/compat/u16.h"

#include <gtest/gtest.h>

namespace {

TEST(CompatU16, Utf8AndUtf16RoundTrip)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        // The last and first code points of each sequence length.
        {"\x7F", u"\u007F"},
        {"\xC2\x80", u"\u0080"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compat::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(compat::utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(CompatU16, MalformedInputBecomesReplacementCharacters)
{
    // A lone continuation byte, a truncated sequence, an overlong form and an
    // encoded surrogate each give U+FFFD per byte that cannot start a character.
    EXPECT_EQ(compat::utf8ToUtf16("a\x80z"), u"a\uFFFDz");
    EXPECT_EQ(compat::utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");
    EXPECT_EQ(compat::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(compat::utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    // The high surrogate is followed by y instead of a low one, so it alone is replaced; the final
    // 0 ends the string.
    const char16_t loneHigh[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(compat::utf16ToUtf8(loneHigh), "x\xEF\xBF\xBDy");
}

TEST(CompatU16, WindowsCallsCountTerminatorsAndReportShortBuffers)
{
    // With a null buffer the call just counts: h, the accented e and the terminator make 3 units
    // from 4 bytes.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "h\xC3\xA9", -1, nullptr, 0), 3);
    char16_t wide[3] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide), u"h\u00E9");

    char16_t tooSmall[1] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, tooSmall, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    char narrow[8] = {};
    // Length -1 includes the terminator, 2 + 1 + 1 = 4 bytes; the explicit length 2 leaves it out
    // and gives 3, so the string below is built from a count.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9!", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9!", 2, narrow, 8, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(narrow, 3), "\xC3\xA9!");
}

} // namespace
