// The angle tests that the gesture recognisers share with the games.

#include "scene/input/gesture_tolerance.h"

#include "core/angles.h"
#include "scene/input/pointer.h"

namespace kesto {

bool isWithinTolerance(float value, float centre, float tolerance)
{
    return centre - tolerance <= value && value <= centre + tolerance;
}

float Pointer::headingIn0To2Pi(const PointerMotion& motion)
{
    return motion.heading < 0.0f ? motion.heading + kTwoPi : motion.heading;
}

} // namespace kesto
