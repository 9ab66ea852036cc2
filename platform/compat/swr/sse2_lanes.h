#pragma once

// Four 0xAARRGGBB pixels in one SSE2 register (part of every x86-64
// processor): "packed" at 8 bits per channel, or two of them "wide" at 16 bits
// per channel for arithmetic. The row loops are written once over this
// interface, and run over a wider one (avx2_lanes.h) where the processor has
// it.

#include <cstdint>

#include <emmintrin.h>

namespace compat::swr {

struct Sse2Lanes {
    using Vector = __m128i;
    static constexpr int kPixels = 4;

#define SWR_LANE_STEP [[gnu::always_inline]] static inline

    SWR_LANE_STEP Vector load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    SWR_LANE_STEP void store(std::uint32_t* p, Vector v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    SWR_LANE_STEP Vector splat8(int value) { return _mm_set1_epi8(static_cast<char>(value)); }
    SWR_LANE_STEP Vector splat16(int value) { return _mm_set1_epi16(static_cast<short>(value)); }
    SWR_LANE_STEP Vector splat32(std::uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
    // One pixel's channels in every wide pixel.
    SWR_LANE_STEP Vector splatWide(std::uint32_t pixel)
    {
        return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel)), _mm_setzero_si128());
    }
    SWR_LANE_STEP Vector low(Vector packed) { return _mm_unpacklo_epi8(packed, _mm_setzero_si128()); }
    SWR_LANE_STEP Vector high(Vector packed) { return _mm_unpackhi_epi8(packed, _mm_setzero_si128()); }
    SWR_LANE_STEP Vector pack(Vector low, Vector high) { return _mm_packus_epi16(low, high); }
    SWR_LANE_STEP Vector add16(Vector a, Vector b) { return _mm_add_epi16(a, b); }
    SWR_LANE_STEP Vector sub16(Vector a, Vector b) { return _mm_sub_epi16(a, b); }
    SWR_LANE_STEP Vector sub8(Vector a, Vector b) { return _mm_sub_epi8(a, b); }
    SWR_LANE_STEP Vector mulLow16(Vector a, Vector b) { return _mm_mullo_epi16(a, b); }
    SWR_LANE_STEP Vector mulHighUnsigned16(Vector a, Vector b) { return _mm_mulhi_epu16(a, b); }
    SWR_LANE_STEP Vector mulHighSigned16(Vector a, Vector b) { return _mm_mulhi_epi16(a, b); }
    SWR_LANE_STEP Vector shiftRight16(Vector a, int bits) { return _mm_srli_epi16(a, bits); }
    SWR_LANE_STEP Vector addSaturated8(Vector a, Vector b) { return _mm_adds_epu8(a, b); }
    // (a + b + 1) / 2 per 8-bit channel.
    SWR_LANE_STEP Vector averageUp8(Vector a, Vector b) { return _mm_avg_epu8(a, b); }
    SWR_LANE_STEP Vector bitOr(Vector a, Vector b) { return _mm_or_si128(a, b); }
    SWR_LANE_STEP Vector bitAnd(Vector a, Vector b) { return _mm_and_si128(a, b); }
    SWR_LANE_STEP Vector bitXor(Vector a, Vector b) { return _mm_xor_si128(a, b); }
    // Each wide pixel's alpha in all four of its channels.
    SWR_LANE_STEP Vector alphaOfEach(Vector wide) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF); }
    // Whether every packed pixel's alpha is `alpha`.
    SWR_LANE_STEP bool allAlpha(Vector packed, std::uint8_t alpha)
    {
        int same = _mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_set1_epi8(static_cast<char>(alpha))));
        return (same & 0x8888) == 0x8888;
    }

#undef SWR_LANE_STEP
};

} // namespace compat::swr
