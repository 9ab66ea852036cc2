#include "platform/compat/swr/draw.h"

#include "platform/compat/swr/pixel_ops.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace compat::swr {
namespace {

// Vertex positions are snapped to 1/256 pixel; every coverage decision is
// then exact integer arithmetic on the snapped positions.
constexpr std::int64_t kSubpixels = 256;
constexpr double kPositionLimit = 1 << 20;
// Texture coordinates step in 32.32 fixed point, in texels.
constexpr double kFixedOne = 4294967296.0;
constexpr double kTexelLimit = 1 << 30;

struct Texels {
    const std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    // width - 1 and height - 1 for powers of two, else -1.
    int maskX = -1;
    int maskY = -1;
};

// The per-pixel steps are forced inline: they run for every pixel drawn.
#define SWR_PIXEL_STEP [[gnu::always_inline]] inline

template <Address A>
SWR_PIXEL_STEP int texelIndex(int i, int size, int mask)
{
    if constexpr (A == Address::Clamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    } else {
        if (mask >= 0)
            return i & mask;
        int r = i % size;
        return r < 0 ? r + size : r;
    }
}

template <Filter F, Address A>
SWR_PIXEL_STEP std::uint32_t sample(const Texels& t, std::int64_t u, std::int64_t v)
{
    auto ui = static_cast<int>(u >> 32);
    auto vi = static_cast<int>(v >> 32);
    if constexpr (F == Filter::Point) {
        int x = texelIndex<A>(ui, t.width, t.maskX);
        int y = texelIndex<A>(vi, t.height, t.maskY);
        return t.data[static_cast<std::size_t>(y) * t.width + x];
    } else {
        auto fx = static_cast<std::uint32_t>(u >> 24) & 0xFF;
        auto fy = static_cast<std::uint32_t>(v >> 24) & 0xFF;
        int x0 = texelIndex<A>(ui, t.width, t.maskX);
        int x1 = texelIndex<A>(ui + 1, t.width, t.maskX);
        const std::uint32_t* row0 = t.data + static_cast<std::size_t>(texelIndex<A>(vi, t.height, t.maskY)) * t.width;
        const std::uint32_t* row1 =
            t.data + static_cast<std::size_t>(texelIndex<A>(vi + 1, t.height, t.maskY)) * t.width;
        return lerpPixel(lerpPixel(row0[x0], row0[x1], fx), lerpPixel(row1[x0], row1[x1], fx), fy);
    }
}

// Bilinear sampling where the four texels are known to lie inside.
SWR_PIXEL_STEP std::uint32_t sampleInside(const Texels& t, std::int64_t u, std::int64_t v)
{
    auto fx = static_cast<std::uint32_t>(u >> 24) & 0xFF;
    auto fy = static_cast<std::uint32_t>(v >> 24) & 0xFF;
    const std::uint32_t* row0 =
        t.data + static_cast<std::size_t>(v >> 32) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(u >> 32);
    const std::uint32_t* row1 = row0 + t.width;
    return lerpPixel(lerpPixel(row0[0], row0[1], fx), lerpPixel(row1[0], row1[1], fx), fy);
}

template <Blend B>
SWR_PIXEL_STEP void store(std::uint32_t& target, std::uint32_t source)
{
    if constexpr (B == Blend::Off) {
        target = source | 0xFF000000u;
    } else if constexpr (B == Blend::Alpha) {
        std::uint32_t alpha = source >> 24;
        if (alpha == 255)
            target = source;
        else if (alpha != 0)
            target = blendAlpha(source, target);
    } else {
        if ((source >> 24) != 0)
            target = blendAdd(source, target);
    }
}

struct Span {
    std::uint32_t* out;
    int count;
    std::int64_t u;
    std::int64_t v;
    std::int64_t du;
    std::int64_t dv;
};

using SpanFunction = void (*)(const Span&, const Texels&, std::uint32_t constant);

// Two pixels at a time in 16-bit lanes (SSE2, part of every x86-64): the same
// arithmetic as lerpPixel and blendAlpha, so the results are bit-identical.
SWR_PIXEL_STEP __m128i lerpLanes(__m128i a, __m128i b, __m128i weight)
{
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), weight);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, weight)), 8);
}

// One pixel's bilinear sample in the low four lanes: both texel rows are
// loaded at once, interpolated across (top and bottom together), then down.
SWR_PIXEL_STEP __m128i bilinearLanes(const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fx,
                                     std::uint32_t fy)
{
    __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)), zero);
    __m128i left = _mm_unpacklo_epi64(top, bottom);
    __m128i right = _mm_unpackhi_epi64(top, bottom);
    __m128i across = lerpLanes(left, right, _mm_set1_epi16(static_cast<short>(fx)));
    return lerpLanes(across, _mm_unpackhi_epi64(across, across), _mm_set1_epi16(static_cast<short>(fy)));
}

SWR_PIXEL_STEP __m128i divide255Lanes(__m128i x)
{
    __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Stores two source pixels (16-bit lanes) over the target: as they are when
// both are opaque, else blended by their alpha.
SWR_PIXEL_STEP void storePair(std::uint32_t* out, __m128i source, bool opaque)
{
    const __m128i opaqueAlpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if (!opaque) {
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
        __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        __m128i target =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), _mm_setzero_si128());
        source = divide255Lanes(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(target, keep)));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_packus_epi16(source, source), opaqueAlpha));
}

template <Blend B>
void insideSpanPairs(const Span& span, const Texels& t)
{
    std::int64_t u = span.u;
    std::int64_t v = span.v;
    auto texelRow = [&t](std::int64_t tu, std::int64_t tv) {
        return t.data + static_cast<std::size_t>(tv >> 32) * static_cast<std::size_t>(t.width) +
               static_cast<std::size_t>(tu >> 32);
    };
    auto weight = [](std::int64_t c) { return static_cast<std::uint32_t>(c >> 24) & 0xFF; };
    int i = 0;
    for (; i + 1 < span.count; i += 2) {
        std::int64_t u2 = u + span.du;
        std::int64_t v2 = v + span.dv;
        const std::uint32_t* a0 = texelRow(u, v);
        const std::uint32_t* b0 = texelRow(u2, v2);
        const std::uint32_t* a1 = a0 + t.width;
        const std::uint32_t* b1 = b0 + t.width;
        bool opaquePair = B == Blend::Off;
        if constexpr (B == Blend::Alpha) {
            // Clear texels leave the target as it is; opaque ones replace it.
            std::uint32_t any = a0[0] | a0[1] | b0[0] | b0[1] | a1[0] | a1[1] | b1[0] | b1[1];
            std::uint32_t all = a0[0] & a0[1] & b0[0] & b0[1] & a1[0] & a1[1] & b1[0] & b1[1];
            if ((any >> 24) == 0) {
                u = u2 + span.du;
                v = v2 + span.dv;
                continue;
            }
            opaquePair = (all >> 24) == 255;
        }
        __m128i source = _mm_unpacklo_epi64(bilinearLanes(a0, a1, weight(u), weight(v)),
                                            bilinearLanes(b0, b1, weight(u2), weight(v2)));
        storePair(span.out + i, source, opaquePair);
        u = u2 + span.du;
        v = v2 + span.dv;
    }
    if (i < span.count)
        store<B>(span.out[i], sampleInside(t, u, v));
}

// The same for a span that steps one texel per pixel along a row (a sprite
// drawn at its own size): the weights are the same for every pixel, and two
// pixels read three neighbouring texels of each row.
template <Blend B>
void insideSpanUnscaled(const Span& span, const Texels& t)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i wx = _mm_set1_epi16(static_cast<short>((span.u >> 24) & 0xFF));
    const __m128i wy = _mm_set1_epi16(static_cast<short>((span.v >> 24) & 0xFF));
    const std::uint32_t* row0 = t.data + static_cast<std::size_t>(span.v >> 32) * static_cast<std::size_t>(t.width) +
                                static_cast<std::size_t>(span.u >> 32);
    const std::uint32_t* row1 = row0 + t.width;
    auto load = [&zero](const std::uint32_t* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    };
    int i = 0;
    for (; i + 1 < span.count; i += 2) {
        const std::uint32_t* a0 = row0 + i;
        const std::uint32_t* a1 = row1 + i;
        bool opaquePair = B == Blend::Off;
        if constexpr (B == Blend::Alpha) {
            std::uint32_t any = a0[0] | a0[1] | a0[2] | a1[0] | a1[1] | a1[2];
            if ((any >> 24) == 0)
                continue;
            std::uint32_t all = a0[0] & a0[1] & a0[2] & a1[0] & a1[1] & a1[2];
            opaquePair = (all >> 24) == 255;
        }
        __m128i top = lerpLanes(load(a0), load(a0 + 1), wx);
        __m128i bottom = lerpLanes(load(a1), load(a1 + 1), wx);
        __m128i source = lerpLanes(top, bottom, wy);
        storePair(span.out + i, source, opaquePair);
    }
    if (i < span.count)
        store<B>(span.out[i], sampleInside(t, span.u + span.du * i, span.v));
}

// Whether every pixel of the span samples one texel further along the row
// with the same weights as the first: the coordinates' bits from the weight
// upwards then step exactly as one texel per pixel.
bool stepsOneTexel(const Span& span)
{
    constexpr std::int64_t kBelowWeight = (std::int64_t{1} << 24) - 1;
    std::int64_t driftU = span.du - (std::int64_t{1} << 32);
    if (driftU < -kBelowWeight || driftU > kBelowWeight || span.dv < -kBelowWeight || span.dv > kBelowWeight)
        return false;
    std::int64_t endU = (span.u & kBelowWeight) + (span.count - 1) * driftU;
    std::int64_t endV = (span.v & kBelowWeight) + (span.count - 1) * span.dv;
    return endU >= 0 && endU <= kBelowWeight && endV >= 0 && endV <= kBelowWeight;
}

std::int64_t floorDivide(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

std::int64_t ceilDivide(std::int64_t n, std::int64_t d)
{
    return -floorDivide(-n, d);
}

// Narrows [first, last) to the pixels whose coordinate start + i x step keeps
// both bilinear texels inside [0, size).
void keepInside(std::int64_t start, std::int64_t step, int size, std::int64_t& first, std::int64_t& last)
{
    std::int64_t limit = static_cast<std::int64_t>(size - 1) << 32;
    if (step > 0) {
        first = std::max(first, ceilDivide(-start, step));
        last = std::min(last, ceilDivide(limit - start, step));
    } else if (step < 0) {
        first = std::max(first, floorDivide(start - limit, -step) + 1);
        last = std::min(last, floorDivide(start, -step) + 1);
    } else if (start < 0 || start >= limit) {
        last = first;
    }
}

template <Filter F, Address A, bool White, Blend B>
void sampledPixels(const Span& span, const Texels& texels, std::uint32_t constant, int from, int to)
{
    std::int64_t u = span.u + span.du * from;
    std::int64_t v = span.v + span.dv * from;
    for (int i = from; i < to; ++i, u += span.du, v += span.dv) {
        std::uint32_t texel = sample<F, A>(texels, u, v);
        if constexpr (!White)
            texel = modulatePixel(texel, constant);
        store<B>(span.out[i], texel);
    }
}

// Bilinear spans draw the pixels whose texels all lie inside the texture
// without clamping, two at a time when no colour multiplies them; the
// pixels at the texture's edges take the general path.
template <Filter F, Address A, bool White, Blend B>
void texturedSpan(const Span& span, const Texels& texels, std::uint32_t constant)
{
    if constexpr (F == Filter::Linear && White && B != Blend::Add) {
        std::int64_t first = 0;
        std::int64_t last = span.count;
        keepInside(span.u, span.du, texels.width, first, last);
        keepInside(span.v, span.dv, texels.height, first, last);
        if (first < last) {
            sampledPixels<F, A, White, B>(span, texels, constant, 0, static_cast<int>(first));
            Span inside = span;
            inside.out = span.out + first;
            inside.count = static_cast<int>(last - first);
            inside.u = span.u + span.du * first;
            inside.v = span.v + span.dv * first;
            if (stepsOneTexel(inside))
                insideSpanUnscaled<B>(inside, texels);
            else
                insideSpanPairs<B>(inside, texels);
            sampledPixels<F, A, White, B>(span, texels, constant, static_cast<int>(last), span.count);
            return;
        }
    }
    sampledPixels<F, A, White, B>(span, texels, constant, 0, span.count);
}

template <Blend B>
void constantSpan(const Span& span, const Texels&, std::uint32_t constant)
{
    if constexpr (B == Blend::Off) {
        std::fill(span.out, span.out + span.count, constant | 0xFF000000u);
    } else {
        for (int i = 0; i < span.count; ++i)
            store<B>(span.out[i], constant);
    }
}

template <Filter F, Address A, bool White>
SpanFunction pickBlend(Blend blend)
{
    switch (blend) {
    case Blend::Off:
        return texturedSpan<F, A, White, Blend::Off>;
    case Blend::Alpha:
        return texturedSpan<F, A, White, Blend::Alpha>;
    default:
        return texturedSpan<F, A, White, Blend::Add>;
    }
}

template <Filter F, Address A>
SpanFunction pickColour(bool white, Blend blend)
{
    return white ? pickBlend<F, A, true>(blend) : pickBlend<F, A, false>(blend);
}

template <Filter F>
SpanFunction pickAddress(Address address, bool white, Blend blend)
{
    return address == Address::Clamp ? pickColour<F, Address::Clamp>(white, blend)
                                     : pickColour<F, Address::Wrap>(white, blend);
}

SpanFunction pickSpan(const DrawState& state, bool textured)
{
    if (!textured) {
        switch (state.blend) {
        case Blend::Off:
            return constantSpan<Blend::Off>;
        case Blend::Alpha:
            return constantSpan<Blend::Alpha>;
        default:
            return constantSpan<Blend::Add>;
        }
    }
    bool white = state.constant == 0xFFFFFFFFu;
    return state.filter == Filter::Linear ? pickAddress<Filter::Linear>(state.address, white, state.blend)
                                          : pickAddress<Filter::Point>(state.address, white, state.blend);
}

struct ScreenPoint {
    double x;
    double y;
    // The texture coordinate in texels (already offset for the filter).
    double u;
    double v;
};

// Draws a convex polygon of three or four points.
class PolygonDraw {
public:
    PolygonDraw(Surface& target, const DrawState& state, const Texels& texels, SpanFunction span, bool textured)
        : target_(target), state_(state), texels_(texels), span_(span), textured_(textured)
    {
    }

    void draw(const ScreenPoint* points, int count)
    {
        std::int64_t x[4];
        std::int64_t y[4];
        for (int i = 0; i < count; ++i) {
            x[i] = std::llround(points[i].x * kSubpixels);
            y[i] = std::llround(points[i].y * kSubpixels);
        }
        std::int64_t twiceArea = 0;
        for (int i = 0; i < count; ++i) {
            int next = (i + 1) % count;
            twiceArea += x[i] * y[next] - x[next] * y[i];
        }
        if (twiceArea == 0)
            return;
        int order[4] = {0, 1, 2, 3};
        if (twiceArea < 0)
            std::reverse(order, order + count);
        Edge edges[4];
        for (int i = 0; i < count; ++i) {
            int a = order[i];
            int b = order[(i + 1) % count];
            edges[i] = makeEdge(x[a], y[a], x[b], y[b]);
        }
        if (textured_ && !setGradients(points))
            return;

        auto pc = static_cast<std::int64_t>(std::llround(state_.pixelCentre * kSubpixels));
        std::int64_t top = *std::min_element(y, y + count);
        std::int64_t bottom = *std::max_element(y, y + count);
        std::int64_t firstRow = std::max<std::int64_t>(0, ceilDivide(top - pc, kSubpixels));
        std::int64_t lastRow = std::min<std::int64_t>(target_.height() - 1, floorDivide(bottom - pc, kSubpixels));
        for (std::int64_t row = firstRow; row <= lastRow; ++row)
            drawRow(edges, count, row, pc);
    }

private:
    // The pixel with sample point p is inside when a x p.x + b(p.y) >= 0.
    struct Edge {
        std::int64_t dx;
        std::int64_t dy;
        std::int64_t ax;
        std::int64_t ay;
        // 0 for top and left edges (points on them are inside), else 1.
        std::int64_t strict;
    };

    static Edge makeEdge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by)
    {
        std::int64_t dx = bx - ax;
        std::int64_t dy = by - ay;
        bool topOrLeft = (dy == 0 && dx > 0) || dy < 0;
        return {dx, dy, ax, ay, topOrLeft ? 0 : 1};
    }

    bool setGradients(const ScreenPoint* p)
    {
        double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::fabs(det) < 1e-12)
            return false;
        auto gradient = [&](double a0, double a1, double a2, double& ddx, double& ddy) {
            ddx = ((a1 - a0) * (p[2].y - p[0].y) - (a2 - a0) * (p[1].y - p[0].y)) / det;
            ddy = ((a2 - a0) * (p[1].x - p[0].x) - (a1 - a0) * (p[2].x - p[0].x)) / det;
        };
        gradient(p[0].u, p[1].u, p[2].u, dudx_, dudy_);
        gradient(p[0].v, p[1].v, p[2].v, dvdx_, dvdy_);
        origin_ = p[0];
        for (double value : {dudx_, dudy_, dvdx_, dvdy_})
            if (!std::isfinite(value) || std::fabs(value) > kTexelLimit)
                return false;
        du_ = std::llround(dudx_ * kFixedOne);
        dv_ = std::llround(dvdx_ * kFixedOne);
        return true;
    }

    void drawRow(const Edge* edges, int count, std::int64_t row, std::int64_t pc)
    {
        std::int64_t py = row * kSubpixels + pc;
        std::int64_t first = 0;
        std::int64_t last = target_.width() - 1;
        for (int i = 0; i < count; ++i) {
            const Edge& e = edges[i];
            // E(px) = dx (py - ay) - dy (px - ax) - strict >= 0, px = i x 256 + pc.
            std::int64_t a = -e.dy;
            std::int64_t c = e.dx * (py - e.ay) + e.dy * e.ax - e.strict + a * pc;
            if (a > 0)
                first = std::max(first, ceilDivide(-c, a * kSubpixels));
            else if (a < 0)
                last = std::min(last, floorDivide(c, -a * kSubpixels));
            else if (c < 0)
                return;
        }
        if (first > last)
            return;
        Span span{target_.pixels() + row * target_.width() + first, static_cast<int>(last - first + 1), 0, 0,
                  du_, dv_};
        if (textured_) {
            double sx = static_cast<double>(first) + state_.pixelCentre - origin_.x;
            double sy = static_cast<double>(row) + state_.pixelCentre - origin_.y;
            span.u = std::llround((origin_.u + dudx_ * sx + dudy_ * sy) * kFixedOne);
            span.v = std::llround((origin_.v + dvdx_ * sx + dvdy_ * sy) * kFixedOne);
        }
        span_(span, texels_, state_.constant);
    }

    Surface& target_;
    const DrawState& state_;
    const Texels& texels_;
    SpanFunction span_;
    bool textured_;
    ScreenPoint origin_{};
    double dudx_ = 0;
    double dudy_ = 0;
    double dvdx_ = 0;
    double dvdy_ = 0;
    std::int64_t du_ = 0;
    std::int64_t dv_ = 0;
};

Texels texelsOf(const Surface& texture)
{
    Texels t;
    t.data = texture.argb();
    t.width = texture.width();
    t.height = texture.height();
    auto isPowerOfTwo = [](int n) { return (n & (n - 1)) == 0; };
    t.maskX = isPowerOfTwo(t.width) ? t.width - 1 : -1;
    t.maskY = isPowerOfTwo(t.height) ? t.height - 1 : -1;
    return t;
}

bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) < 1e-6 * std::max(1.0, std::fabs(a) + std::fabs(b));
}

} // namespace

void drawStrip(Surface& target, const DrawState& state, const Vertex (&strip)[4])
{
    if (target.isBlockCompressed())
        return;
    const Surface* texture = state.texture;
    bool textured = state.combine == Combine::Modulate && texture && texture->width() > 0 && texture->height() > 0;
    const auto& m = state.transform;
    const auto& t = state.uvTransform;
    double offset = textured && state.filter == Filter::Linear ? 0.5 : 0.0;
    double width = target.width();
    double height = target.height();
    ScreenPoint points[4]{};
    for (int i = 0; i < 4; ++i) {
        const Vertex& p = strip[i];
        double cx = double{p.x} * m[0][0] + double{p.y} * m[1][0] + double{p.z} * m[2][0] + m[3][0];
        double cy = double{p.x} * m[0][1] + double{p.y} * m[1][1] + double{p.z} * m[2][1] + m[3][1];
        double cw = double{p.x} * m[0][3] + double{p.y} * m[1][3] + double{p.z} * m[2][3] + m[3][3];
        if (!(cw > 1e-9))
            return;
        ScreenPoint& s = points[i];
        s.x = (cx / cw + 1.0) * 0.5 * width;
        s.y = (1.0 - cy / cw) * 0.5 * height;
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || std::fabs(s.x) > kPositionLimit ||
            std::fabs(s.y) > kPositionLimit)
            return;
        if (textured) {
            double u = double{p.u} * t[0][0] + double{p.v} * t[1][0] + t[2][0];
            double v = double{p.u} * t[0][1] + double{p.v} * t[1][1] + t[2][1];
            s.u = u * texture->width() - offset;
            s.v = v * texture->height() - offset;
            if (!std::isfinite(s.u) || !std::isfinite(s.v) || std::fabs(s.u) > kTexelLimit ||
                std::fabs(s.v) > kTexelLimit)
                return;
        }
    }

    // On screen (y down) a positive area is a clockwise turn.
    double area = (points[1].x - points[0].x) * (points[2].y - points[0].y) -
                  (points[2].x - points[0].x) * (points[1].y - points[0].y);
    if ((state.cull == Cull::CounterClockwise && area < 0) || (state.cull == Cull::Clockwise && area > 0))
        return;

    Texels texels = textured ? texelsOf(*texture) : Texels{};
    PolygonDraw polygon(target, state, texels, pickSpan(state, textured), textured);
    const ScreenPoint& a = points[0];
    const ScreenPoint& b = points[1];
    const ScreenPoint& c = points[2];
    const ScreenPoint& d = points[3];
    bool parallelogram = nearlyEqual(a.x + d.x, b.x + c.x) && nearlyEqual(a.y + d.y, b.y + c.y) &&
                         (!textured || (nearlyEqual(a.u + d.u, b.u + c.u) && nearlyEqual(a.v + d.v, b.v + c.v)));
    if (parallelogram) {
        ScreenPoint quad[4] = {a, b, d, c};
        polygon.draw(quad, 4);
    } else {
        ScreenPoint first[3] = {a, b, c};
        ScreenPoint second[3] = {b, d, c};
        polygon.draw(first, 3);
        polygon.draw(second, 3);
    }
}

} // namespace compat::swr
