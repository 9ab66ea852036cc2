#include "platform/compat/swr/bilinear_inside.h"

#include <emmintrin.h>

namespace compat::swr {

// Two pixels' bilinear samples at a time in 16-bit lanes (SSE2, part of every
// x86-64), for coordinates whose four texels all lie inside the texture: the
// same arithmetic as lerpPixel, so the results are bit-identical. Both
// pixels' coordinates step in one register, and their texel offsets and
// weights come out of it together.
void bilinearInsideSse2(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int count,
                        std::uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightBits = _mm_set1_epi64x(0xFF << 7);
    // Locals, not the texels' fields: stores to `out` could change those.
    const std::uint32_t* data = t.data;
    const int rowPixels = t.width;
    const __m128i width = _mm_set1_epi64x(rowPixels);
    const __m128i stepU = _mm_set1_epi64x(2 * du);
    const __m128i stepV = _mm_set1_epi64x(2 * dv);
    // a + (b - a) x w / 256 rounded down, as the high half of 2 (b - a) x
    // 128 w (see lerpWide).
    auto lerp = [](__m128i a, __m128i b, __m128i weight128) {
        __m128i difference = _mm_sub_epi16(b, a);
        return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(difference, difference), weight128));
    };
    // Each 64-bit coordinate's weight x 128 in the four 16-bit lanes of its
    // pixel.
    auto weights = [&weightBits](__m128i coordinates) {
        __m128i w = _mm_and_si128(_mm_srli_epi64(coordinates, 17), weightBits);
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0), 0);
    };
    auto pair = [](const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    // Pixel 0 in the low half, pixel 1 in the high.
    __m128i us = _mm_set_epi64x(u + du, u);
    __m128i vs = _mm_set_epi64x(v + dv, v);
    int i = 0;
    for (; i + 1 < count; i += 2) {
        __m128i offsets = _mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(vs, 32), width), _mm_srli_epi64(us, 32));
        const std::uint32_t* p0 = data + _mm_cvtsi128_si64(offsets);
        const std::uint32_t* p1 = data + _mm_cvtsi128_si64(_mm_unpackhi_epi64(offsets, offsets));
        // Left and right texels of both pixels, top row, then bottom row.
        __m128i top = _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(p0), pair(p1)), 0xD8);
        __m128i bottom = _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(p0 + rowPixels), pair(p1 + rowPixels)), 0xD8);
        __m128i wx = weights(us);
        __m128i across0 = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), wx);
        __m128i across1 = lerp(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), wx);
        __m128i both = lerp(across0, across1, weights(vs));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(both, both));
        us = _mm_add_epi64(us, stepU);
        vs = _mm_add_epi64(vs, stepV);
    }
    if (i < count)
        out[i] = sample<Filter::Linear, Address::Clamp>(t, u + du * i, v + dv * i);
}

} // namespace compat::swr
