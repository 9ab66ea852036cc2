/*
 * Filters raw pointer positions into a stroke. Each position is measured against the last accepted
 * one, so small moves add up: three steps of 2 pixels the same way are accepted at the third. An
 * accepted position updates the box, then the heading and turn.
 */
#include "scene/input/pointer_motion.h"

#include "core/angles.h"

#include <cmath>
#include <cstdlib>

namespace kesto {
namespace {

constexpr float kRecentShrink = 0.95f;

// Takes the value into the range, then shrinks the range toward its centre.
void growAndShrink(float value, float& low, float& high)
{
    if (value < low)
        low = value;
    else if (value > high)
        high = value;
    // A box of 0 to 100 becomes 2.5 to 97.5, so the position just taken can end up slightly
    // outside it.
    float middle = (low + high) * 0.5f;
    low = middle - (middle - low) * kRecentShrink;
    high = middle + (high - middle) * kRecentShrink;
}

} // namespace

void PointerMotion::reset(IntPoint at)
{
    point = at;
    minX = maxX = static_cast<float>(at.x);
    minY = maxY = static_cast<float>(at.y);
    movedWhilePressed = false;
    heading = previousHeading = turn = 0.0f;
}

PointerMotion::Step PointerMotion::moveTo(IntPoint to, bool pressed)
{
    long long dx = static_cast<long long>(to.x) - point.x;
    long long dy = static_cast<long long>(to.y) - point.y;
    long long distance = std::llabs(dx) + std::llabs(dy);
    if (distance < 5)
        return kIgnored;
    if (distance > 75) {
        reset(to);
        return kJumped;
    }
    point = to;
    growAndShrink(static_cast<float>(to.x), minX, maxX);
    growAndShrink(static_cast<float>(to.y), minY, maxY);
    previousHeading = heading;
    heading = std::atan2(static_cast<float>(dx), -static_cast<float>(dy));
    turn = heading - previousHeading;
    // The turn goes the short way round: from heading 3 to -3 the difference is -6, which becomes
    // about 0.28.
    while (turn > kPi)
        turn -= kTwoPi;
    while (turn < -kPi)
        turn += kTwoPi;
    if (pressed)
        movedWhilePressed = true;
    return kAccepted;
}

} // namespace kesto
