// Bilinear sampling inside the texture, four pixels at a time in AVX2. Only
// this file's own function is compiled for AVX2 (everything it includes comes
// before the target changes), and it runs only where the processor has it.

#include "platform/compat/swr/avx2_target.h"
#include "platform/compat/swr/bilinear_inside.h"

#include <cstdint>

#include <immintrin.h>

SWR_AVX2_BEGIN

namespace compat::swr {
namespace {

// lerpWide's arithmetic: a + (b - a) x w / 256 rounded down per 16-bit lane.
[[gnu::always_inline]] inline __m256i lerp(__m256i a, __m256i b, __m256i weight128)
{
    __m256i difference = _mm256_sub_epi16(b, a);
    return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(difference, difference), weight128));
}

} // namespace

// Across: each 128-bit half of a register holds one pixel's two texel rows,
// left texels against right ones; one register holds pixels 0 and 2, another
// 1 and 3. Down: the four pixels' top rows against their bottom rows, in one
// register. The four pixels' coordinates also step in one register, for
// their weights. The arithmetic is lerpWide's, so the results are
// bit-identical to the scalar sample.
void bilinearInsideAvx2(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int count,
                        std::uint32_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weightBits = _mm256_set1_epi64x(0xFF << 7);
    // The 16-bit word 0, or 4, of each half into all eight words of the half.
    const __m256i evenWord = _mm256_set1_epi16(0x0100);
    const __m256i oddWord = _mm256_set1_epi16(0x0908);
    // Locals, not the texels' fields: stores to `out` could change those.
    const std::uint32_t* data = t.data;
    const int rowPixels = t.width;
    const __m256i stepU = _mm256_set1_epi64x(4 * du);
    const __m256i stepV = _mm256_set1_epi64x(4 * dv);
    // The four coordinates' weights x 128, in the low word of their 64 bits.
    auto weights = [&weightBits](__m256i coordinates) {
        return _mm256_and_si256(_mm256_srli_epi64(coordinates, 17), weightBits);
    };
    // A pixel's top pair of texels, then its bottom pair.
    auto square = [rowPixels](const std::uint32_t* p) {
        __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(top), reinterpret_cast<const double*>(p + rowPixels)));
    };
    // Two pixels' rows interpolated across: per half, the top row, then the
    // bottom row.
    auto across = [&](const std::uint32_t* p, const std::uint32_t* q, __m256i wx) {
        // Per half: top-left, bottom-left, top-right, bottom-right.
        __m256i texels = _mm256_shuffle_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(square(p)), square(q), 1),
                                              0xD8);
        return lerp(_mm256_unpacklo_epi8(texels, zero), _mm256_unpackhi_epi8(texels, zero), wx);
    };
    __m256i us = _mm256_set_epi64x(u + 3 * du, u + 2 * du, u + du, u);
    __m256i vs = _mm256_set_epi64x(v + 3 * dv, v + 2 * dv, v + dv, v);
    int i = 0;
    for (; i + 3 < count; i += 4) {
        // Texel offsets in scalar registers, alongside the vector work.
        auto at = [&](int k) { return data + (((v + k * dv) >> 32) * rowPixels + ((u + k * du) >> 32)); };
        __m256i wx = weights(us);
        __m256i even = across(at(0), at(2), _mm256_shuffle_epi8(wx, evenWord));
        __m256i odd = across(at(1), at(3), _mm256_shuffle_epi8(wx, oddWord));
        // Pixels 0 and 1 in the low half, 2 and 3 in the high, each in its
        // own 64 bits, as the weights are.
        __m256i wy = weights(vs);
        __m256i down = lerp(_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd),
                            _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wy, 0), 0));
        __m256i packed = _mm256_packus_epi16(down, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
        us = _mm256_add_epi64(us, stepU);
        vs = _mm256_add_epi64(vs, stepV);
        u += 4 * du;
        v += 4 * dv;
    }
    bilinearInsideSse2(t, u, v, du, dv, count - i, out + i);
}

} // namespace compat::swr

SWR_AVX2_END
