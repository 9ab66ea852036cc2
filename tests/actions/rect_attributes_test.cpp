// A rectangle read from its corner and size.

#include "actions/rect_attributes.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// The sides come as left, right, top, bottom: x 10 with width 30 ends at 40, and y -5 with height
// 20 ends at 15. Sums beyond the range of int stay at its limits instead of wrapping.
TEST(RectAttributes, CornerAndSizeGiveTheSides)
{
    struct Case {
        const char* element;
        IntRect expected;
    };
    const Case cases[] = {
        {"<r/>", {0, 0, 0, 0}},
        {R"(<r x="10" y="-5" width="30" height="20"/>)", {10, 40, -5, 15}},
        {R"(<r width="7"/>)", {0, 7, 0, 0}},
        {R"(<r x="2147483647" width="10" y="-2147483648" height="-10"/>)", {2147483647, 2147483647, -2147483648, -2147483648}},
    };
    for (const Case& c : cases) {
        test::ParsedDocument element(c.element);
        // Starting from nines shows that a side whose attributes are absent is written as 0 and
        // not left as it was.
        IntRect rect{9, 9, 9, 9};
        readRectAttributes(*element, rect);
        EXPECT_EQ(rect, c.expected) << c.element;
    }
}

} // namespace
} // namespace kesto
