#pragma once

#include "core/angles.h"

#include <cstdint>

namespace kesto {

class Sprite;

// The particle records of emitter instances, one layout per emitter kind.
// Each is a plain value; an instance keeps a fixed vector of them, and a
// record whose age is 0 is a free slot. Positions are world coordinates of
// the layer, velocities pixels per second, angles radians. Modifiers tell
// particles apart by record address, which never changes.

// Kind 0: a bare moving point.
struct EmitterParticle0 {
    // Milliseconds since emission; the first value is the elapsed time of
    // the update that emitted it, never 0.
    std::uint32_t age = 0;
    KestoPoint previousPosition;
    KestoPoint position;
    KestoPoint velocity;
};

// Kind 1: with its own lifetime, rotation, scale factor and colours.
struct EmitterParticle1 {
    std::uint32_t age = 0;
    KestoPoint previousPosition;
    KestoPoint position;
    // The velocity after the previous update.
    KestoPoint previousVelocity;
    KestoPoint velocity;
    // 0: no lifetime of its own.
    std::uint32_t lifetime = 0;
    float angle = 0.0f;
    // Applied once per update.
    float angularVelocity = 0.0f;
    float scaleFactor = 0.0f;
    std::uint32_t startColor = 0;
    std::uint32_t endColor = 0;
};

// Kind 2: kind 1 with a display sprite that can change. The sprites are
// plain pointers; a destroyed sprite is dropped from every record first.
struct EmitterParticle2 : EmitterParticle1 {
    // Null when no display change is under way.
    Sprite* previousDisplay = nullptr;
    Sprite* display = nullptr;
    // 0 when no display change was ever started.
    std::uint32_t transitionDuration = 0;
    std::uint32_t transitionElapsed = 0;
};

// Kind 3: physics, with contacts; no colours, scaling or fades, and no
// death by age.
struct EmitterParticle3 {
    std::uint32_t age = 0;
    KestoPoint previousPosition;
    KestoPoint position;
    float angle = 0.0f;
    float angularVelocity = 0.0f;
    Sprite* previousDisplay = nullptr;
    Sprite* display = nullptr;
    std::uint32_t transitionDuration = 0;
    std::uint32_t transitionElapsed = 0;
    // The collision radius (the instance's radius).
    float radius = 0.0f;
    KestoPoint previousVelocity;
    KestoPoint velocity;
    // 2: no contact; below 1: the share of the last step at which the
    // particle touched a surface.
    float collisionFraction = 0.0f;
    // A unit vector.
    KestoPoint collisionNormal;
    float velocityFactorAfterHit = 0.0f;
    float normalReboundFactor = 0.0f;
};

} // namespace kesto
