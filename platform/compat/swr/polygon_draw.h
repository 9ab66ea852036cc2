#pragma once

// A convex polygon of three or four screen points drawn row by row: exact
// integer coverage on positions snapped to 1/256 pixel (a pixel on a shared
// edge belongs to one side only), the texture coordinate interpolated
// across, and each row's pixels sampled and stored through the row loops.

#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/rectangle_rows.h"
#include "platform/compat/swr/row_ops.h"
#include "platform/compat/swr/span_sampler.h"
#include "platform/compat/swr/surface.h"
#include "platform/compat/swr/texels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace compat::swr {

struct ScreenPoint {
    double x;
    double y;
    // The texture coordinate in texels (already offset for the filter).
    double u;
    double v;
};

class PolygonDraw {
public:
    // Null texels draw the state's constant colour; pixels are stored
    // through `blend` (see storedBlend) rather than the state's own.
    PolygonDraw(Surface& target, const DrawState& state, const Texels* texels, Blend blend);

    void draw(const ScreenPoint* points, int count);
    // Whether drawing the polygon would store to every pixel of the target.
    bool coversTarget(const ScreenPoint* points, int count) const;

private:
    // One edge walked down the rows, with exact integer steps.
    struct Edge {
        // Level edges keep or drop whole rows: the row is inside while c >= 0.
        bool level;
        // Which end of the row the edge bounds: quotient is the row's last
        // pixel inside for right edges, minus its first for left ones.
        bool left;
        std::int64_t c;
        std::int64_t cStep;
        // quotient = floor(c / divisor), remainder = c - quotient x divisor.
        std::int64_t divisor;
        std::int64_t quotient;
        std::int64_t remainder;
        std::int64_t quotientStep;
        std::int64_t remainderStep;
    };

    // The polygon's edges in drawing order, at firstRow to begin with, and
    // the rows it may cover.
    struct Outline {
        Edge edges[4];
        int count;
        std::int64_t firstRow;
        std::int64_t lastRow;
        // Every edge upright or level.
        bool axisAligned;
    };

    // The texture coordinate at the pixel sample points: u and v at the
    // first point, and their steps per pixel.
    struct Gradients {
        ScreenPoint origin{};
        double dudx = 0;
        double dudy = 0;
        double dvdx = 0;
        double dvdy = 0;
        // Per pixel along a row, in 32.32 fixed point.
        std::int64_t du = 0;
        std::int64_t dv = 0;
    };

    // False when the polygon has no area.
    bool outline(const ScreenPoint* points, int count, Outline& o) const;
    // The edge from a to b (in 1/256 pixel), at the row given.
    Edge makeEdge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t row) const;
    // The pixels [first, last] of the outline's current row inside the
    // polygon (false for none); moves the outline's edges to the next row.
    bool nextRow(Outline& o, std::int64_t& first, std::int64_t& last) const;
    // False when the texture would be sampled too steeply to step exactly.
    static bool gradientsOf(const ScreenPoint* p, Gradients& g);
    void drawRow(std::int64_t row, std::int64_t first, int count);
    // The row's pixels sampled and stored through the blend.
    void storeRow(std::int64_t row, std::int64_t first, std::uint32_t* out, int count);

    Surface& target_;
    const DrawState& state_;
    const Texels* texels_;
    const RowOps& ops_;
    BlendRow blend_;
    SpanSampler sampler_ = nullptr;
    // Where in its square a pixel is sampled, in 1/256 pixel.
    std::int64_t centre_;
    std::optional<RectangleRows> rectangle_;
    std::vector<std::uint32_t> scratch_;
    Gradients g_;
};

} // namespace compat::swr
