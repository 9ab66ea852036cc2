#pragma once

#include "core/rect.h"
#include "core/vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kesto {

class RandomStream;
class Sprite;
struct AttachedObject;
struct ParticleSystemDefinition;

namespace ParticleSys {

// One slot of an instance's pool, on the live or the free list.
struct Particle {
    Particle* next = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    // After emission its length is the start speed; after each motion step
    // it holds that step's displacement.
    float vx = 0.0f;
    float vy = 0.0f;
    float scale = 1.0f;
    // Degrees.
    float angle = 0.0f;
    float alpha = 1.0f;
    std::uint32_t age = 0;
    std::uint32_t remaining = 0;
    std::uint32_t color = 0xFFFFFFFF;
    bool colorChanges = false;
    bool moving = false;
};

// A named running copy of a particle system definition, hung on a sprite.
// It emits in screen pixels inside the sprite's bounds (or a box or ring
// centred on them), on the global millisecond time, and draws before or after
// its sprite. Its particles live in one pool made once, so a running system
// allocates nothing. The sprite owns it through its attachment record.
class ParticleSystemInstance {
public:
    ParticleSystemInstance(std::string name, ParticleSystemDefinition* definition, Sprite* sprite);
    ~ParticleSystemInstance();

    ParticleSystemInstance(const ParticleSystemInstance&) = delete;
    ParticleSystemInstance& operator=(const ParticleSystemInstance&) = delete;

    // Makes the pool once the definition has been read (at most 65,536
    // particles); true while it loads.
    bool ensurePool();
    // The tick's step: lifetime and restart, motion and emission.
    void refresh();
    // Draws the live particles with the definition's particle sprite.
    void draw();
    void setActive(bool flag);

    // The live particles, newest first.
    const Particle* liveParticles() const { return live; }
    int liveCount() const;

    bool poolReady = false;
    std::string name;
    IntRect emitterRect{0, -1, 0, 0};
    float emissionCarry = 0.0f;
    // Degrees; only the rotate behaviour turns it.
    float behaviourAngle = 0.0f;
    std::uint32_t lastTime = 0;
    // When emission (re)started, or when the instance was found empty while
    // waiting to restart; 0 when neither.
    std::uint32_t startTime = 0;
    bool active = false;
    bool drawInFront = false;
    ParticleSystemDefinition* definition = nullptr;
    Sprite* sprite = nullptr;
    AttachedObject* attachment = nullptr;

private:
    Vector2 attractorStep(float seconds);
    void updateEmitterRect();
    void stepParticles(std::uint32_t elapsed, float seconds, Vector2 pull);
    void emit(std::uint32_t elapsed);
    void placeParticle(Particle& particle, RandomStream& random) const;

    Particle* live = nullptr;
    Particle* free = nullptr;
    std::unique_ptr<Particle[]> pool;
};

} // namespace ParticleSys

// The instance of that name; null when there is none.
ParticleSys::ParticleSystemInstance* findParticleSystem(const std::string& name);
// Makes an instance of the definition on the sprite, attaches it and keeps it
// under the name, replacing an earlier entry of that name (which keeps
// running on its sprite). Null without a definition or sprite.
ParticleSys::ParticleSystemInstance* createParticleSystem(const std::string& name,
                                                          ParticleSystemDefinition* definition, Sprite* sprite);
// Finds or creates the template's definition and, for a non-empty name, an
// instance of it on the sprite.
ParticleSys::ParticleSystemInstance* getOrCreateParticleSystem(const std::string& templateName,
                                                               const std::string& name, Sprite* sprite);
// Operations by name do nothing when no instance has the name.
void setParticleSystemActive(const std::string& name, bool flag);
void setParticleSystemActive(ParticleSys::ParticleSystemInstance* instance, bool flag);
void setParticleSystemDrawInFront(const std::string& name, bool flag);
void setParticleSystemRect(const std::string& name, const IntRect& rect);

// The id of the particle-system attachment kind.
int particleSystemTypeId();
// The random sequence of the particle systems, apart from the named streams;
// seeded once as every stream is.
RandomStream& particleRandomStream();

} // namespace kesto
