#pragma once

// The row loops of the rasterizer for the vector width this processor runs
// best; every width computes the same pixels.

#include <cstdint>

namespace compat::swr {

// out[i] = lerpPixel(a[i], b[i], weight).
using LerpRow = void (*)(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
                         int count);
// Stores source[i], multiplied by the colour, over out[i] through a blend.
using BlendRow = void (*)(std::uint32_t* out, const std::uint32_t* source, int count, std::uint32_t colour);

struct RowOps {
    LerpRow lerp;
    // By Blend, then 1 for a white colour (no multiplication), 0 otherwise.
    BlendRow blend[3][2];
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
