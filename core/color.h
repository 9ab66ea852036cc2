#pragma once

#include <cstdint>

namespace kesto {

// Colours are 32-bit words 0xAARRGGBB.
inline std::uint32_t alphaOf(std::uint32_t color)
{
    return color >> 24;
}

// a x b / 255 rounded to nearest, for bytes a and b, so that full intensity
// times full intensity stays full (a plain >> 8 gives 254 and lets an opaque
// sprite show 1/255 of what lies below). (t + t / 256) / 256 with t = a x b +
// 128 is exact over the whole byte range.
inline std::uint32_t multiplyChannel(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Each channel of a times the same channel of b, alpha included.
inline std::uint32_t multiplyColors(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= multiplyChannel((a >> shift) & 0xFF, (b >> shift) & 0xFF) << shift;
    return result;
}

// Each channel of a times the same channel of b over 256, truncated: the tint
// that records drawn on a sprite take from it, so that a full channel leaves
// 255 at 254.
inline std::uint32_t multiplyColorsBy256(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((((a >> shift) & 0xFF) * ((b >> shift) & 0xFF)) >> 8) << shift;
    return result;
}

} // namespace kesto
