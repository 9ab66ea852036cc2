/*
 * Turns elapsed time into the eased fraction of a transition, through a table of functions that
 * share one signature. At elapsed 250 and scale 0.001, t is 0.25 and the table's curves give 0.25,
 * 0.0625, 0.4375 and 0.125.
 */
#include "core/easing.h"

namespace kesto {
namespace {

float progress(std::uint32_t elapsed, float scale)
{
    return scale * static_cast<float>(elapsed);
}

} // namespace

float easeLinear(std::uint32_t elapsed, float scale)
{
    return progress(elapsed, scale);
}

float easeIn(std::uint32_t elapsed, float scale)
{
    float t = progress(elapsed, scale);
    return t * t;
}

float easeOut(std::uint32_t elapsed, float scale)
{
    float t = progress(elapsed, scale);
    // Past the end the parabola would turn back: t = 1.5 would give 0.75.
    if (t >= 1.0f)
        return t;
    return 1.0f - (1.0f - t) * (1.0f - t);
}

float easeInOut(std::uint32_t elapsed, float scale)
{
    float t = progress(elapsed, scale);
    if (t >= 1.0f)
        return t;
    if (t < 0.5f)
        return 2.0f * t * t;
    return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

const EasingFunction kEasingFunctions[4] = {easeLinear, easeIn, easeOut, easeInOut};

} // namespace kesto
