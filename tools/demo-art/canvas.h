#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kesto::art {

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Colour {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;
};

// The colour between two, at `t` from 0 (a) to 1 (b).
Colour mix(const Colour& a, const Colour& b, float t);

// A picture being drawn: shapes are laid over what is there with their
// coverage of each pixel as extra opacity, so their edges are smooth.
class Canvas {
public:
    Canvas(int width, int height, Colour fill = {0.0f, 0.0f, 0.0f, 0.0f});

    int width() const { return width_; }
    int height() const { return height_; }
    const Colour& at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, const Colour& colour) { pixels_[index(x, y)] = colour; }
    // 0xAARRGGBB, each channel rounded to 8 bits.
    std::uint32_t argb(int x, int y) const;

    // Lays the colour over the pixel with that much more opacity (0 to 1).
    void blend(int x, int y, const Colour& colour, float coverage);

    // Each pixel's colour from its centre.
    void paint(const std::function<Colour(float x, float y)>& shader);
    // A shape given by its signed distance (negative inside, in pixels) at a
    // point, filled with the shader's colour; one pixel of soft edge.
    void fillShape(const std::function<float(float x, float y)>& distance,
                   const std::function<Colour(float x, float y)>& shader);
    // A polygon (points in order), each pixel sampled 4 x 4 times.
    void fillPolygon(const std::vector<std::pair<float, float>>& points, const Colour& colour);

    // Another canvas laid over this one with its top left at (x, y).
    void draw(const Canvas& source, int x, int y);

    // Gives fully transparent pixels the colour of a coloured neighbour
    // (`passes` pixels out from the shapes), so that filtering between a
    // shape's edge and the clear pixels beside it does not darken the edge.
    void bleedEdges(int passes);

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

// Signed distances: a circle, and a rectangle with rounded corners (centre,
// half sizes, corner radius).
float circleDistance(float x, float y, float centreX, float centreY, float radius);
float roundedBoxDistance(float x, float y, float centreX, float centreY, float halfWidth, float halfHeight,
                         float radius);

} // namespace kesto::art
