#pragma once

// The two loops every textured draw ends in, written once over a lanes type
// (a vector register of several pixels, see sse2_lanes.h): interpolating two
// rows of pixels, and storing a row of source pixels (themselves interpolated
// between two rows) over the target through the colour and the blend. Each
// computes exactly what the scalar steps of pixel_ops.h compute.
//
// row_ops_avx2.cpp compiles this file for AVX2: anything it includes must be
// included there before the target changes.

#include "platform/compat/swr/draw.h"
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

// What every vector of a row shares.
template <class L>
struct RowConstants {
    typename L::Vector weight128;
    typename L::Vector colourWide;
    typename L::Vector opaque;
    typename L::Vector alpha;
    typename L::Vector colourBits;

    RowConstants(std::uint32_t weight, std::uint32_t colour, std::uint32_t alphaByte = 0)
        : weight128(L::splat16(static_cast<int>(weight) * 128)), colourWide(L::splatWide(colour)),
          opaque(L::splat32(0xFF000000u)), alpha(L::splat32(alphaByte << 24)), colourBits(L::splat32(0x00FFFFFFu))
    {
    }
};

template <class L, Mix M>
SWR_VECTOR_STEP void lerpVector(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b,
                                const RowConstants<L>& k)
{
    L::store(out, mixPacked<L, M>(L::load(a), L::load(b), k.weight128));
}

// The stored alpha: 255, or 0 where a blend's alpha factors are both zero
// (ClearAlpha), which also clears it where the source leaves the colours.
template <class L, Blend B, bool White, Mix M, bool ClearAlpha>
SWR_VECTOR_STEP void blendVector(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b,
                                 const RowConstants<L>& k)
{
    using V = typename L::Vector;
    auto withAlpha = [&k](V pixels) {
        return ClearAlpha ? L::bitAnd(pixels, k.colourBits) : L::bitOr(pixels, k.opaque);
    };
    V pa = L::load(a);
    V pb = M == Mix::None ? pa : L::load(b);
    // Sources mixed from clear pixels are clear (whatever the colour), and
    // leave the target's colours as they are.
    if (B != Blend::Off && L::allAlpha(L::bitOr(pa, pb), 0)) {
        if constexpr (ClearAlpha)
            L::store(out, withAlpha(L::load(out)));
        return;
    }
    V s = mixPacked<L, M>(pa, pb, k.weight128);
    if constexpr (!White)
        s = modulatePacked<L>(s, k.colourWide);
    if constexpr (B == Blend::Off) {
        L::store(out, withAlpha(s));
    } else {
        // Opaque sources replace the target.
        if (B == Blend::Alpha && L::allAlpha(s, 255)) {
            L::store(out, ClearAlpha ? withAlpha(s) : s);
            return;
        }
        V t = L::load(out);
        V stored = B == Blend::Alpha ? L::pack(blendAlphaWide<L>(L::low(s), L::low(t)),
                                               blendAlphaWide<L>(L::high(s), L::high(t)))
                                     : L::addSaturated8(t, L::pack(blendAddWide<L>(L::low(s)),
                                                                   blendAddWide<L>(L::high(s))));
        L::store(out, withAlpha(stored));
    }
}

// Runs a vector step over a row: the whole vectors in place, then the last
// count % kPixels pixels through copies padded to a whole vector, so that
// every pixel goes through the lanes.
template <class L, auto Step>
SWR_VECTOR_STEP void overRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int count,
                             const RowConstants<L>& k)
{
    int i = 0;
    for (; i + L::kPixels <= count; i += L::kPixels)
        Step(out + i, a + i, b + i, k);
    if (i == count)
        return;
    std::uint32_t lastOut[L::kPixels] = {};
    std::uint32_t lastA[L::kPixels] = {};
    std::uint32_t lastB[L::kPixels] = {};
    int rest = count - i;
    for (int j = 0; j < rest; ++j) {
        lastOut[j] = out[i + j];
        lastA[j] = a[i + j];
        lastB[j] = b[i + j];
    }
    Step(lastOut, lastA, lastB, k);
    for (int j = 0; j < rest; ++j)
        out[i + j] = lastOut[j];
}

// One alpha in every pixel, the colours kept.
template <class L>
SWR_VECTOR_STEP void setAlphaVector(std::uint32_t* out, const std::uint32_t*, const std::uint32_t*,
                                    const RowConstants<L>& k)
{
    L::store(out, L::bitOr(L::bitAnd(L::load(out), L::splat32(0x00FFFFFFu)), k.alpha));
}

template <class L>
void setAlphaRow(std::uint32_t* out, int count, std::uint32_t alpha)
{
    RowConstants<L> k(0, 0, alpha);
    overRow<L, setAlphaVector<L>>(out, out, out, count, k);
}

template <class L>
void lerpRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, int count)
{
    RowConstants<L> k(weight, 0);
    if (weight == 128)
        overRow<L, lerpVector<L, Mix::Half>>(out, a, b, count, k);
    else
        overRow<L, lerpVector<L, Mix::Weighted>>(out, a, b, count, k);
}

template <class L, Blend B, bool White, bool ClearAlpha = false>
void blendRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight, int count,
              std::uint32_t colour)
{
    RowConstants<L> k(weight, colour);
    if (weight == 0)
        overRow<L, blendVector<L, B, White, Mix::None, ClearAlpha>>(out, a, a, count, k);
    else if (weight == 128)
        overRow<L, blendVector<L, B, White, Mix::Half, ClearAlpha>>(out, a, b, count, k);
    else
        overRow<L, blendVector<L, B, White, Mix::Weighted, ClearAlpha>>(out, a, b, count, k);
}

template <class L>
constexpr RowOps rowOpsOver(SampleInside bilinearInside)
{
    return {lerpRow<L>,
            bilinearInside,
            {{blendRow<L, Blend::Off, false>, blendRow<L, Blend::Off, true>},
             {blendRow<L, Blend::Alpha, false>, blendRow<L, Blend::Alpha, true>},
             {blendRow<L, Blend::Add, false>, blendRow<L, Blend::Add, true>}},
            {{blendRow<L, Blend::Off, false, true>, blendRow<L, Blend::Off, true, true>},
             {blendRow<L, Blend::Alpha, false, true>, blendRow<L, Blend::Alpha, true, true>},
             {blendRow<L, Blend::Add, false, true>, blendRow<L, Blend::Add, true, true>}},
            setAlphaRow<L>};
}

#undef SWR_VECTOR_STEP

} // namespace compat::swr
