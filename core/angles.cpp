/*
 * Differences wrap both inputs with normalizeAngle first, and the step and the tolerance test work
 * on that signed shortest difference, so finite angles of several turns can be passed in.
 */
#include "core/angles.h"

#include <cmath>

namespace kesto {

float normalizeAngle(float angle)
{
    if (angle >= 0.0f && angle < kTwoPi)
        return angle;
    if (!std::isfinite(angle))
        return angle;
    // Whole turns are counted in floating point so that no angle overflows an integer.
    float turns = std::floor(angle / kTwoPi);
    return angle - turns * kTwoPi;
}

float angleDifference(float a, float b)
{
    // Both terms lie within one turn, so a single correction suffices: from 6.0 to 0.2 gives -5.8,
    // then about 0.483.
    float d = normalizeAngle(b) - normalizeAngle(a);
    if (d >= kPi)
        return d - kTwoPi;
    if (d < -kPi)
        return d + kTwoPi;
    return d;
}

float stepAngleToward(float target, float current, float maxStep)
{
    float d = angleDifference(current, target);
    if (maxStep < d)
        return current + maxStep;
    if (d < -maxStep)
        return current - maxStep;
    return current + d;
}

bool anglesWithin(float a, float b, float tolerance)
{
    return tolerance > std::fabs(angleDifference(a, b));
}

bool isNearQuarterTurn(float angle)
{
    float n = normalizeAngle(angle);
    // The bounds are odd multiples of pi/4 and exclusive, so a value equal to one of them gives
    // false.
    return (0.7853982f < n && n < 2.3561945f) || (3.926991f < n && n < 5.4977875f);
}

bool nearlyEqual(float a, float b)
{
    return b - 0.001f <= a && a <= b + 0.001f;
}

void KestoPoint::rotate(float angle)
{
    if (-0.001f <= angle && angle <= 0.001f)
        return;
    float c = std::cos(angle);
    float s = std::sin(angle);
    // ry needs the old x, so both results are computed before either is stored.
    float rx = x * c - y * s;
    float ry = y * c + x * s;
    x = rx;
    y = ry;
}

} // namespace kesto
