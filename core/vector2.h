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
    // Scales the vector so that its squared length becomes the value; a
    // vector of no length stays zero rather than turning into NaN.
    void setLengthSquared(float newLengthSquared)
    {
        float current = lengthSquared();
        if (current == 0.0f)
            return;
        float factor = std::sqrt(newLengthSquared / current);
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
    friend Vector2 operator+(Vector2 a, Vector2 b) { return Vector2{a.x + b.x, a.y + b.y}; }
};

// The unit vector of an angle in degrees, as the particle systems keep their
// angles: 0 points down the screen, (-sin a, cos a).
inline Vector2 directionVector(float degrees)
{
    float radians = degrees * 0.017453292f;
    return Vector2{-std::sin(radians), std::cos(radians)};
}

// From `from` to `to` along the smooth step (3 - 2t) t^2: slow at both ends.
inline float smoothLerp(float t, float from, float to)
{
    return from + (3.0f - 2.0f * t) * t * t * (to - from);
}

} // namespace kesto
