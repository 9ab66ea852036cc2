/*
 * Checks how XML attributes become text style flags and font settings, and how words become
 * alignments. Flags and font settings are read through onElement, which parses a document, hands
 * its root to a reader and frees it; the alignment readers take a plain string and a fallback. The
 * font settings are shared state that outlives a reading, so their test overwrites them before it
 * reads.
 */
#include "platform/text/font_settings.h"
#include "platform/text/text_style.h"
#include "tests/support/xml_documents.h"

#include "core/xml_document.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// Parses a document with one element and runs the reader on it.
template <class Reader>
auto onElement(const char* text, Reader reader)
{
    XmlElement* root = test::parseDocumentText(text);
    auto result = reader(*root);
    // The result must not point into the document, which ends here.
    freeXmlDocument(root);
    return result;
}

TEST(TextStyle, StyleFlagsComeFromTheAttributesOrTheDefaults)
{
    struct Case {
        const char* element;
        TextStyleFlags defaults;
        TextStyleFlags flags;
    };
    // The sums show strike_through as 1, underline as 2, multiline as 4 and invert as 8. A given
    // attribute replaces its default bit: 10 with underline 0 and invert "yes" becomes 0, as text
    // that is no number counts as zero, while 2 and -1 count as set.
    const Case cases[] = {
        {"<s underline=\"1\"/>", 4, 6},
        {"<s multiline=\"0\"/>", 4, 0},
        {"<s/>", 4, 4},
        {"<s strike_through=\"2\" invert=\"-1\"/>", 0, 9},
        {"<s underline=\"0\" invert=\"yes\"/>", 10, 0},
        {"<s underline=\"1\" multiline=\"1\" strike_through=\"1\" invert=\"1\"/>", 0, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onElement(c.element, [&](const XmlElement& e) { return parseTextStyleFlags(c.defaults, e); }),
                  c.flags)
            << c.element;

    EXPECT_EQ(onElement("<s underline=\"1\" multiline=\"1\" invert=\"1\"/>", parseTextStyle), 10u)
        << "the decoration style never sets multi-line";
    EXPECT_EQ(onElement("<s strike_through=\"0\"/>", parseTextStyle), 0u);
}

TEST(TextStyle, AlignmentsGoByTheirFirstLetter)
{
    struct Case {
        const char* text;
        int horizontal;
        int vertical;
    };
    const Case cases[] = {
        {"right", 2, 1}, {"Right", 2, 1}, {"left", 0, 1}, {"L", 0, 1},   {"Middle", 1, 1},
        {"top", 1, 0},   {"Top", 1, 0},   {"bottom", 1, 2}, {"B", 1, 2}, {"centre", 1, 1},
    };
    // The fallback passed is 0, so a result of 1 shows that an unknown first letter means the
    // middle; the fallback serves only empty and null text.
    for (const Case& c : cases) {
        EXPECT_EQ(parseHorizontalAlignment(c.text, 0), c.horizontal) << c.text;
        EXPECT_EQ(parseVerticalAlignment(c.text, 0), c.vertical) << c.text;
    }
    EXPECT_EQ(parseHorizontalAlignment("", 2), 2);
    EXPECT_EQ(parseHorizontalAlignment(nullptr, 0), 0);
    EXPECT_EQ(parseVerticalAlignment("", 2), 2);
    EXPECT_EQ(parseVerticalAlignment(nullptr, 1), 1);
}

TEST(TextStyle, TheFontSectionSetsTheGrowFilter)
{
    struct Case {
        const char* document;
        bool grow;
        float scale;
        std::uint32_t limit;
    };
    // A missing scale becomes 0.25, but one that is no number becomes 0.
    const Case cases[] = {
        {"<c><font grow=\"1\"/></c>", true, 0.25f, 0},
        {"<c><font grow=\"1\" grow_scale=\"0.5\" grow_limit=\"12\"/></c>", true, 0.5f, 12},
        {"<c><font grow=\"0\" grow_scale=\"x\" grow_limit=\"x\"/></c>", false, 0.0f, 0},
        {"<c><font/></c>", false, 0.25f, 0},
    };
    for (const Case& c : cases) {
        fontSettings() = {true, 9.0f, 99};
        onElement(c.document, [](const XmlElement& root) {
            readFontSection(&root);
            return 0;
        });
        EXPECT_EQ(fontSettings().grow, c.grow) << c.document;
        EXPECT_FLOAT_EQ(fontSettings().growScale, c.scale) << c.document;
        EXPECT_EQ(fontSettings().growLimit, c.limit) << c.document;
    }

    fontSettings() = {true, 9.0f, 99};
    onElement("<c><other grow=\"0\"/></c>", [](const XmlElement& root) {
        readFontSection(&root);
        return 0;
    });
    EXPECT_TRUE(fontSettings().grow) << "without the section nothing changes";
    EXPECT_EQ(fontSettings().growLimit, 99u);
}

} // namespace
} // namespace kesto
