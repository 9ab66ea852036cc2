#include "platform/compat/swr/polygon_draw.h"

#include <algorithm>
#include <cmath>

namespace compat::swr {
namespace {

// Vertex positions are snapped to 1/256 pixel; every coverage decision is
// then exact integer arithmetic on the snapped positions.
constexpr std::int64_t kSubpixels = 256;
// Texture coordinates step in 32.32 fixed point, in texels.
constexpr double kFixedOne = 4294967296.0;

// std::llround without the library call where the value lies well inside
// the 64-bit range, as every coordinate of a drawable polygon does: the
// fraction left by truncation is exact there.
std::int64_t roundToInteger(double x)
{
    if (!(std::fabs(x) < 0x1p62))
        return std::llround(x);
    auto whole = static_cast<std::int64_t>(x);
    double rest = x - static_cast<double>(whole);
    return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

// The requested blend decides whether the alpha is cleared, not the one the
// pixels are stored through: an opaque source alpha blended still has its
// alpha factored out.
BlendRow blendRowFor(const RowOps& ops, const DrawState& state, Blend stored, bool white)
{
    bool clearAlpha = state.targetAlpha == TargetAlpha::ZeroWhereBlended && state.blend != Blend::Off;
    return (clearAlpha ? ops.blendClearingAlpha : ops.blend)[static_cast<int>(stored)][white];
}

} // namespace

PolygonDraw::PolygonDraw(Surface& target, const DrawState& state, const Texels* texels, Blend blend)
    : target_(target), state_(state), texels_(texels), ops_(rowOps()),
      blend_(blendRowFor(ops_, state, blend, !texels || state.constant == 0xFFFFFFFFu)),
      centre_(roundToInteger(state.pixelCentre * kSubpixels))
{
    if (texels)
        sampler_ = spanSampler(state.filter, state.address);
    else
        scratch_.assign(static_cast<std::size_t>(target.width()), state.constant);
}

bool PolygonDraw::outline(const ScreenPoint* points, int count, Outline& o) const
{
    std::int64_t x[4];
    std::int64_t y[4];
    for (int i = 0; i < count; ++i) {
        x[i] = roundToInteger(points[i].x * kSubpixels);
        y[i] = roundToInteger(points[i].y * kSubpixels);
    }
    std::int64_t twiceArea = 0;
    for (int i = 0; i < count; ++i) {
        int next = (i + 1) % count;
        twiceArea += x[i] * y[next] - x[next] * y[i];
    }
    if (twiceArea == 0)
        return false;
    int order[4] = {0, 1, 2, 3};
    if (twiceArea < 0)
        std::reverse(order, order + count);
    std::int64_t top = *std::min_element(y, y + count);
    std::int64_t bottom = *std::max_element(y, y + count);
    o.firstRow = std::max<std::int64_t>(0, ceilDivide(top - centre_, kSubpixels));
    o.lastRow = std::min<std::int64_t>(target_.height() - 1, floorDivide(bottom - centre_, kSubpixels));
    o.count = count;
    o.axisAligned = true;
    for (int i = 0; i < count; ++i) {
        int a = order[i];
        int b = order[(i + 1) % count];
        o.edges[i] = makeEdge(x[a], y[a], x[b], y[b], o.firstRow);
        o.axisAligned = o.axisAligned && (x[a] == x[b] || y[a] == y[b]);
    }
    return true;
}

PolygonDraw::Edge PolygonDraw::makeEdge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
                                        std::int64_t row) const
{
    // The pixel i of the row is inside when E = dx (py - ay) - dy (px - ax)
    // - strict >= 0 at its sample point px = i x 256 + pc, py = row x 256 +
    // pc; strict is 0 for top and left edges (points on them are inside),
    // else 1. That is a x i + c >= 0 with a = -256 dy and c linear in the
    // row.
    std::int64_t dx = bx - ax;
    std::int64_t dy = by - ay;
    bool topOrLeft = (dy == 0 && dx > 0) || dy < 0;
    std::int64_t py = row * kSubpixels + centre_;
    std::int64_t c = dx * (py - ay) + dy * ax - (topOrLeft ? 0 : 1) - dy * centre_;
    Edge e{};
    e.level = dy == 0;
    e.left = dy < 0;
    e.c = c;
    e.cStep = dx * kSubpixels;
    if (!e.level) {
        // a x i + c >= 0 holds from i = ceil(-c / a) on for a > 0 and up
        // to floor(c / -a) for a < 0: both are floor(c / |a|).
        e.divisor = (dy < 0 ? -dy : dy) * kSubpixels;
        e.quotient = floorDivide(c, e.divisor);
        e.remainder = c - e.quotient * e.divisor;
        e.quotientStep = floorDivide(e.cStep, e.divisor);
        e.remainderStep = e.cStep - e.quotientStep * e.divisor;
    }
    return e;
}

bool PolygonDraw::nextRow(Outline& o, std::int64_t& first, std::int64_t& last) const
{
    first = 0;
    last = target_.width() - 1;
    for (int i = 0; i < o.count; ++i) {
        Edge& e = o.edges[i];
        if (e.level) {
            if (e.c < 0)
                last = -1;
            e.c += e.cStep;
            continue;
        }
        if (e.left)
            first = std::max(first, -e.quotient);
        else
            last = std::min(last, e.quotient);
        e.quotient += e.quotientStep;
        e.remainder += e.remainderStep;
        if (e.remainder >= e.divisor) {
            e.remainder -= e.divisor;
            ++e.quotient;
        }
    }
    return first <= last;
}

bool PolygonDraw::coversTarget(const ScreenPoint* points, int count) const
{
    Outline o;
    Gradients unused;
    if (!outline(points, count, o) || (texels_ && !gradientsOf(points, unused)) || o.firstRow != 0 ||
        o.lastRow != target_.height() - 1)
        return false;
    for (std::int64_t row = o.firstRow; row <= o.lastRow; ++row) {
        std::int64_t first = 0;
        std::int64_t last = 0;
        if (!nextRow(o, first, last) || first != 0 || last != target_.width() - 1)
            return false;
    }
    return true;
}

void PolygonDraw::draw(const ScreenPoint* points, int count)
{
    Outline o;
    if (!outline(points, count, o))
        return;
    if (texels_) {
        if (!gradientsOf(points, g_))
            return;
        // Unturned: u follows the column alone and v the row alone.
        if (o.axisAligned && g_.dudy == 0 && g_.dvdx == 0)
            rectangle_.emplace(*texels_, state_.filter, state_.address, ops_);
        else
            rectangle_.reset();
    }
    for (std::int64_t row = o.firstRow; row <= o.lastRow; ++row) {
        std::int64_t first = 0;
        std::int64_t last = 0;
        if (nextRow(o, first, last))
            drawRow(row, first, static_cast<int>(last - first + 1));
    }
}

bool PolygonDraw::gradientsOf(const ScreenPoint* p, Gradients& g)
{
    double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(det) < 1e-12)
        return false;
    auto gradient = [&](double a0, double a1, double a2, double& ddx, double& ddy) {
        ddx = ((a1 - a0) * (p[2].y - p[0].y) - (a2 - a0) * (p[1].y - p[0].y)) / det;
        ddy = ((a2 - a0) * (p[1].x - p[0].x) - (a1 - a0) * (p[2].x - p[0].x)) / det;
    };
    gradient(p[0].u, p[1].u, p[2].u, g.dudx, g.dudy);
    gradient(p[0].v, p[1].v, p[2].v, g.dvdx, g.dvdy);
    g.origin = p[0];
    for (double value : {g.dudx, g.dudy, g.dvdx, g.dvdy})
        if (!std::isfinite(value) || std::fabs(value) > kTexelLimit)
            return false;
    g.du = roundToInteger(g.dudx * kFixedOne);
    g.dv = roundToInteger(g.dvdx * kFixedOne);
    return true;
}

void PolygonDraw::drawRow(std::int64_t row, std::int64_t first, int count)
{
    std::uint32_t* out = target_.pixels() + row * target_.width() + first;
    storeRow(row, first, out, count);
}

void PolygonDraw::storeRow(std::int64_t row, std::int64_t first, std::uint32_t* out, int count)
{
    if (!texels_) {
        blend_(out, scratch_.data(), nullptr, 0, count, state_.constant);
        return;
    }
    double sx = static_cast<double>(first) + state_.pixelCentre - g_.origin.x;
    double sy = static_cast<double>(row) + state_.pixelCentre - g_.origin.y;
    std::int64_t u = roundToInteger((g_.origin.u + g_.dudx * sx + g_.dudy * sy) * kFixedOne);
    std::int64_t v = roundToInteger((g_.origin.v + g_.dvdx * sx + g_.dvdy * sy) * kFixedOne);
    if (texels_->undecoded)
        prepareSpan(*texels_, state_.address, u, v, g_.du, g_.dv, count);
    if (rectangle_) {
        SourceRows source = rectangle_->row(u, g_.du, v, count);
        blend_(out, source.upper, source.lower, source.weight, count, state_.constant);
        return;
    }
    if (scratch_.size() < static_cast<std::size_t>(count))
        scratch_.resize(static_cast<std::size_t>(count));
    sampler_(ops_, *texels_, u, v, g_.du, g_.dv, count, scratch_.data());
    blend_(out, scratch_.data(), nullptr, 0, count, state_.constant);
}

} // namespace compat::swr
