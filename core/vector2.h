#pragma once

#include "core/angles.h"

#include <cmath>

namespace kesto {

// A plane vector for the geometry of actions and sprites: offsets, drives and
// the distances between points.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static Vector2 of(KestoPoint point) { return Vector2{point.x, point.y}; }
    KestoPoint point() const { return KestoPoint{x, y}; }

    float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    // Scales the vector to the length; a vector of no length stays as it is.
    void setLength(float newLength)
    {
        float current = length();
        if (current == 0.0f)
            return;
        float factor = newLength / current;
        x *= factor;
        y *= factor;
    }
    Vector2 withLength(float newLength) const
    {
        Vector2 scaled = *this;
        scaled.setLength(newLength);
        return scaled;
    }

    friend Vector2 operator-(Vector2 to, Vector2 from) { return Vector2{to.x - from.x, to.y - from.y}; }
};

} // namespace kesto
