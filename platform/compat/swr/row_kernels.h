#pragma once

// The two loops every textured draw ends in, written once over a lanes type
// (a vector register of several pixels, see sse2_lanes.h): interpolating two
// rows of pixels, and storing a row of source pixels (themselves interpolated
// between two rows) over the target through the colour and the blend. Each
// computes exactly what the scalar steps of pixel_ops.h compute; whole
// vectors go through the lanes, the last few pixels of a row through the
// scalar steps.
//
// row_ops_avx2.cpp compiles this file for AVX2: anything it includes must be
// included there before the target changes.

#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/pixel_ops.h"
#include "platform/compat/swr/row_ops.h"

#include <cstdint>

namespace compat::swr {

#define SWR_VECTOR_STEP [[gnu::always_inline]] inline

// lerpPixel per 16-bit channel: (a x (256 - w) + b x w) / 256 rounded down
// is a + (b - a) x w / 256 rounded down, which is the high half of
// 2 (b - a) x 128 w: one signed multiply. weight128 = w x 128.
template <class L>
SWR_VECTOR_STEP typename L::Vector lerpWide(typename L::Vector a, typename L::Vector b, typename L::Vector weight128)
{
    typename L::Vector difference = L::sub16(b, a);
    return L::add16(a, L::mulHighSigned16(L::add16(difference, difference), weight128));
}

// x / 255 rounded to nearest for x up to 255 x 255: (x + 128) x 257 / 65536
// is the same as divide255's (t + t / 256) / 256 with t = x + 128.
template <class L>
SWR_VECTOR_STEP typename L::Vector divide255Wide(typename L::Vector x)
{
    return L::mulHighUnsigned16(L::add16(x, L::splat16(128)), L::splat16(257));
}

template <class L>
SWR_VECTOR_STEP typename L::Vector modulatePacked(typename L::Vector source, typename L::Vector colour)
{
    return L::pack(divide255Wide<L>(L::mulLow16(L::low(source), colour)),
                   divide255Wide<L>(L::mulLow16(L::high(source), colour)));
}

template <class L>
SWR_VECTOR_STEP typename L::Vector blendAlphaWide(typename L::Vector source, typename L::Vector target)
{
    typename L::Vector alpha = L::alphaOfEach(source);
    typename L::Vector keep = L::sub16(L::splat16(255), alpha);
    return divide255Wide<L>(L::add16(L::mulLow16(source, alpha), L::mulLow16(target, keep)));
}

template <class L>
SWR_VECTOR_STEP typename L::Vector blendAddWide(typename L::Vector source)
{
    return divide255Wide<L>(L::mulLow16(source, L::alphaOfEach(source)));
}

// (a + b) / 2 rounded down per 8-bit channel: the rounded-up average less
// the bit the sum loses.
template <class L>
SWR_VECTOR_STEP typename L::Vector halfSumPacked(typename L::Vector a, typename L::Vector b)
{
    return L::sub8(L::averageUp8(a, b), L::bitAnd(L::bitXor(a, b), L::splat8(1)));
}

// How a row's source pixels come from two rows a and b.
enum class Mix {
    // a itself: lerpPixel with weight 0.
    None,
    // lerpPixel with weight 128: (a x 128 + b x 128) / 256 needs no
    // widening. Pixels drawn at whole positions at their own size sample
    // halfway between texels, so this is the common weight.
    Half,
    Weighted,
};

// The source pixels mixed from pa and pb (packed, loaded from a and b).
template <class L, Mix M>
SWR_VECTOR_STEP typename L::Vector mixPacked(typename L::Vector pa, typename L::Vector pb,
                                             typename L::Vector weight128)
{
    if constexpr (M == Mix::None)
        return pa;
    else if constexpr (M == Mix::Half)
        return halfSumPacked<L>(pa, pb);
    else
        return L::pack(lerpWide<L>(L::low(pa), L::low(pb), weight128),
                       lerpWide<L>(L::high(pa), L::high(pb), weight128));
}

template <class L, Mix M>
void lerpLoop(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, int count)
{
    const typename L::Vector weight128 = L::splat16(static_cast<int>(weight) * 128);
    int i = 0;
    for (; i + L::kPixels <= count; i += L::kPixels)
        L::store(out + i, mixPacked<L, M>(L::load(a + i), L::load(b + i), weight128));
    for (; i < count; ++i)
        out[i] = lerpPixel(a[i], b[i], weight);
}

template <class L, Blend B, bool White, Mix M>
void blendLoop(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, int count,
               std::uint32_t colour)
{
    using V = typename L::Vector;
    const V weight128 = L::splat16(static_cast<int>(weight) * 128);
    const V colourWide = L::splatWide(colour);
    const V opaque = L::splat32(0xFF000000u);
    int i = 0;
    for (; i + L::kPixels <= count; i += L::kPixels) {
        V pa = L::load(a + i);
        V pb = M == Mix::None ? pa : L::load(b + i);
        // Sources mixed from clear pixels are clear (whatever the colour),
        // and leave the target as it is.
        if (B != Blend::Off && L::allAlpha(L::bitOr(pa, pb), 0))
            continue;
        V s = mixPacked<L, M>(pa, pb, weight128);
        if constexpr (!White)
            s = modulatePacked<L>(s, colourWide);
        if constexpr (B == Blend::Off) {
            L::store(out + i, L::bitOr(s, opaque));
        } else {
            // Opaque sources replace the target.
            if (B == Blend::Alpha && L::allAlpha(s, 255)) {
                L::store(out + i, s);
                continue;
            }
            V t = L::load(out + i);
            V stored = B == Blend::Alpha ? L::pack(blendAlphaWide<L>(L::low(s), L::low(t)),
                                                   blendAlphaWide<L>(L::high(s), L::high(t)))
                                         : L::addSaturated8(t, L::pack(blendAddWide<L>(L::low(s)),
                                                                       blendAddWide<L>(L::high(s))));
            L::store(out + i, L::bitOr(stored, opaque));
        }
    }
    for (; i < count; ++i) {
        std::uint32_t source = M == Mix::None ? a[i] : lerpPixel(a[i], b[i], weight);
        storePixel<B>(out[i], White ? source : modulatePixel(source, colour));
    }
}

template <class L>
void lerpRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, int count)
{
    if (weight == 128)
        lerpLoop<L, Mix::Half>(out, a, b, weight, count);
    else
        lerpLoop<L, Mix::Weighted>(out, a, b, weight, count);
}

template <class L, Blend B, bool White>
void blendRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, int count,
              std::uint32_t colour)
{
    if (weight == 0)
        blendLoop<L, B, White, Mix::None>(out, a, b, weight, count, colour);
    else if (weight == 128)
        blendLoop<L, B, White, Mix::Half>(out, a, b, weight, count, colour);
    else
        blendLoop<L, B, White, Mix::Weighted>(out, a, b, weight, count, colour);
}

template <class L>
constexpr RowOps rowOpsOver(SampleInside bilinearInside)
{
    return {lerpRow<L>,
            bilinearInside,
            {{blendRow<L, Blend::Off, false>, blendRow<L, Blend::Off, true>},
             {blendRow<L, Blend::Alpha, false>, blendRow<L, Blend::Alpha, true>},
             {blendRow<L, Blend::Add, false>, blendRow<L, Blend::Add, true>}}};
}

#undef SWR_VECTOR_STEP

} // namespace compat::swr
