#pragma once

// The one drawing operation of the software rasterizer: a four-vertex
// triangle strip with position and texture coordinate, transformed, textured,
// coloured and blended into a 32-bit target. Everything after the set-up of a
// draw is integer arithmetic, so frames are the same on every machine.

#include "platform/compat/swr/surface.h"

#include <cstdint>

namespace compat::swr {

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

enum class Filter { Point, Linear };
enum class Address { Wrap, Clamp };
// Source colour: texel x constant (both channels and alpha), the same with the
// texel's red and blue exchanged, or the constant.
enum class Combine { Modulate, ModulateExchanged, ConstantOnly };
// Off stores the source; Alpha is source x alpha + target x (1 - alpha);
// Add is source x alpha + target.
enum class Blend { Off, Alpha, Add };
// The alpha stored in the target: always 255, or (as a blend whose alpha
// factors are both zero gives) 0 on every pixel a blended draw covers.
enum class TargetAlpha { Opaque, ZeroWhereBlended };
// Which winding on screen is not drawn.
enum class Cull { None, Clockwise, CounterClockwise };

struct DrawState {
    // Row vectors: a point is (x, y, z, 1) x transform.
    float transform[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // (u, v, 1) x uvTransform gives the coordinate sampled.
    float uvTransform[3][2] = {{1, 0}, {0, 1}, {0, 0}};
    // Null samples opaque white.
    const Surface* texture = nullptr;
    Filter filter = Filter::Point;
    Address address = Address::Wrap;
    Combine combine = Combine::Modulate;
    std::uint32_t constant = 0xFFFFFFFF;
    Blend blend = Blend::Off;
    TargetAlpha targetAlpha = TargetAlpha::Opaque;
    Cull cull = Cull::None;
    // Where in its square a pixel is sampled: 0 at the integer corner
    // (Direct3D 9 and 8), 0.5 at the centre.
    float pixelCentre = 0.0f;
};

// Draws the strip into a 32-bit 0xAARRGGBB target (the stored alpha byte is
// set as targetAlpha says).
// Pixels whose sample point lies on a shared edge are drawn once (top-left
// rule). Vertices with w <= 0, beyond a million pixels off the target, or not
// finite leave the target untouched.
void drawStrip(Surface& target, const DrawState& state, const Vertex (&strip)[4]);

} // namespace compat::swr
