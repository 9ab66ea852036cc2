/*
 * Checks integer interpolation against a table covering both directions, both ends of the range
 * and a NaN factor.
 */
#include "core/lerp_unsigned.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kesto {
namespace {

TEST(LerpUnsigned, StepsTruncateTowardTheStartInBothDirections)
{
    struct Case {
        std::uint32_t from, to;
        float t;
        std::uint32_t result;
    };
    // Half of 9 is 4.5, cut to a step of 4: 0 goes up to 4 and 9 goes down to 5. A NaN factor
    // yields the start value.
    const Case cases[] = {
        {0, 9, 0.5f, 4},
        {9, 0, 0.5f, 5},
        {0x00, 0xFF, 1.0f, 0xFF},
        {0xFF, 0x00, 1.0f, 0x00},
        {0x80, 0x80, 0.7f, 0x80},
        {0, 0xFFFFFFFFu, 1.0f, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0, 1.0f, 0},
        {100, 200, 0.0f, 100},
        {10, 20, std::numeric_limits<float>::quiet_NaN(), 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lerpUnsigned(c.from, c.to, c.t), c.result) << c.from << " to " << c.to << " at " << c.t;
}

} // namespace
} // namespace kesto
