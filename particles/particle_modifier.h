#pragma once

#include "particles/emitter_particles.h"

#include <vector>

namespace kesto {

class Sprite;
struct AttachedObject;
struct SpriteDrawData;

// An object hung on a sprite that acts on the particles of the emitters
// bound to that sprite. The emitter's update calls the per-kind operation of
// its kind with all its records (free ones included; setting a record's age
// to 0 kills its particle), the update's seconds and its step factor (0.95
// to the power of the seconds), before it ages, moves and emits.
class ParticleModifier {
public:
    virtual void adjustDrawData(Sprite* host, const AttachedObject* record, SpriteDrawData& data);
    virtual void postDraw(Sprite* host, const AttachedObject* record, SpriteDrawData& data);
    virtual ~ParticleModifier();
    virtual void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) = 0;
    virtual void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float stepFactor) = 0;
    virtual void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float stepFactor) = 0;
    virtual void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float stepFactor) = 0;
    // Kind-3 emitters only, right after updateParticlesKind3 with the same
    // records: contacts with surfaces.
    virtual void updatePhysicsParticles(std::vector<EmitterParticle3>& records, float seconds, float stepFactor);
    // After the control values are taken, as the owner refreshes.
    virtual void refresh();
    virtual void preDraw();
};

// The id of the particle-modifier attachment kind, whose data is the
// ParticleModifier.
int particleModifierTypeId();
// The modifier a record holds; null for a record of another kind.
ParticleModifier* particleModifierOf(const AttachedObject* record);

} // namespace kesto
