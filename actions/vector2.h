#pragma once

#include <cmath>

namespace kesto {

// Plane vector helpers for the geometry of actions and sprites.
struct Vector2 {
    static float lengthSquared(float x, float y) { return x * x + y * y; }
    static float length(float x, float y) { return std::sqrt(lengthSquared(x, y)); }
};

} // namespace kesto
