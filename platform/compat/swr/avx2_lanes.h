/*
 * Provides pixel arithmetic as stateless steps over one register type. A caller loads packed
 * pixels, widens them with low and high to 16 bits a channel, calculates, and narrows both halves
 * with pack before storing. The saturating, averaging and alpha-testing steps work on packed bytes
 * directly.
 */
#pragma once

// Eight 0xAARRGGBB pixels in one AVX2 register, with the operations of
// Sse2Lanes. Unpacking and packing work within each 128-bit half, so "low"
// holds pixels 0, 1, 4 and 5 and "high" 2, 3, 6 and 7; packing them again
// restores the order, and no operation mixes pixels. Only code compiled for
// AVX2 may use it, and only where the processor has it.

#include <cstdint>

#include <immintrin.h>

namespace compat::swr {

struct Avx2Lanes {
    using Vector = __m256i;
    static constexpr int kPixels = 8;

// The target is set on each function, so including this header changes it for nothing else. Forced
// inlining needs a caller that is compiled for AVX2 too.
#define SWR_LANE_STEP [[gnu::always_inline, gnu::target("avx2")]] static inline

    // The address needs no 32-byte alignment, and neither does the one in store.
    SWR_LANE_STEP Vector load(const std::uint32_t* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    SWR_LANE_STEP void store(std::uint32_t* p, Vector v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // Only the low 8 bits count, so 255 fills the bytes with 0xFF.
    SWR_LANE_STEP Vector splat8(int value) { return _mm256_set1_epi8(static_cast<char>(value)); }
    SWR_LANE_STEP Vector splat16(int value) { return _mm256_set1_epi16(static_cast<short>(value)); }
    SWR_LANE_STEP Vector splat32(std::uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }
    // Widened as low does it, with the same pixel in each place: 0xFF102030 gives the words 0x30,
    // 0x20, 0x10, 0xFF.
    SWR_LANE_STEP Vector splatWide(std::uint32_t pixel)
    {
        return _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(pixel)), _mm256_setzero_si256());
    }
    SWR_LANE_STEP Vector low(Vector packed) { return _mm256_unpacklo_epi8(packed, _mm256_setzero_si256()); }
    SWR_LANE_STEP Vector high(Vector packed) { return _mm256_unpackhi_epi8(packed, _mm256_setzero_si256()); }
    // Lanes are read as signed: below 0 becomes 0 and above 255 becomes 255, so a value of 0x8000
    // or more ends as 0.
    SWR_LANE_STEP Vector pack(Vector low, Vector high) { return _mm256_packus_epi16(low, high); }
    SWR_LANE_STEP Vector add16(Vector a, Vector b) { return _mm256_add_epi16(a, b); }
    SWR_LANE_STEP Vector sub16(Vector a, Vector b) { return _mm256_sub_epi16(a, b); }
    SWR_LANE_STEP Vector sub8(Vector a, Vector b) { return _mm256_sub_epi8(a, b); }
    SWR_LANE_STEP Vector mulLow16(Vector a, Vector b) { return _mm256_mullo_epi16(a, b); }
    // Keeps the upper 16 bits of the 32-bit product, so the lane's sign matters: 0xFFFF times 2
    // gives 1 here, but -1 in the signed form below.
    SWR_LANE_STEP Vector mulHighUnsigned16(Vector a, Vector b) { return _mm256_mulhi_epu16(a, b); }
    SWR_LANE_STEP Vector mulHighSigned16(Vector a, Vector b) { return _mm256_mulhi_epi16(a, b); }
    // Zeros come in from the left, so a negative lane turns into a large positive one.
    SWR_LANE_STEP Vector shiftRight16(Vector a, int bits) { return _mm256_srli_epi16(a, bits); }
    SWR_LANE_STEP Vector addSaturated8(Vector a, Vector b) { return _mm256_adds_epu8(a, b); }
    // Halves round up: 1 and 2 give 2.
    SWR_LANE_STEP Vector averageUp8(Vector a, Vector b) { return _mm256_avg_epu8(a, b); }
    SWR_LANE_STEP Vector bitOr(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    SWR_LANE_STEP Vector bitAnd(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    SWR_LANE_STEP Vector bitXor(Vector a, Vector b) { return _mm256_xor_si256(a, b); }
    SWR_LANE_STEP Vector alphaOfEach(Vector wide)
    {
        // Alpha is the last of a widened pixel's four words, and 0xFF picks that word for all four
        // places. One shuffle serves the first pixel of each 128-bit half, the other the second.
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xFF), 0xFF);
    }
    SWR_LANE_STEP bool allAlpha(Vector packed, std::uint8_t alpha)
    {
        // The mask has one bit per byte, set where the byte equals alpha. Alpha is the fourth byte
        // of a pixel in memory, so bits 3, 7, 11 and so on decide; colour bytes that happen to
        // match are masked out, and one differing alpha makes the result false.
        auto same = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(packed, _mm256_set1_epi8(static_cast<char>(alpha)))));
        return (same & 0x88888888u) == 0x88888888u;
    }

#undef SWR_LANE_STEP
};

} // namespace compat::swr
