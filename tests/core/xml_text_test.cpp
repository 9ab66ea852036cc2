/*
 * Checks the text conversions used with XML: entities and UTF-8 to UTF-16, entities within 8-bit
 * text, single UTF-8 characters, byte widening and flag lists. The two entity decoders differ on
 * purpose-relevant points that the tables pin down: the wide one accepts any letter case and
 * unfinished entities and drops unknown ones, while the 8-bit one leaves whatever it does not
 * match exactly.
 */
#include "core/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// Starts from an empty string because decodeXmlText appends to its output and does not clear it.
std::u16string decoded(const char* text)
{
    std::u16string out = u"";
    decodeXmlText(text, out);
    return out;
}

TEST(XmlText, EntitiesAndUtf8Decode)
{
    struct Case {
        const char* text;
        std::u16string wide;
    };
    // Unknown, empty, zero and hexadecimal references vanish, leaving just the bars between them.
    // A surrogate pair stored as two three-byte sequences gives the same two units as the
    // four-byte form. F7 BF BF BF is above U+10FFFF, has no surrogate pair, and becomes the single
    // unit FFFF.
    const Case cases[] = {
        {"plain", u"plain"},
        {"&amp;&lt;&gt;&quot;&apos;", u"&<>\"'"},
        {"&AMP;&Lt;&gT;&QUOT;&aPos;", u"&<>\"'"},
        {"&#65;&#66", u"AB"},
        {"&#x41;|&copy;|&#0;|&;|&a;", u"||||"},
        {"&g", u">"},
        {"a&", u"a"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
        {"&#128512;", u"\U0001F600"},
        {"\xF7\xBF\xBF\xBF", std::u16string(1, static_cast<char16_t>(0xFFFF))},
        {"\xC3\xA9\xC3\xA9", u"\u00E9\u00E9"},
        {"\xC3\xA9&amp;", u"\u00E9&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.text), c.wide) << c.text;

    std::u16string appended = u"x";
    decodeXmlText("y", appended);
    EXPECT_EQ(appended, u"xy");
}

TEST(XmlText, EightBitTextsDecodeTheWritersFiveEntitiesOnly)
{
    struct Case {
        const char* text;
        std::string decoded;
    };
    // Decoding makes one pass: "&amp;lt;" becomes "&lt;" and is not decoded again to "<". Null is
    // accepted and gives an empty string.
    const Case cases[] = {
        {nullptr, ""},
        {"", ""},
        {"plain \xC3\xA9", "plain \xC3\xA9"},
        {"&quot;&amp;&apos;&lt;&gt;", "\"&'<>"},
        {"&amp;lt;", "&lt;"},
        {"&AMP;&#65;&gt&copy;&", "&AMP;&#65;&gt&copy;&"},
        {"a&lt;b&gt;c", "a<b>c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeXmlEntities(c.text), c.decoded) << (c.text ? c.text : "null");
}

TEST(XmlText, Utf8CharactersAreReadOneSequenceAtATime)
{
    // Characters of one, two and three bytes; the returned pointer is fed to the next call and
    // must land on the terminator after six bytes.
    const char* text = "A\xC3\xA9\xE2\x82\xAC";
    std::uint32_t codePoint = 0;
    const char* at = decodeUtf8Char(text, codePoint);
    EXPECT_EQ(codePoint, 0x41u);
    at = decodeUtf8Char(at, codePoint);
    EXPECT_EQ(codePoint, 0xE9u);
    at = decodeUtf8Char(at, codePoint);
    EXPECT_EQ(codePoint, 0x20ACu);
    EXPECT_EQ(*at, '\0');
    EXPECT_EQ(decodeUtf8Char(at, codePoint), at) << "the terminator is not passed";
    EXPECT_EQ(codePoint, 0u);
}

TEST(XmlText, WideningSignExtendsEachByte)
{
    EXPECT_EQ(widenString("Az"), u"Az");
    // No UTF-8 decoding takes place: byte E9 is -23 as a signed char and widens to FFE9, not 00E9.
    std::u16string wide = widenString("\xE9\x80");
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], 0xFFE9);
    EXPECT_EQ(wide[1], 0xFF80);
}

TEST(XmlText, FlagListsOrTheirWords)
{
    // A separate bit for each kind of piece, 8 for empty and 4 for unknown, lets the combined
    // result show which pieces were passed in.
    auto word = [](std::string_view piece) -> std::uint32_t {
        if (piece == "a")
            return 1;
        if (piece == "b")
            return 2;
        return piece.empty() ? 8 : 4;
    };
    // An empty list has no pieces: had the callback been given one, the result would be 8.
    EXPECT_EQ(parseFlags("", word), 0u);
    EXPECT_EQ(parseFlags("a", word), 1u);
    EXPECT_EQ(parseFlags("a|b", word), 3u);
    EXPECT_EQ(parseFlags("b|x", word), 6u);
    // 1 for "a", 8 for the empty piece and 2 for "b" combine to 11.
    EXPECT_EQ(parseFlags("a||b", word), 11u) << "empty pieces are parsed too";
    EXPECT_EQ(parseFlags("a|", word), 9u);
}

} // namespace
} // namespace kesto
