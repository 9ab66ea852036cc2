#pragma once

// Per-pixel arithmetic of the rasterizer on 0xAARRGGBB values: bilinear
// interpolation with 8-bit weights, modulation and the blends, all rounded to
// nearest, two channels at a time where the factor is shared. The vector
// loops compute exactly these values, several pixels at a time.

#include "platform/compat/swr/draw.h"

#include <cstdint>

namespace compat::swr {

// x / 255 rounded to nearest, for x up to 255 x 255; also per 16-bit lane of
// 0x00FF00FF-masked pairs.
[[gnu::always_inline]] inline std::uint32_t divide255(std::uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

[[gnu::always_inline]] inline std::uint32_t divide255Pairs(std::uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// a + (b - a) x weight / 256 per channel, weight 0..255.
[[gnu::always_inline]] inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t weight)
{
    std::uint32_t keep = 256 - weight;
    std::uint32_t rb = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return rb | ag;
}

// Channel by channel texel x colour / 255.
[[gnu::always_inline]] inline std::uint32_t modulatePixel(std::uint32_t texel, std::uint32_t colour)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= divide255(((texel >> shift) & 0xFF) * ((colour >> shift) & 0xFF)) << shift;
    return out;
}

[[gnu::always_inline]] inline std::uint32_t blendAlpha(std::uint32_t source, std::uint32_t target)
{
    std::uint32_t alpha = source >> 24;
    std::uint32_t keep = 255 - alpha;
    std::uint32_t rb = divide255Pairs((source & 0x00FF00FFu) * alpha + (target & 0x00FF00FFu) * keep);
    std::uint32_t g = divide255(((source >> 8) & 0xFF) * alpha + ((target >> 8) & 0xFF) * keep);
    return 0xFF000000u | rb | (g << 8);
}

[[gnu::always_inline]] inline std::uint32_t blendAdd(std::uint32_t source, std::uint32_t target)
{
    std::uint32_t alpha = source >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sum = ((target >> shift) & 0xFF) + divide255(((source >> shift) & 0xFF) * alpha);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

// One source pixel stored over a target pixel: the target keeps its value
// where the source is clear, and gets opaque alpha where it changes.
template <Blend B>
[[gnu::always_inline]] inline void storePixel(std::uint32_t& target, std::uint32_t source)
{
    if constexpr (B == Blend::Off) {
        target = source | 0xFF000000u;
    } else if constexpr (B == Blend::Alpha) {
        std::uint32_t alpha = source >> 24;
        if (alpha == 255)
            target = source;
        else if (alpha != 0)
            target = blendAlpha(source, target);
    } else {
        if ((source >> 24) != 0)
            target = blendAdd(source, target);
    }
}

} // namespace compat::swr
