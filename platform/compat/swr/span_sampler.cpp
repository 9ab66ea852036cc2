#include "platform/compat/swr/span_sampler.h"

#include <emmintrin.h>

namespace compat::swr {
namespace {

// Two pixels' bilinear samples at a time in 16-bit lanes (SSE2, part of every
// x86-64), for coordinates whose four texels all lie inside the texture: the
// same arithmetic as lerpPixel, so the results are bit-identical.
void bilinearInside(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int count,
                    std::uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    auto lerp = [&full](__m128i a, __m128i b, __m128i weight) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, weight)), _mm_mullo_epi16(b, weight)),
                              8);
    };
    auto pairAt = [&t](std::int64_t tu, std::int64_t tv) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.row(wholeTexels(tv)) + wholeTexels(tu)));
    };
    int i = 0;
    for (; i + 1 < count; i += 2) {
        std::int64_t u2 = u + du;
        std::int64_t v2 = v + dv;
        // Left and right texels of both pixels, top row, then bottom row.
        __m128i top = _mm_shuffle_epi32(_mm_unpacklo_epi64(pairAt(u, v), pairAt(u2, v2)), 0xD8);
        __m128i bottom = _mm_shuffle_epi32(
            _mm_unpacklo_epi64(pairAt(u, v + (std::int64_t{1} << 32)), pairAt(u2, v2 + (std::int64_t{1} << 32))),
            0xD8);
        // The weights of pixel 0 in the low four lanes, of pixel 1 in the high.
        std::uint32_t xs = texelWeight(u) | texelWeight(u2) << 16;
        std::uint32_t ys = texelWeight(v) | texelWeight(v2) << 16;
        __m128i weights = _mm_unpacklo_epi16(_mm_cvtsi32_si128(static_cast<int>(xs)),
                                             _mm_cvtsi32_si128(static_cast<int>(xs)));
        __m128i wx = _mm_unpacklo_epi32(weights, weights);
        weights = _mm_unpacklo_epi16(_mm_cvtsi32_si128(static_cast<int>(ys)), _mm_cvtsi32_si128(static_cast<int>(ys)));
        __m128i wy = _mm_unpacklo_epi32(weights, weights);
        __m128i across0 = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), wx);
        __m128i across1 = lerp(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), wx);
        __m128i both = lerp(across0, across1, wy);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(both, both));
        u = u2 + du;
        v = v2 + dv;
    }
    if (i < count)
        out[i] = sample<Filter::Linear, Address::Clamp>(t, u, v);
}

template <Filter F, Address A>
void sampleRange(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int from, int to,
                 std::uint32_t* out)
{
    for (int i = from; i < to; ++i)
        out[i] = sample<F, A>(t, u + du * i, v + dv * i);
}

// Bilinear spans sample the pixels whose texels all lie inside the texture
// without addressing; the pixels at the texture's edges take the general
// step.
template <Filter F, Address A>
void sampleSpan(const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int count,
                std::uint32_t* out)
{
    if constexpr (F == Filter::Linear) {
        std::int64_t first = 0;
        std::int64_t last = count;
        keepInside(u, du, t.width, first, last);
        keepInside(v, dv, t.height, first, last);
        if (first < last) {
            auto from = static_cast<int>(first);
            auto to = static_cast<int>(last);
            sampleRange<F, A>(t, u, v, du, dv, 0, from, out);
            bilinearInside(t, u + du * from, v + dv * from, du, dv, to - from, out + from);
            sampleRange<F, A>(t, u, v, du, dv, to, count, out);
            return;
        }
    }
    sampleRange<F, A>(t, u, v, du, dv, 0, count, out);
}

} // namespace

SpanSampler spanSampler(Filter filter, Address address)
{
    if (filter == Filter::Linear)
        return address == Address::Clamp ? sampleSpan<Filter::Linear, Address::Clamp>
                                          : sampleSpan<Filter::Linear, Address::Wrap>;
    return address == Address::Clamp ? sampleSpan<Filter::Point, Address::Clamp>
                                      : sampleSpan<Filter::Point, Address::Wrap>;
}

} // namespace compat::swr
