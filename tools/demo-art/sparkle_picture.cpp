#include "tools/demo-art/sparkle_picture.h"

#include "tools/demo-art/canvas.h"

#include <algorithm>
#include <cmath>

namespace kesto::art {

Canvas sparklePicture()
{
    constexpr float kCentre = 8.0f;
    constexpr float kGlowRadius = 7.0f;
    Canvas canvas(16, 16);
    canvas.fillShape([](float x, float y) { return circleDistance(x, y, kCentre, kCentre, kGlowRadius); },
                     [](float x, float y) {
                         float fade = 1.0f - std::hypot(x - kCentre, y - kCentre) / kGlowRadius;
                         return Colour{1.0f, 1.0f, 1.0f, 0.5f * fade * fade};
                     });
    // Two thin diamonds crossed, their points reaching the glow's rim; the
    // distance is scaled to about a pixel a unit so that the edge is soft.
    canvas.fillShape(
        [](float x, float y) {
            float across = std::fabs(x - kCentre);
            float down = std::fabs(y - kCentre);
            float diamond = std::min(across / 1.5f + down / kGlowRadius, across / kGlowRadius + down / 1.5f);
            return 1.5f * (diamond - 1.0f);
        },
        [](float, float) { return Colour{1.0f, 1.0f, 1.0f, 1.0f}; });
    canvas.bleedEdges(2);
    return canvas;
}

} // namespace kesto::art
