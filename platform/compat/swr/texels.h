#pragma once

// A texture as the sampler reads it: 0xAARRGGBB texels row after row, and
// the scalar sampling every faster loop must match bit for bit. Texture
// coordinates are 32.32 fixed point in texels; the 8 bits below the point are
// the bilinear weight.

#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/pixel_ops.h"
#include "platform/compat/swr/surface.h"

#include <cstddef>
#include <cstdint>

namespace compat::swr {

// Texture coordinates (and their steps per pixel) beyond this many texels are
// not drawn: the 32.32 fixed-point steps would not hold them.
constexpr double kTexelLimit = 1 << 30;

struct Texels {
    const std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    // width - 1 and height - 1 for powers of two, else -1.
    int maskX = -1;
    int maskY = -1;
    // A block-compressed texture that still has texels to decode: they are
    // decoded as spans ask for them (prepareSpan). Null once all are ready.
    const Surface* undecoded = nullptr;

    const std::uint32_t* row(int y) const
    {
        return data + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

// The texels of a texture with at least one texel, as 0xAARRGGBB colours or
// with red and blue exchanged.
Texels texelsOf(const Surface& texture, bool exchangeRedBlue = false);

// Readies, in a texture that decodes on demand, every texel that `count`
// pixels from (u, v) stepping (du, dv) may read, bilinear neighbours and
// addressing included.
void prepareSpan(const Texels& t, Address address, std::int64_t u, std::int64_t v, std::int64_t du,
                 std::int64_t dv, int count);

// The per-texel steps are forced inline: they run for every pixel drawn.
#define SWR_PIXEL_STEP [[gnu::always_inline]] inline

template <Address A>
SWR_PIXEL_STEP int texelIndex(int i, int size, int mask)
{
    if constexpr (A == Address::Clamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    } else {
        if (mask >= 0)
            return i & mask;
        int r = i % size;
        return r < 0 ? r + size : r;
    }
}

SWR_PIXEL_STEP int wholeTexels(std::int64_t coordinate)
{
    return static_cast<int>(coordinate >> 32);
}

SWR_PIXEL_STEP std::uint32_t texelWeight(std::int64_t coordinate)
{
    return static_cast<std::uint32_t>(coordinate >> 24) & 0xFF;
}

template <Filter F, Address A>
SWR_PIXEL_STEP std::uint32_t sample(const Texels& t, std::int64_t u, std::int64_t v)
{
    int ui = wholeTexels(u);
    int vi = wholeTexels(v);
    if constexpr (F == Filter::Point) {
        return t.row(texelIndex<A>(vi, t.height, t.maskY))[texelIndex<A>(ui, t.width, t.maskX)];
    } else {
        int x0 = texelIndex<A>(ui, t.width, t.maskX);
        int x1 = texelIndex<A>(ui + 1, t.width, t.maskX);
        const std::uint32_t* row0 = t.row(texelIndex<A>(vi, t.height, t.maskY));
        const std::uint32_t* row1 = t.row(texelIndex<A>(vi + 1, t.height, t.maskY));
        std::uint32_t fx = texelWeight(u);
        return lerpPixel(lerpPixel(row0[x0], row0[x1], fx), lerpPixel(row1[x0], row1[x1], fx), texelWeight(v));
    }
}

// Narrows [first, last) to the pixels whose coordinate start + i x step
// keeps both bilinear texels inside [0, size), where no addressing applies.
void keepInside(std::int64_t start, std::int64_t step, int size, std::int64_t& first, std::int64_t& last);

// Whether `count` pixels from `u` stepping `du` read texels one apart along a
// row with the weight of the first: the coordinate's bits from the weight
// upwards then step exactly as one texel per pixel.
bool stepsOneTexel(std::int64_t u, std::int64_t du, int count);

std::int64_t floorDivide(std::int64_t n, std::int64_t d);
std::int64_t ceilDivide(std::int64_t n, std::int64_t d);

#undef SWR_PIXEL_STEP

} // namespace compat::swr
