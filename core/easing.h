#pragma once

#include <cstdint>

namespace kesto {

// Progress of an eased transition: t = scale x elapsed, where scale is the
// inverse of the duration. None of the curves clamps; callers stop at the end.
using EasingFunction = float (*)(std::uint32_t elapsed, float scale);

float easeLinear(std::uint32_t elapsed, float scale);
float easeIn(std::uint32_t elapsed, float scale);
float easeOut(std::uint32_t elapsed, float scale);
float easeInOut(std::uint32_t elapsed, float scale);

// The curves in the order the data readers index them: linear, in, out, in-out.
extern const EasingFunction kEasingFunctions[4];

} // namespace kesto
