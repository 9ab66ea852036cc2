#pragma once

#include <cstdint>
#include <string>

namespace kesto {

class Sprite;
struct XmlElement;

// How the attractor's direction changes from one refresh to the next.
enum class AttractorBehaviour : int {
    kNone = 0,
    kModulate = 1,
    kFlipflop = 2,
    kRotate = 3,
};

// The rules of a particle system as its ".kps" document gives them, shared by
// every instance that plays it. Angles are degrees, times milliseconds,
// speeds pixels per second. A definition whose document is missing or
// unreadable keeps the defaults below, whose pool size 0 never emits.
struct ParticleSystemDefinition {
    explicit ParticleSystemDefinition(std::string templateName);
    ~ParticleSystemDefinition();

    ParticleSystemDefinition(const ParticleSystemDefinition&) = delete;
    ParticleSystemDefinition& operator=(const ParticleSystemDefinition&) = delete;

    // "kesto_win\particlesystems\<template>.kps".
    std::string documentPath() const;
    // Asks the file layer for the document; pending while it is on its way.
    void requestDocument();
    // Reads the document once it has arrived; true while it is still loading.
    // Every user calls it before touching the definition.
    bool poll();
    // Takes the fields from a parsed document's root.
    void read(const XmlElement* root);

    bool pending = false;
    std::string templateName;
    std::uint32_t max = 0;
    // 1000 / "generate_rate": 0 when the rate is absent (every free slot at
    // once), infinite for a rate of 0 (nothing ever).
    float msPerParticle = 0.0f;
    std::uint32_t lifetime = 0;
    // 0 emits without end.
    std::uint32_t systemLifetime = 0;
    // 0 never restarts.
    std::uint32_t restartTime = 0;
    std::uint32_t fadeInTime = 0;
    std::uint32_t fadeOutTime = 0;
    float velocityDirection = 0.0f;
    float randomTolerance = 0.0f;
    float startSpeed = 0.0f;
    float endSpeed = 0.0f;
    float attractorDirection = 0.0f;
    float attractorWeight = 0.0f;
    AttractorBehaviour attractorBehaviour = AttractorBehaviour::kNone;
    float attractorBehaviourAmount = 0.0f;
    float attractorPointX = 0.0f;
    float attractorPointY = 0.0f;
    float attractorPointWeight = 0.0f;
    AttractorBehaviour attractorPointBehaviour = AttractorBehaviour::kNone;
    float attractorPointBehaviourAmount = 0.0f;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float rollRate = 0.0f;
    // The box around the sprite's centre, or the inner and outer radius of
    // the ring.
    float emitterWidth = 0.0f;
    float emitterHeight = 0.0f;
    bool rollRandomStart = false;
    bool orientToVelocity = false;
    bool ring = false;
    // Percentages as written; kept, but only the lifetime's takes effect.
    std::uint32_t startScaleVariance = 0;
    std::uint32_t endScaleVariance = 0;
    std::uint32_t lifetimeVariance = 0;
    std::uint32_t startColorVariance = 0;
    std::uint32_t endColorVariance = 0;
    std::uint32_t fadeInVariance = 0;
    std::uint32_t fadeOutVariance = 0;
    std::uint32_t speedVariance = 0;
    std::uint32_t startColor = 0xFFFFFFFF;
    std::uint32_t endColor = 0xFFFFFFFF;
    // The picture every particle shows; owned; null without a "sprite" element.
    Sprite* particleSprite = nullptr;
};

// The definition of that template name; null when none was created.
ParticleSystemDefinition* findParticleSystemDefinition(const std::string& templateName);
// Creates the definition, requests its document and keeps it under the name
// for the life of the process; an existing one of that name is answered as it is.
ParticleSystemDefinition* createParticleSystemDefinition(const std::string& templateName);
// Deletes every definition (at shutdown, once no instance runs).
void clearParticleSystemDefinitions();

} // namespace kesto
