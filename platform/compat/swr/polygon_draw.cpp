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
constexpr double kTexelLimit = 1 << 30;

} // namespace

PolygonDraw::PolygonDraw(Surface& target, const DrawState& state, const Texels* texels)
    : target_(target), state_(state), texels_(texels), ops_(rowOps()),
      blend_(ops_.blend[static_cast<int>(state.blend)][!texels || state.constant == 0xFFFFFFFFu]),
      centre_(std::llround(state.pixelCentre * kSubpixels))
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
        x[i] = std::llround(points[i].x * kSubpixels);
        y[i] = std::llround(points[i].y * kSubpixels);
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
    o.count = count;
    o.axisAligned = true;
    for (int i = 0; i < count; ++i) {
        int a = order[i];
        int b = order[(i + 1) % count];
        o.edges[i] = makeEdge(x[a], y[a], x[b], y[b]);
        o.axisAligned = o.axisAligned && (o.edges[i].dx == 0 || o.edges[i].dy == 0);
    }
    std::int64_t top = *std::min_element(y, y + count);
    std::int64_t bottom = *std::max_element(y, y + count);
    o.firstRow = std::max<std::int64_t>(0, ceilDivide(top - centre_, kSubpixels));
    o.lastRow = std::min<std::int64_t>(target_.height() - 1, floorDivide(bottom - centre_, kSubpixels));
    return true;
}

bool PolygonDraw::rowSpan(const Outline& o, std::int64_t row, std::int64_t& first, std::int64_t& last) const
{
    first = 0;
    last = target_.width() - 1;
    for (int i = 0; i < o.count && first <= last; ++i)
        boundRow(o.edges[i], row, first, last);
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
        if (!rowSpan(o, row, first, last) || first != 0 || last != target_.width() - 1)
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
        if (rowSpan(o, row, first, last))
            drawRow(row, first, static_cast<int>(last - first + 1));
    }
}

PolygonDraw::Edge PolygonDraw::makeEdge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) const
{
    std::int64_t dx = bx - ax;
    std::int64_t dy = by - ay;
    bool topOrLeft = (dy == 0 && dx > 0) || dy < 0;
    Edge e{dx, dy, ax, ay, topOrLeft ? 0 : 1, dx == 0, 0, target_.width() - 1};
    if (e.upright)
        narrowRow(e, 0, e.first, e.last);
    return e;
}

void PolygonDraw::boundRow(const Edge& e, std::int64_t row, std::int64_t& first, std::int64_t& last) const
{
    if (e.upright) {
        first = std::max(first, e.first);
        last = std::min(last, e.last);
    } else {
        narrowRow(e, row, first, last);
    }
}

void PolygonDraw::narrowRow(const Edge& e, std::int64_t row, std::int64_t& first, std::int64_t& last) const
{
    // E(px) = dx (py - ay) - dy (px - ax) - strict >= 0, px = i x 256 + pc.
    std::int64_t py = row * kSubpixels + centre_;
    std::int64_t a = -e.dy;
    std::int64_t c = e.dx * (py - e.ay) + e.dy * e.ax - e.strict + a * centre_;
    if (a > 0)
        first = std::max(first, ceilDivide(-c, a * kSubpixels));
    else if (a < 0)
        last = std::min(last, floorDivide(c, -a * kSubpixels));
    else if (c < 0)
        last = first - 1;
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
    g.du = std::llround(g.dudx * kFixedOne);
    g.dv = std::llround(g.dvdx * kFixedOne);
    return true;
}

void PolygonDraw::drawRow(std::int64_t row, std::int64_t first, int count)
{
    std::uint32_t* out = target_.pixels() + row * target_.width() + first;
    if (!texels_) {
        blend_(out, scratch_.data(), nullptr, 0, count, state_.constant);
        return;
    }
    double sx = static_cast<double>(first) + state_.pixelCentre - g_.origin.x;
    double sy = static_cast<double>(row) + state_.pixelCentre - g_.origin.y;
    std::int64_t u = std::llround((g_.origin.u + g_.dudx * sx + g_.dudy * sy) * kFixedOne);
    std::int64_t v = std::llround((g_.origin.v + g_.dvdx * sx + g_.dvdy * sy) * kFixedOne);
    if (rectangle_) {
        SourceRows source = rectangle_->row(u, g_.du, v, count);
        blend_(out, source.upper, source.lower, source.weight, count, state_.constant);
        return;
    }
    if (scratch_.size() < static_cast<std::size_t>(count))
        scratch_.resize(static_cast<std::size_t>(count));
    sampler_(*texels_, u, v, g_.du, g_.dv, count, scratch_.data());
    blend_(out, scratch_.data(), nullptr, 0, count, state_.constant);
}

} // namespace compat::swr
