#pragma once

#include "core/shared_ptr.h"
#include "particles/emitter_particles.h"
#include "script/watched.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct AttachedObject;
struct Emitter;

// A running copy of an emitter, hung on a sprite as a record of the
// emitter-instance attachment kind whose data is the instance. It runs on
// its sprite's clock, emits around the sprite, lets the modifiers bound to
// the sprite act on its particles, moves them (with its layer's particle
// field, when the emitter asks) and draws them with the display sprite's
// image. Only the record vector of the emitter's kind is used; it holds
// exactly max records from creation on and never reallocates.
struct EmitterInstance {
    // Without an emitter: only a speed for filters to drive.
    EmitterInstance();
    EmitterInstance(SharedPtr<Emitter> emitter, SpriteContainer* container, Sprite* display);
    ~EmitterInstance();

    EmitterInstance(const EmitterInstance&) = delete;
    EmitterInstance& operator=(const EmitterInstance&) = delete;

    // Forgets the sprite wherever a record shows it (it is being destroyed).
    void dropDisplay(const Sprite* sprite);

    SharedPtr<Emitter> emitter;
    // The container in which the sprite was found.
    Watched<SpriteContainer> container;
    // A flipbook attach point of the sprite that is the emission origin;
    // empty for none.
    std::string attachPoint;
    // The sprite whose image the particles show.
    Watched<Sprite> display;
    // The name of an attachment of the sprite that steers emission; empty for none.
    std::string control;
    bool active = false;
    // The sprite clock's time at the previous update; 0 before the first.
    std::uint32_t lastTime = 0;
    // The clock time up to which emission intervals were counted.
    std::uint32_t emissionTime = 0;
    bool burstReady = false;
    // Milliseconds of age at which the instance removes itself; 0 never.
    std::uint32_t lifetime = 0;
    // Milliseconds of age at which emission stops; 0 never.
    std::uint32_t activeTime = 0;
    bool visible = true;
    // Pixels per second: the emitter's speed, copied at creation; filters
    // may drive it afterwards.
    float speed = 0.0f;
    // Milliseconds of updates since creation.
    std::uint32_t age = 0;
    // Copied into every physics particle.
    float radius = 0.0f;
    std::vector<EmitterParticle0> particles0;
    std::vector<EmitterParticle1> particles1;
    std::vector<EmitterParticle2> particles2;
    std::vector<EmitterParticle3> particles3;
    // The distinct display sprites of one draw; capacity for every record's
    // two, reserved at creation so that drawing allocates nothing.
    std::vector<Sprite*> drawPasses;
};

// The id of the emitter-instance attachment kind.
int emitterInstanceTypeId();
// The id of the modifier-binding attachment kind, whose data names the
// sprite that carries particle modifiers.
int modifierBindingTypeId();
// The instance a record holds; null for a record of another kind.
EmitterInstance* emitterInstanceOf(const AttachedObject* record);
// The modifier sprite a binding names; null for a record of another kind or
// when that sprite is gone.
Sprite* boundModifierSpriteOf(const AttachedObject* record);

// Whether the record is still on the sprite: updates that may detach it
// (its own lifetime, a modifier's work) ask before going on.
bool isAttachedTo(const Sprite* sprite, const AttachedObject* record);

// Creates an instance of the emitter on the sprite under the name and
// attaches it. A lifetime of 0 takes the emitter's lifetime plus a random
// share of its range (one value of the default stream).
AttachedObject* createEmitterInstance(const SharedPtr<Emitter>& emitter, std::uint32_t lifetime,
                                      SpriteContainer* container, Sprite* sprite, const std::string& attachPoint,
                                      const std::string& name, bool start, Sprite* display,
                                      std::uint32_t activeTime, const std::string& control, bool visible,
                                      float radius);
// Starts an inactive instance afresh and, for a prime duration, runs
// trunc(prime / framePeriod) updates at past times of the sprite's clock so
// that particles are already in flight. Nothing for another record or an
// active instance.
void activateEmitterInstance(std::uint32_t primeDuration, std::uint32_t framePeriod, Sprite* sprite,
                             const AttachedObject* record);
// Stops emission; emitted particles live on.
void deactivateEmitterInstance(const AttachedObject* record);
// Every modifier on the modifier sprite, now or later, acts on every
// emitter instance of the emitter sprite.
AttachedObject* bindModifier(Sprite* modifierSprite, const std::string& name, Sprite* emitterSprite);

// Drops a sprite that is being destroyed from every instance and particle.
void dropEmitterDisplays(const Sprite* sprite);

} // namespace kesto
