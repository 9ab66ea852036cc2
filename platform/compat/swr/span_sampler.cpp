/*
 * Chooses a span loop with the filter and address mode compiled in, so neither is tested per
 * pixel. A linear span is cut in three: edge pixels, a middle run handed to the row ops, and edge
 * pixels again. Point spans take the general step throughout.
 */
#include "platform/compat/swr/span_sampler.h"

namespace compat::swr {
namespace {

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
void sampleSpan(const RowOps& ops, const Texels& t, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                int count, std::uint32_t* out)
{
    if constexpr (F == Filter::Linear) {
        std::int64_t first = 0;
        std::int64_t last = count;
        keepInside(u, du, t.width, first, last);
        keepInside(v, dv, t.height, first, last);
        // keepInside narrows [first, last) for each axis in turn. With count 10 and [2, 7) left,
        // pixels 0 to 1 and 7 to 9 take the general step and five go to bilinearInside, starting
        // at u + 2 x du. An empty range leaves the whole span to the general step.
        if (first < last) {
            auto from = static_cast<int>(first);
            auto to = static_cast<int>(last);
            sampleRange<F, A>(t, u, v, du, dv, 0, from, out);
            ops.bilinearInside(t, u + du * from, v + dv * from, du, dv, to - from, out + from);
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
