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
    : target_(target), state_(state), texels_(texels),
      blend_(rowOps().blend[static_cast<int>(state.blend)][!texels || state.constant == 0xFFFFFFFFu]),
      centre_(std::llround(state.pixelCentre * kSubpixels))
{
    if (texels)
        sampler_ = spanSampler(state.filter, state.address);
    else
        scratch_.assign(static_cast<std::size_t>(target.width()), state.constant);
}

void PolygonDraw::draw(const ScreenPoint* points, int count)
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
    bool axisAligned = true;
    for (int i = 0; i < count; ++i) {
        int a = order[i];
        int b = order[(i + 1) % count];
        edges[i] = makeEdge(x[a], y[a], x[b], y[b]);
        axisAligned = axisAligned && (edges[i].dx == 0 || edges[i].dy == 0);
    }
    if (texels_) {
        if (!setGradients(points))
            return;
        // Unturned: u follows the column alone and v the row alone.
        if (axisAligned && dudy_ == 0 && dvdx_ == 0)
            rectangle_.emplace(*texels_, state_.filter, state_.address);
        else
            rectangle_.reset();
    }

    std::int64_t top = *std::min_element(y, y + count);
    std::int64_t bottom = *std::max_element(y, y + count);
    std::int64_t firstRow = std::max<std::int64_t>(0, ceilDivide(top - centre_, kSubpixels));
    std::int64_t lastRow = std::min<std::int64_t>(target_.height() - 1, floorDivide(bottom - centre_, kSubpixels));
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        std::int64_t first = 0;
        std::int64_t last = target_.width() - 1;
        for (int i = 0; i < count && first <= last; ++i)
            boundRow(edges[i], row, first, last);
        if (first <= last)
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

bool PolygonDraw::setGradients(const ScreenPoint* p)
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

void PolygonDraw::drawRow(std::int64_t row, std::int64_t first, int count)
{
    std::uint32_t* out = target_.pixels() + row * target_.width() + first;
    if (row + 1 < target_.height()) {
        const char* next = reinterpret_cast<const char*>(out + target_.width());
        for (int i = 0; i < count * 4 + 64; i += 64)
            __builtin_prefetch(next + i, 1);
    }
    if (!texels_) {
        blend_(out, scratch_.data(), count, state_.constant);
        return;
    }
    double sx = static_cast<double>(first) + state_.pixelCentre - origin_.x;
    double sy = static_cast<double>(row) + state_.pixelCentre - origin_.y;
    std::int64_t u = std::llround((origin_.u + dudx_ * sx + dudy_ * sy) * kFixedOne);
    std::int64_t v = std::llround((origin_.v + dvdx_ * sx + dvdy_ * sy) * kFixedOne);
    if (scratch_.size() < static_cast<std::size_t>(count))
        scratch_.resize(static_cast<std::size_t>(count));
    const std::uint32_t* source = scratch_.data();
    if (rectangle_)
        source = rectangle_->row(u, du_, v, count, scratch_.data());
    else
        sampler_(*texels_, u, v, du_, dv_, count, scratch_.data());
    blend_(out, source, count, state_.constant);
}

} // namespace compat::swr
