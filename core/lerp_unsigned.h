#pragma once

#include <cstdint>

namespace kesto {

// from + (to - from) x t: the difference is taken as signed 64-bit and the
// product truncated toward zero, so that a step down from a larger value
// stays exact. Used per colour byte and for pages. A t that is not a number
// gives from.
std::uint32_t lerpUnsigned(std::uint32_t from, std::uint32_t to, float t);

// A colour 0xAARRGGBB between two others: each of the four bytes by
// lerpUnsigned on its own.
std::uint32_t lerpColor(std::uint32_t from, std::uint32_t to, float t);

} // namespace kesto
