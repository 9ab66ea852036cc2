/*
 * Pins down the angle helpers, which work in radians, and the easing curves at points whose
 * results can be worked out by hand. The angle cases concentrate on the seam at a full turn, where
 * plain subtraction would take the long way round.
 */
#include "core/angles.h"
#include "core/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kesto {
namespace {

TEST(Angles, DifferenceLiesInHalfOpenRange)
{
    // The result lies in [-pi, pi), so exactly half a turn comes out negative. From 6.0 to 0.2 the
    // short way crosses the seam: 0.2 + 6.283 - 6.0 = 0.483.
    EXPECT_FLOAT_EQ(angleDifference(0.0f, 3.5f), 3.5f - kTwoPi);
    EXPECT_FLOAT_EQ(angleDifference(0.0f, kPi), -kPi);
    EXPECT_FLOAT_EQ(angleDifference(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(angleDifference(6.0f, 0.2f), 0.2f + kTwoPi - 6.0f);
}

TEST(Angles, NormalizeWrapsWholeTurns)
{
    EXPECT_FLOAT_EQ(normalizeAngle(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(normalizeAngle(-1.0f), kTwoPi - 1.0f);
    EXPECT_NEAR(normalizeAngle(3 * kTwoPi + 0.25f), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(normalizeAngle(kTwoPi), 0.0f);
    EXPECT_TRUE(std::isnan(normalizeAngle(NAN)));
}

TEST(Angles, StepTowardIsLimitedAndNotNormalised)
{
    EXPECT_FLOAT_EQ(stepAngleToward(1.0f, 0.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(stepAngleToward(-1.0f, 0.0f, 0.25f), -0.25f);
    EXPECT_FLOAT_EQ(stepAngleToward(0.1f, 0.0f, 0.25f), 0.1f);
    // The target is 0.2 ahead across the seam, within the step of 1.0, so it is reached as 2 pi +
    // 0.1 and not wrapped to 0.1.
    EXPECT_FLOAT_EQ(stepAngleToward(0.1f, kTwoPi - 0.1f, 1.0f), kTwoPi + 0.1f);
}

TEST(Angles, Comparisons)
{
    EXPECT_TRUE(anglesWithin(0.1f, kTwoPi - 0.1f, 0.3f));
    // A difference equal to the limit does not count as within it.
    EXPECT_FALSE(anglesWithin(0.0f, 0.3f, 0.3f));
    EXPECT_TRUE(isNearQuarterTurn(kPi / 2));
    EXPECT_TRUE(isNearQuarterTurn(-kPi / 2));
    EXPECT_FALSE(isNearQuarterTurn(0.7853982f));
    EXPECT_FALSE(isNearQuarterTurn(kPi));
    EXPECT_TRUE(nearlyEqual(1.0f, 1.0009f));
    EXPECT_FALSE(nearlyEqual(1.0f, 1.002f));
}

TEST(Angles, RotateTurnsClockwiseOnScreen)
{
    KestoPoint point{1.0f, 0.0f};
    point.rotate(kPi / 2);
    EXPECT_NEAR(point.x, 0.0f, 1e-6f);
    EXPECT_NEAR(point.y, 1.0f, 1e-6f);
    KestoPoint still{1.0f, 2.0f};
    // Such a tiny angle leaves the point exactly as it was, hence the exact comparison.
    still.rotate(0.0009f);
    EXPECT_EQ(still.x, 1.0f);
    EXPECT_EQ(still.y, 2.0f);
}

TEST(Easing, CurvesAtKnownPoints)
{
    // scale 0.001: t = elapsed / 1000
    EXPECT_FLOAT_EQ(easeInOut(500, 0.001f), 0.5f);
    // The two halves mirror each other: 2 * 0.25² = 0.125 and 1 - 2 * 0.25² = 0.875.
    EXPECT_FLOAT_EQ(easeInOut(250, 0.001f), 0.125f);
    EXPECT_FLOAT_EQ(easeInOut(750, 0.001f), 0.875f);
    EXPECT_FLOAT_EQ(easeIn(500, 0.001f), 0.25f);
    EXPECT_FLOAT_EQ(easeOut(500, 0.001f), 0.75f);
    EXPECT_FLOAT_EQ(easeLinear(1500, 0.001f), 1.5f);
    EXPECT_FLOAT_EQ(easeOut(1500, 0.001f), 1.5f) << "past the end the curves return t";
    EXPECT_FLOAT_EQ(easeIn(2000, 0.001f), 4.0f);
    EXPECT_EQ(kEasingFunctions[3], &easeInOut);
}

} // namespace
} // namespace kesto
