/*
 * Derives the box centre and the sharp-turn test from a motion record.
 */
#include "scene/input/gesture_stroke.h"

#include "core/angles.h"
#include "core/float_convert.h"
#include "scene/input/pointer_motion.h"

#include <cmath>

namespace kesto {

IntPoint recentCentre(const PointerMotion& motion)
{
    // Sums of 13 and -13 give 6 and -6.
    return {floatToInt(motion.minX + motion.maxX) / 2, floatToInt(motion.minY + motion.maxY) / 2};
}

bool isSharpTurn(const PointerMotion& motion)
{
    return std::fabs(motion.turn) > kPi / 2;
}

} // namespace kesto
