/*
 * Checks how numbers become text and how attribute text becomes a flag. setNumberText() replaces a
 * sprite's suffix, while the two append functions add to a string that already has content.
 * getBoolAttribute() uses its default just for an absent attribute and otherwise goes by the
 * number the text starts with.
 */
#include "core/bool_attribute.h"
#include "core/xml_document.h"
#include "scene/script/number_text.h"
#include "scene/sprites/string_sprite.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kesto {
namespace {

TEST(NumberText, GroupsOrLeadingZeros)
{
    // Groups when a group size is given, else padding to the minimum digits.
    struct Case {
        std::uint32_t value;
        unsigned groupSize;
        unsigned minDigits;
        const char16_t* text;
    };
    // Groups are counted from the right, so 123456 in twos gives 12,34,56. A group size switches
    // padding off: 12345 with a minimum of 8 digits stays 12,345. The minimum never shortens a
    // number.
    const Case cases[] = {
        {0, 3, 0, u"0"},
        {999, 3, 0, u"999"},
        {1000, 3, 0, u"1,000"},
        {1234567, 3, 0, u"1,234,567"},
        {4294967295u, 3, 0, u"4,294,967,295"},
        {123456, 2, 0, u"12,34,56"},
        {12345, 1, 0, u"1,2,3,4,5"},
        {12345, 3, 8, u"12,345"},
        {7, 0, 0, u"7"},
        {7, 0, 1, u"7"},
        {7, 0, 3, u"007"},
        {0, 0, 2, u"00"},
        {12345, 0, 3, u"12345"},
    };
    for (const Case& c : cases) {
        StringSprite sprite(nullptr, nullptr, nullptr);
        sprite.suffix = u"old";
        sprite.suffixKey = "key";
        sprite.dirty = false;
        setNumberText(c.groupSize, &sprite, c.value, u",", c.minDigits);
        EXPECT_EQ(sprite.suffix, c.text) << c.value;
        EXPECT_TRUE(sprite.suffixKey.empty()) << "the text replaces the suffix key too";
        EXPECT_TRUE(sprite.dirty);
    }
    // A null sprite is allowed; returning from the call is all that is tested.
    setNumberText(3, nullptr, 42, u",", 4);
}

TEST(NumberText, NumbersAreAppended)
{
    std::u16string text = u"> ";
    appendGroupedNumber(text, 1000000, u" . ", 3);
    EXPECT_EQ(text, u"> 1 . 000 . 000") << "the separator is a whole text";
    // The 5 becomes "05" and follows the last group directly.
    appendPaddedNumber(text, 5, 2);
    EXPECT_EQ(text, u"> 1 . 000 . 00005");
    appendGroupedNumber(text, 1234, u",", 0);
    EXPECT_EQ(text, u"> 1 . 000 . 000051234") << "a group size of 0 makes no groups";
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
    // A present attribute without digits counts as zero, so "word", "yes" and "empty" give false
    // against a default of true.
    const Case cases[] = {
        {"two", false, true},  {"zero", true, false},  {"word", true, false},  {"yes", true, false},
        {"minus", false, true}, {"lead", false, true}, {"blank", false, true}, {"huge", false, true},
        {"empty", true, false}, {"absent", true, true}, {"absent", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getBoolAttribute(root, c.name, c.defaultValue), c.value) << c.name;
    // The test has to free the parsed tree itself, after the last lookup.
    freeXmlDocument(root);
}

} // namespace
} // namespace kesto
