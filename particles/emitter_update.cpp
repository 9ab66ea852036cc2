#include "core/clock.h"
#include "core/random_stream.h"
#include "particles/emitter.h"
#include "particles/emitter_emission.h"
#include "particles/emitter_instance.h"
#include "particles/particle_field.h"
#include "particles/particle_modifier.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"
#include "script/watched.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace kesto {
namespace {

// What one update of one instance shares with every record.
struct UpdateStep {
    std::uint32_t elapsed = 0;
    float seconds = 0.0f;
    // 0.95 to the power of the seconds.
    float stepFactor = 1.0f;
    // With the emitter's push or follow flag and a layer field: the field
    // and the factors that make layer pixels fractions of the layer.
    ParticleField* field = nullptr;
    float fx = 0.0f;
    float fy = 0.0f;
};

float squaredLength(KestoPoint p)
{
    return p.x * p.x + p.y * p.y;
}

// Ages never wrap round to 0, which would free the record.
void addAge(std::uint32_t& age, std::uint32_t elapsed)
{
    age = age > UINT32_MAX - elapsed ? UINT32_MAX : age + elapsed;
}

void runModifier(ParticleModifier& modifier, std::vector<EmitterParticle0>& records, const UpdateStep& step)
{
    modifier.updateParticlesKind0(records, step.seconds, step.stepFactor);
}

void runModifier(ParticleModifier& modifier, std::vector<EmitterParticle1>& records, const UpdateStep& step)
{
    modifier.updateParticlesKind1(records, step.seconds, step.stepFactor);
}

void runModifier(ParticleModifier& modifier, std::vector<EmitterParticle2>& records, const UpdateStep& step)
{
    modifier.updateParticlesKind2(records, step.seconds, step.stepFactor);
}

void runModifier(ParticleModifier& modifier, std::vector<EmitterParticle3>& records, const UpdateStep& step)
{
    modifier.updateParticlesKind3(records, step.seconds, step.stepFactor);
}

void runPhysicsModifier(ParticleModifier& modifier, std::vector<EmitterParticle3>& records, const UpdateStep& step)
{
    modifier.updatePhysicsParticles(records, step.seconds, step.stepFactor);
}

// Every modifier on every sprite bound to the emitter's sprite, in
// attachment order. Indices, not iterators: a modifier's work may change
// either list. A modifier's action lists may also destroy the modifier's
// sprite or the emitter's own, so both are watched and neither is touched
// once gone. False when the instance left its sprite (or the sprite went),
// whose records are then gone.
template <class Call>
bool forEachBoundModifier(Sprite* sprite, const AttachedObject* self, Call call)
{
    const Watched<Sprite> emitterSprite(sprite);
    for (std::size_t binding = 0; binding < sprite->attached.size(); ++binding) {
        const Watched<Sprite> owner(boundModifierSpriteOf(sprite->attached[binding]));
        if (!owner)
            continue;
        for (std::size_t at = 0; owner && at < owner->attached.size(); ++at) {
            ParticleModifier* modifier = particleModifierOf(owner->attached[at]);
            if (!modifier)
                continue;
            call(*modifier);
            if (!emitterSprite || !isAttachedTo(sprite, self))
                return false;
        }
    }
    return true;
}

// The emission scale; a control attachment that holds a sprite gives its
// scale and turns the emitter's sprite to its angle.
float emissionScale(const EmitterInstance& instance, Sprite* sprite)
{
    if (instance.control.empty())
        return sprite->scale;
    Sprite* held = boundSpriteOf(sprite->findAttached(instance.control), nullptr);
    if (!held)
        return sprite->scale;
    sprite->angle = held->angle;
    return held->scale;
}

void findField(const Emitter& emitter, const EmitterInstance& instance, UpdateStep& step)
{
    if (!(emitter.pushField || emitter.followField))
        return;
    SpriteContainer* container = instance.container.get();
    if (!container || container->width == 0 || container->height == 0)
        return;
    step.field = container->particleField();
    step.fx = 1.0f / static_cast<float>(container->width);
    step.fy = 1.0f / static_cast<float>(container->height);
}

template <class Record>
void interactWithField(const Emitter& emitter, const UpdateStep& step, Record& record)
{
    if (!step.field)
        return;
    KestoPoint point{record.position.x * step.fx, record.position.y * step.fy};
    if (emitter.pushField) {
        step.field->push(point,
                         KestoPoint{record.velocity.x * emitter.fieldScale, record.velocity.y * emitter.fieldScale});
        return;
    }
    KestoPoint drift = step.field->sample(point);
    record.velocity.x += emitter.fieldScale * drift.x;
    record.velocity.y += emitter.fieldScale * drift.y;
}

template <class Record>
void turnRecord(const Emitter& emitter, Record& record)
{
    if (emitter.orientToVelocity) {
        record.angle = std::atan2(record.velocity.x, -record.velocity.y);
    } else {
        record.angle -= record.angularVelocity;
    }
    if (record.angle < 0.0f)
        record.angle += kTwoPi;
}

template <class Record>
void stepTransition(Record& record, std::uint32_t elapsed)
{
    if (record.transitionDuration == 0)
        return;
    addAge(record.transitionElapsed, elapsed);
    if (record.transitionElapsed >= record.transitionDuration) {
        record.transitionElapsed = record.transitionDuration;
        record.previousDisplay = nullptr;
    }
}

// True when it stopped the particle: it had come to rest and its speed is
// under the threshold.
template <class Record>
bool restAtThreshold(const Emitter& emitter, const UpdateStep& step, Record& record)
{
    if (std::fabs(squaredLength(record.previousVelocity)) <= 0.001f &&
        emitter.moveThreshold * step.seconds > squaredLength(record.velocity)) {
        record.velocity = KestoPoint{};
        return true;
    }
    return false;
}

template <class Record>
void moveRecord(Record& record, float seconds)
{
    record.previousPosition = record.position;
    record.position.x += seconds * record.velocity.x;
    record.position.y += seconds * record.velocity.y;
}

void updateLive(const Emitter& emitter, const UpdateStep& step, EmitterParticle0& record)
{
    addAge(record.age, step.elapsed);
    interactWithField(emitter, step, record);
    moveRecord(record, step.seconds);
}

template <class Record>
void updateLiveRich(const Emitter& emitter, const UpdateStep& step, Record& record)
{
    addAge(record.age, step.elapsed);
    if constexpr (std::is_same_v<Record, EmitterParticle2>)
        stepTransition(record, step.elapsed);
    turnRecord(emitter, record);
    interactWithField(emitter, step, record);
    restAtThreshold(emitter, step, record);
    record.previousVelocity = record.velocity;
    moveRecord(record, step.seconds);
    if (record.lifetime != 0 && record.age >= record.lifetime)
        record.age = 0;
}

void updateLive(const Emitter& emitter, const UpdateStep& step, EmitterParticle1& record)
{
    updateLiveRich(emitter, step, record);
}

void updateLive(const Emitter& emitter, const UpdateStep& step, EmitterParticle2& record)
{
    updateLiveRich(emitter, step, record);
}

void updateLive(const Emitter& emitter, const UpdateStep& step, EmitterParticle3& record)
{
    moveRecord(record, step.seconds);
    addAge(record.age, step.elapsed);
    stepTransition(record, step.elapsed);
    interactWithField(emitter, step, record);
    turnRecord(emitter, record);
    if (!restAtThreshold(emitter, step, record)) {
        float share = step.stepFactor * emitter.inertia;
        record.velocity.x = record.previousVelocity.x + (record.velocity.x - record.previousVelocity.x) * share;
        record.velocity.y = record.previousVelocity.y + (record.velocity.y - record.previousVelocity.y) * share;
    }
    record.previousVelocity = record.velocity;
    record.angularVelocity *= emitter.inertia * step.stepFactor;
}

// The answer to the contacts a modifier found in the last step: back to the
// point of contact, a spin from the glancing blow, the rebound along the
// normal and the loss of speed.
void respondToContacts(std::vector<EmitterParticle3>& records, float seconds)
{
    for (EmitterParticle3& record : records) {
        if (record.age == 0 || !(record.collisionFraction < 1.0f))
            continue;
        float share = record.collisionFraction;
        record.position.x = record.previousPosition.x + (record.position.x - record.previousPosition.x) * share;
        record.position.y = record.previousPosition.y + (record.position.y - record.previousPosition.y) * share;
        KestoPoint normal = record.collisionNormal;
        KestoPoint& velocity = record.velocity;
        // A spin of -1 would divide by zero; it is left as it is.
        float divisor = record.angularVelocity + 1.0f;
        if (std::fabs(divisor) > 1e-6f)
            record.angularVelocity += (normal.y * velocity.x - normal.x * velocity.y) * seconds * 0.02f / divisor;
        float along = std::fmin(velocity.x * normal.x + velocity.y * normal.y, 0.0f);
        float rebound = (record.normalReboundFactor + 1.0f) * along;
        velocity.x = (velocity.x - rebound * normal.x) * record.velocityFactorAfterHit;
        velocity.y = (velocity.y - rebound * normal.y) * record.velocityFactorAfterHit;
        record.collisionFraction = 2.0f;
    }
}

template <class Record>
void updateRecords(const Emitter& emitter, EmitterInstance& instance, Sprite* sprite, const AttachedObject* self,
                   std::vector<Record>& records)
{
    std::uint32_t now = (sprite->clock ? sprite->clock : Clock::get(""))->now();
    if (instance.lastTime == 0)
        instance.lastTime = now;
    if (instance.emissionTime == 0)
        instance.emissionTime = now;
    UpdateStep step;
    step.elapsed = now - instance.lastTime;
    if (step.elapsed == 0)
        return;
    step.seconds = static_cast<float>(step.elapsed) * 0.001f;
    step.stepFactor = std::pow(0.95f, step.seconds);
    instance.lastTime = now;
    if (instance.activeTime != 0 && instance.age >= instance.activeTime)
        instance.active = false;
    if (instance.lifetime != 0 && instance.age >= instance.lifetime) {
        // Deletes the instance: nothing of it may be touched afterwards.
        sprite->detach(const_cast<AttachedObject*>(self));
        return;
    }
    addAge(instance.age, step.elapsed);

    if (!forEachBoundModifier(sprite, self,
                              [&](ParticleModifier& modifier) { runModifier(modifier, records, step); }))
        return;
    if constexpr (std::is_same_v<Record, EmitterParticle3>) {
        if (!forEachBoundModifier(sprite, self,
                                  [&](ParticleModifier& modifier) { runPhysicsModifier(modifier, records, step); }))
            return;
        respondToContacts(records, step.seconds);
    }

    float s = emissionScale(instance, sprite);
    std::uint32_t budget = emissionCount(emitter, instance, now);
    findField(emitter, instance, step);
    RandomStream& random = *RandomStream::get("");
    for (Record& record : records) {
        // Physics particles never die of age; the others free their record
        // at the emitter's lifetime, ready for a new particle in this walk.
        if constexpr (!std::is_same_v<Record, EmitterParticle3>) {
            if (emitter.particleLifetime != 0 && record.age >= emitter.particleLifetime)
                record.age = 0;
        }
        if (record.age != 0) {
            updateLive(emitter, step, record);
        } else if (budget > 0) {
            --budget;
            record.age = step.elapsed;
            emitParticle(record, emitter, instance, sprite, s, random);
        }
    }
}

} // namespace

void Emitter::update(Sprite* sprite, const AttachedObject* record) const
{
    EmitterInstance* instance = emitterInstanceOf(record);
    if (!instance || !sprite)
        return;
    switch (kind) {
    case EmitterKind::kPoints:
        updateRecords(*this, *instance, sprite, record, instance->particles0);
        break;
    case EmitterKind::kRich:
        updateRecords(*this, *instance, sprite, record, instance->particles1);
        break;
    case EmitterKind::kDisplays:
        updateRecords(*this, *instance, sprite, record, instance->particles2);
        break;
    case EmitterKind::kPhysics:
        updateRecords(*this, *instance, sprite, record, instance->particles3);
        break;
    }
}

} // namespace kesto
