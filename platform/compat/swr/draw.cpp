#include "platform/compat/swr/draw.h"

#include "platform/compat/swr/polygon_draw.h"
#include "platform/compat/swr/stored_blend.h"
#include "platform/compat/swr/texels.h"

#include <algorithm>
#include <cmath>

namespace compat::swr {
namespace {

constexpr double kPositionLimit = 1 << 20;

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
    bool textured = state.combine != Combine::ConstantOnly && texture && texture->width() > 0 &&
                    texture->height() > 0;
    const auto& m = state.transform;
    const auto& t = state.uvTransform;
    // Texel i's centre is at i + 0.5 of the coordinate, and the bilinear
    // weights count from texel centres. Pixels are sampled at their integer
    // corner (pixelCentre 0, as Direct3D 9 does), so a quad drawn at its own
    // size with whole-pixel corners samples halfway between texels: the
    // frames the engine has always drawn, which it keeps.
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

    Texels texels = textured ? texelsOf(*texture, state.combine == Combine::ModulateExchanged) : Texels{};
    Blend blend = storedBlend(state, textured ? texture : nullptr);
    PolygonDraw polygon(target, state, textured ? &texels : nullptr, blend);
    const ScreenPoint& a = points[0];
    const ScreenPoint& b = points[1];
    const ScreenPoint& c = points[2];
    const ScreenPoint& d = points[3];
    bool parallelogram = nearlyEqual(a.x + d.x, b.x + c.x) && nearlyEqual(a.y + d.y, b.y + c.y) &&
                         (!textured || (nearlyEqual(a.u + d.u, b.u + c.u) && nearlyEqual(a.v + d.v, b.v + c.v)));
    if (parallelogram) {
        ScreenPoint quad[4] = {a, b, d, c};
        // An opaque draw over the whole of a discarded target (a frame's
        // background) overwrites the fill before anything could read it.
        if (target.isDiscarded() && blend == Blend::Off && polygon.coversTarget(quad, 4))
            target.dropDiscarded();
        polygon.draw(quad, 4);
    } else {
        ScreenPoint first[3] = {a, b, c};
        ScreenPoint second[3] = {b, d, c};
        polygon.draw(first, 3);
        polygon.draw(second, 3);
    }
}

} // namespace compat::swr
