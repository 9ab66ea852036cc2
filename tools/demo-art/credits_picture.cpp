/*
 * Paints an opaque vertical gradient, then blends small translucent discs over it one at a time.
 */
#include "tools/demo-art/credits_picture.h"

#include "tools/demo-art/canvas.h"

#include <cmath>

namespace kesto::art {

Canvas creditsBackdrop()
{
    const Colour top{10.0f / 255.0f, 12.0f / 255.0f, 32.0f / 255.0f, 1.0f};
    const Colour bottom{44.0f / 255.0f, 34.0f / 255.0f, 78.0f / 255.0f, 1.0f};
    Canvas canvas(804, 604);
    canvas.paint([&](float, float y) { return mix(top, bottom, y / 600.0f); });
    // Stars at fixed places spread by a simple hash, so that every build
    // draws the same sky.
    for (unsigned star = 0; star < 90; ++star) {
        // The product wraps in 32 bits, and different bits of it choose place, size and glow: star
        // 1 lands at (561, 222), star 0 in the corner at (0, 0). Radii run from 0.6 to 1.5, glows
        // from 0.4 to 0.9.
        unsigned hash = star * 2654435761u;
        float x = static_cast<float>(hash % 800u);
        float y = static_cast<float>((hash >> 10) % 600u);
        float radius = 0.6f + static_cast<float>((hash >> 20) % 4u) * 0.3f;
        float glow = 0.4f + static_cast<float>((hash >> 24) % 6u) * 0.1f;
        canvas.fillShape([=](float px, float py) { return circleDistance(px, py, x, y, radius); },
                         [=](float, float) { return Colour{1.0f, 0.95f, 0.85f, glow}; });
    }
    return canvas;
}

} // namespace kesto::art
