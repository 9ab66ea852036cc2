/*
 * Draws shapes in software on a row-major array of float colours and gives them back as packed
 * bytes. fillShape and fillPolygon turn geometry into a coverage for each pixel and hand it to
 * blend, which composites for them and for draw, while paint overwrites. Pixel (x, y) has its
 * centre at (x + 0.5, y + 0.5). bleedEdges belongs after the drawing, since it spreads the colours
 * it finds.
 */
#include "tools/demo-art/canvas.h"

#include <algorithm>
#include <cmath>

namespace kesto::art {
namespace {

std::uint32_t toByte(float channel)
{
    // The clamp keeps a stray channel from spilling into its neighbour's bits in argb; adding 0.5
    // rounds, so 0.5 becomes 128.
    return static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool insidePolygon(const std::vector<std::pair<float, float>>& points, float x, float y)
{
    // Even-odd rule: each edge crossed by a ray running right from the point flips the answer. An
    // empty list never enters the loop and gives false.
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        auto [xi, yi] = points[i];
        auto [xj, yj] = points[j];
        // The first test passes only edges whose ends lie on different sides of y, so a level edge
        // never reaches the division by yj - yi.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

} // namespace

Colour mix(const Colour& a, const Colour& b, float t)
{
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
            a.alpha + (b.alpha - a.alpha) * t};
}

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

std::uint32_t Canvas::argb(int x, int y) const
{
    const Colour& c = at(x, y);
    return toByte(c.alpha) << 24 | toByte(c.red) << 16 | toByte(c.green) << 8 | toByte(c.blue);
}

void Canvas::blend(int x, int y, const Colour& colour, float coverage)
{
    float alpha = std::clamp(colour.alpha * coverage, 0.0f, 1.0f);
    // Leaving here keeps outAlpha above zero for the division below.
    if (alpha <= 0.0f)
        return;
    Colour& under = pixels_[index(x, y)];
    float outAlpha = alpha + under.alpha * (1.0f - alpha);
    auto over = [&](float top, float bottom) {
        // Weighting by opacity keeps half-opaque white over a clear pixel white at alpha 0.5, not
        // grey.
        return (top * alpha + bottom * under.alpha * (1.0f - alpha)) / outAlpha;
    };
    under = {over(colour.red, under.red), over(colour.green, under.green), over(colour.blue, under.blue), outAlpha};
}

void Canvas::paint(const std::function<Colour(float x, float y)>& shader)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            set(x, y, shader(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

void Canvas::fillShape(const std::function<float(float x, float y)>& distance,
                       const std::function<Colour(float x, float y)>& shader)
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float py = static_cast<float>(y) + 0.5f;
            // An edge through the pixel's centre (distance 0) gives half coverage, -0.5 or less
            // full, 0.5 or more none.
            float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
            if (coverage > 0.0f)
                blend(x, y, shader(px, py), coverage);
        }
    }
}

void Canvas::fillPolygon(const std::vector<std::pair<float, float>>& points, const Colour& colour)
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += insidePolygon(points, static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                          static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
            if (hits > 0)
                blend(x, y, colour, static_cast<float>(hits) / 16.0f);
        }
    }
}

void Canvas::draw(const Canvas& source, int x, int y)
{
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx)
            if (x + sx >= 0 && x + sx < width_ && y + sy >= 0 && y + sy < height_)
                blend(x + sx, y + sy, source.at(sx, sy), 1.0f);
}

void Canvas::bleedEdges(int passes)
{
    std::vector<bool> coloured(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        coloured[i] = pixels_[i].alpha > 0.0f;
    for (int pass = 0; pass < passes; ++pass) {
        // New pixels are marked in a copy, so a pass grows by one pixel; marking in place would
        // let a colour run along a whole row at once.
        std::vector<bool> nextColoured = coloured;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (coloured[index(x, y)])
                    continue;
                for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                    int nx = x + dx;
                    int ny = y + dy;
                    if (nx < 0 || nx >= width_ || ny < 0 || ny >= height_ || !coloured[index(nx, ny)])
                        continue;
                    const Colour& source = at(nx, ny);
                    pixels_[index(x, y)] = {source.red, source.green, source.blue, 0.0f};
                    nextColoured[index(x, y)] = true;
                    break;
                }
            }
        }
        coloured = std::move(nextColoured);
    }
}

float circleDistance(float x, float y, float centreX, float centreY, float radius)
{
    return std::hypot(x - centreX, y - centreY) - radius;
}

float roundedBoxDistance(float x, float y, float centreX, float centreY, float halfWidth, float halfHeight,
                         float radius)
{
    // Measures from the box shrunk by the radius, then takes the radius off. With half sizes 124 x
    // 28 and radius 20, the middle has qy -8 and gives -28; the middle of the right side has qx 20
    // and gives 0.
    float qx = std::fabs(x - centreX) - (halfWidth - radius);
    float qy = std::fabs(y - centreY) - (halfHeight - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

} // namespace kesto::art
