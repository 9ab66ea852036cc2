#pragma once

// The inner loops of the rasterizer for the vector width this processor runs
// best; every width computes the same pixels.

#include "platform/compat/swr/texels.h"

#include <cstdint>

namespace compat::swr {

// out[i] = lerpPixel(a[i], b[i], weight).
using LerpRow = void (*)(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
                         int count);
// Stores lerpPixel(a[i], b[i], weight), multiplied by the colour, over out[i]
// through a blend; b is not read when the weight is 0.
using BlendRow = void (*)(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
                          int count, std::uint32_t colour);

// The alpha byte given in each of count pixels, their colours kept.
using SetAlphaRow = void (*)(std::uint32_t* out, int count, std::uint32_t alpha);

// Bilinear samples inside the texture along a span (bilinear_inside.h).
using SampleInside = void (*)(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                              int count, std::uint32_t* out);

struct RowOps {
    LerpRow lerp;
    SampleInside bilinearInside;
    // By Blend, then 1 for a white colour (no multiplication), 0 otherwise.
    BlendRow blend[3][2];
    // The same, storing alpha 0 on every pixel of the row instead of 255.
    BlendRow blendClearingAlpha[3][2];
    SetAlphaRow setAlpha;
};

enum class VectorWidth { Sse2, Avx2 };

// The loops of that width; null when this processor does not have it.
const RowOps* rowOpsFor(VectorWidth width);
// The widest loops this processor has.
const RowOps& rowOps();

// The loops compiled for AVX2 (row_ops_avx2.cpp); rowOpsFor hands them out
// only where the processor has it.
const RowOps* avx2RowOps();

} // namespace compat::swr
