/*
 * Checks the writing of unsigned numbers as grouped or zero-padded text and the reading of boolean
 * XML attributes. The two append functions add to the text they are given; setNumberText uses
 * their formats to replace a string sprite's suffix, clears its key and marks it dirty.
 */
#include "core/xml_document.h"
#include "scene/string_sprite.h"
#include "script/bool_attribute.h"
#include "script/number_text.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kesto {
namespace {

TEST(NumberText, GroupsAreCountedFromTheRight)
{
    struct Case {
        std::uint32_t value;
        unsigned groupSize;
        const char16_t* text;
    };
    // Only the leftmost group may be short, as in 1,234,567. A group size of 0 turns grouping off.
    const Case cases[] = {
        {0, 3, u"0"},
        {999, 3, u"999"},
        {1000, 3, u"1,000"},
        {1234567, 3, u"1,234,567"},
        {4294967295u, 3, u"4,294,967,295"},
        {123456, 2, u"12,34,56"},
        {12345, 1, u"1,2,3,4,5"},
        {12345, 0, u"12345"},
    };
    for (const Case& c : cases) {
        // The leading ">" shows that the function appends and that text already present does not
        // shift the groups.
        std::u16string text = u">";
        appendGroupedNumber(text, c.value, u",", c.groupSize);
        EXPECT_EQ(text, std::u16string(u">") + c.text) << c.value << " in groups of " << c.groupSize;
    }
    std::u16string spaced;
    appendGroupedNumber(spaced, 1000000, u" . ", 3);
    EXPECT_EQ(spaced, u"1 . 000 . 000") << "the separator is a whole text";
}

TEST(NumberText, PaddingAddsLeadingZeros)
{
    struct Case {
        std::uint32_t value;
        unsigned minDigits;
        const char16_t* text;
    };
    // The digit count is a minimum: 12345 is not cut to 3 digits, and 0 still gives one digit at a
    // minimum of 0.
    const Case cases[] = {
        {7, 0, u"7"}, {7, 1, u"7"}, {7, 3, u"007"}, {0, 0, u"0"}, {0, 2, u"00"}, {12345, 3, u"12345"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        appendPaddedNumber(text, c.value, c.minDigits);
        EXPECT_EQ(text, c.text) << c.value << " padded to " << c.minDigits;
    }
}

TEST(NumberText, SetNumberTextReplacesTheTextAfterTheEntry)
{
    StringSprite sprite;
    sprite.suffix = u"old";
    sprite.suffixKey = "key";
    // The flag starts false so that the check below proves the call sets it.
    sprite.dirty = false;
    // With groups of 3 the minimum of 8 digits is ignored; the next call has group size 0, so its
    // minimum of 4 applies.
    setNumberText(3, &sprite, 12345, u",", 8);
    EXPECT_EQ(sprite.suffix, u"12,345") << "groups win over padding";
    EXPECT_TRUE(sprite.suffixKey.empty());
    EXPECT_TRUE(sprite.dirty);
    setNumberText(0, &sprite, 42, u",", 4);
    EXPECT_EQ(sprite.suffix, u"0042");
    // A null sprite is accepted and nothing is written.
    setNumberText(0, nullptr, 42, u",", 4);
}

TEST(BoolAttribute, LeadingDigitsDecide)
{
    XmlElement* root = test::parseDocumentText(
        R"(<e two="2" zero="0" word="true" yes="yes" minus="-1" lead="3px" blank=" 1" huge="99999999999" empty=""/>)");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        bool defaultValue;
        bool value;
    };
    // The default counts only for an absent attribute. A present one is true when its leading
    // number is not 0, so "3px" and "-1" are true, while "word" and the empty text have no number
    // and are false even with a default of true.
    const Case cases[] = {
        {"two", false, true},  {"zero", true, false},  {"word", true, false},  {"yes", true, false},
        {"minus", false, true}, {"lead", false, true}, {"blank", false, true}, {"huge", false, true},
        {"empty", true, false}, {"absent", true, true}, {"absent", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getBoolAttribute(root, c.name, c.defaultValue), c.value) << c.name;
    // The document is released by hand; the assertion above can only leave early when there is no
    // document to free.
    freeXmlDocument(root);
}

} // namespace
} // namespace kesto
