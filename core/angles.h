#pragma once

namespace kesto {

// Angles are radians in single precision: 0 is up, clockwise on screen.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

// Into [0, 2 pi).
float normalizeAngle(float angle);
// From a to b, in [-pi, pi).
float angleDifference(float a, float b);
// Turns current toward target by at most maxStep; the result is not normalised.
float stepAngleToward(float target, float current, float maxStep);
bool anglesWithin(float a, float b, float tolerance);
// True when the angle points nearer to right or left than to up or down.
bool isNearQuarterTurn(float angle);
bool nearlyEqual(float a, float b);

struct KestoPoint {
    float x = 0.0f;
    float y = 0.0f;

    // Rotates about the origin; angles within 0.001 of 0 leave the point as it is.
    void rotate(float angle);
};

} // namespace kesto
