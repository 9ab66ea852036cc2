#pragma once

#include <cmath>

namespace kesto {

// Plane vector helpers for the geometry of actions and sprites.
struct Vector2 {
    static float lengthSquared(float x, float y) { return x * x + y * y; }
    static float length(float x, float y) { return std::sqrt(lengthSquared(x, y)); }
    // Scales the vector to the length; a vector of no length stays as it is.
    static void setLength(float& x, float& y, float newLength)
    {
        float current = length(x, y);
        if (current == 0.0f)
            return;
        float factor = newLength / current;
        x *= factor;
        y *= factor;
    }
};

} // namespace kesto
