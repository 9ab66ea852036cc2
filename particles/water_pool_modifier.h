#pragma once

#include "particles/particle_modifier.h"

#include <cstdint>
#include <string>

namespace kesto {

class SpriteSet;
struct EventDestroyingSpriteSetArgListType;

namespace particleModifiers {

// "water_pool": particles of kinds 0 to 2 that hit the owner sprite are
// swallowed and fill the pool; after a delay it drains. The level (0 to 1)
// goes to an owner attribute and to the opacity of a sprite set. Physics
// particles inside the owner's bounds float up instead.
//
// The surface marks "low_mark", "high_mark" and "surface_offset" are not
// read: nothing here depends on where the surface is, since buoyancy uses
// the owner's bounds, and documents that carry them load all the same.
class WaterPool : public ParticleModifier {
public:
    WaterPool(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
              const XmlElement& element);
    ~WaterPool() override;

    void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) override;
    void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float stepFactor) override;
    void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float stepFactor) override;
    void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float stepFactor) override;
    // Drains, fades the set and publishes the level.
    void refresh() override;

    float level = 0.0f;
    float fillSpeed = 1.0f;
    float buoyancy = 1.0f;
    // Between -0.001 and 0.001 the pool never drains; below, it fills.
    float drainSpeed = 0.0f;
    std::uint32_t drainDelay = 500;
    // Default-clock milliseconds; 0 before the first refresh.
    std::uint32_t lastRefreshTime = 0;
    std::uint32_t lastFillTime = 0;
    std::string attributeName;
    bool advancedFill = false;
    // Null when absent, unresolved or destroyed.
    SpriteSet* fadeSet = nullptr;

private:
    template <class Record>
    void fill(std::vector<Record>& records, float seconds);
    void onDestroyingSpriteSet(const EventDestroyingSpriteSetArgListType& args);

    int fadeSetListener = 0;
};

} // namespace particleModifiers

// Registers "water_pool".
void registerWaterPoolModifier();

} // namespace kesto
