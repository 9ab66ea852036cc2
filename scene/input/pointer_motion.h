#pragma once

#include "core/rect.h"

namespace kesto {

// The accepted stroke of a pointer, which the gesture recognisers read: the
// last accepted position, a box of the recent positions that shrinks toward
// its centre, and the heading of the last move with its turn.
struct PointerMotion {
    // What a new position did to the stroke.
    enum Step { kIgnored, kJumped, kAccepted };

    IntPoint point;
    // Grows to take each accepted position, then shrinks toward its centre by
    // 0.95 on each axis.
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    // Some accepted move was made while a button was held.
    bool movedWhilePressed = false;
    // Radians: 0 up the screen, pi/2 right, +-pi down, -pi/2 left.
    float heading = 0.0f;
    float previousHeading = 0.0f;
    // heading - previousHeading within [-pi, pi].
    float turn = 0.0f;

    // The stroke starts again at the point.
    void reset(IntPoint at);
    // Moves of at most 4 pixels (city-block) are ignored; a jump of 76 or
    // more starts the stroke again at the new point; anything between is
    // accepted.
    Step moveTo(IntPoint to, bool pressed);

    float recentWidth() const { return maxX - minX; }
    float recentHeight() const { return maxY - minY; }
};

} // namespace kesto
