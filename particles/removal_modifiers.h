#pragma once

#include "particles/every_kind_modifier.h"
#include "particles/particle_modifier.h"
#include "script/watched.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {
namespace particleModifiers {

// "collector": kills the live particles inside its shape.
class Collector : public EveryKindModifier<Collector> {
public:
    Collector(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
              const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor) const;
};

// "collect_if": kills particles anywhere whose horizontal or upward
// velocity, each on its own, leaves the bounds that are given.
class CollectIf : public EveryKindModifier<CollectIf> {
public:
    CollectIf(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
              const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor) const;

    bool useMinVelocity = false;
    float minVelocity = 0.0f;
    bool useMaxVelocity = false;
    float maxVelocity = 0.0f;
};

// "transition_display": switches every particle that carries a display
// sprite to "sprite" over "duration" seconds, once in the particle's life.
class TransitionDisplay : public ParticleModifier {
public:
    TransitionDisplay(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                      const XmlElement& element);

    void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) override;
    void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float stepFactor) override;
    void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float stepFactor) override;
    void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float stepFactor) override;

    std::uint32_t duration = 0;
    // Null when it did not resolve or has gone: the modifier then does
    // nothing.
    Watched<Sprite> targetSprite;

private:
    template <class Record>
    void switchDisplays(std::vector<Record>& records) const;
};

} // namespace particleModifiers

// Register "collect_if", "collector" and "transition_display".
void registerCollectIfModifier();
void registerCollectorModifier();
void registerTransitionDisplayModifier();

} // namespace kesto
