#include "particles/steering_modifiers.h"

#include "core/vector2.h"
#include "core/xml_element.h"
#include "particles/particle_modifier_registry.h"
#include "scene/sprites/sprite.h"

#include <cmath>

namespace kesto {
namespace particleModifiers {
namespace {

// k x velocity + (1 - k) x target.
void blendTowardTarget(KestoPoint& velocity, Vector2 target, float k)
{
    velocity.x = velocity.x * k + target.x * (1.0f - k);
    velocity.y = velocity.y * k + target.y * (1.0f - k);
}

} // namespace

Force::Force(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("acceleration", acceleration, 0.0f);
}

template <class Record>
void Force::accelerate(std::vector<Record>& records, float seconds) const
{
    KestoPoint push = direction();
    const float x = push.x * acceleration * seconds;
    const float y = push.y * acceleration * seconds;
    // Free records too: whatever they carry is overwritten at emission.
    for (Record& record : records) {
        record.velocity.x += x;
        record.velocity.y += y;
    }
}

void Force::refresh()
{
    if (!controlName.empty()) {
        turnOwnerToDirection();
    } else if (owner) {
        angle = owner->angle;
    }
}

void Force::updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float)
{
    accelerate(records, seconds);
}

void Force::updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float)
{
    accelerate(records, seconds);
}

void Force::updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float)
{
    accelerate(records, seconds);
}

void Force::updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float)
{
    accelerate(records, seconds);
}

Speed::Speed(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("speed", targetSpeed, 0.0f);
    element.readFloat("intensity", intensity, -1.0f);
}

template <class Record>
void Speed::drive(std::vector<Record>& records, float stepFactor) const
{
    const float k = intensity > 0.0f ? std::pow(stepFactor, intensity) : stepFactor;
    const float target = targetSpeed * targetSpeed;
    // A band on the squared speed, so the target is never chased forever.
    const float tolerance = targetSpeed * 0.05f;
    for (Record& record : records) {
        if (record.age == 0 || !isInside(record.position.x, record.position.y))
            continue;
        Vector2 velocity = Vector2::of(record.velocity);
        const float current = velocity.lengthSquared();
        if (current >= target - tolerance && current <= target + tolerance)
            continue;
        // A particle at rest has no direction to keep and stays at rest.
        velocity.setLengthSquared(current * k + (1.0f - k) * target);
        record.velocity = velocity.point();
    }
}

void Speed::updateParticlesKind0(std::vector<EmitterParticle0>& records, float, float stepFactor)
{
    drive(records, stepFactor);
}

void Speed::updateParticlesKind1(std::vector<EmitterParticle1>& records, float, float stepFactor)
{
    drive(records, stepFactor);
}

void Speed::updateParticlesKind2(std::vector<EmitterParticle2>& records, float, float stepFactor)
{
    drive(records, stepFactor);
}

void Speed::updateParticlesKind3(std::vector<EmitterParticle3>& records, float, float stepFactor)
{
    drive(records, stepFactor);
}

Attract::Attract(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                 const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("intensity", intensity, 1.0f);
}

template <class Record>
void Attract::pull(std::vector<Record>& records, float stepFactor) const
{
    if (!owner)
        return;
    // The owner's own location: a control sprite sizes and turns the shape
    // but does not move the point particles are drawn to.
    const KestoPoint centre = owner->location;
    for (Record& record : records) {
        if (record.age == 0 || !isInside(record.position.x, record.position.y))
            continue;
        Vector2 target{intensity * (centre.x - record.position.x), intensity * (centre.y - record.position.y)};
        blendTowardTarget(record.velocity, target, stepFactor);
    }
}

void Attract::updateParticlesKind0(std::vector<EmitterParticle0>& records, float, float stepFactor)
{
    pull(records, stepFactor);
}

void Attract::updateParticlesKind1(std::vector<EmitterParticle1>& records, float, float stepFactor)
{
    pull(records, stepFactor);
}

void Attract::updateParticlesKind2(std::vector<EmitterParticle2>& records, float, float stepFactor)
{
    pull(records, stepFactor);
}

void Attract::updateParticlesKind3(std::vector<EmitterParticle3>& records, float, float stepFactor)
{
    pull(records, stepFactor);
}

Repel::Repel(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("intensity", intensity, 1.0f);
}

template <class Record>
void Repel::push(std::vector<Record>& records, float stepFactor) const
{
    if (!owner)
        return;
    const KestoPoint centre = owner->location;
    // Too near the centre the way out has no reliable direction.
    const float nearest = radius * 0.01f;
    const float strength = std::fabs(intensity);
    for (Record& record : records) {
        if (record.age == 0 || !isInside(record.position.x, record.position.y))
            continue;
        Vector2 away{record.position.x - centre.x, record.position.y - centre.y};
        if (!(away.lengthSquared() > nearest))
            continue;
        away.setLengthSquared(std::fmax(Vector2::of(record.velocity).lengthSquared() * strength, 0.1f));
        if (intensity < 0.0f)
            away = Vector2{-away.x, -away.y};
        blendTowardTarget(record.velocity, away, stepFactor);
    }
}

void Repel::updateParticlesKind0(std::vector<EmitterParticle0>& records, float, float stepFactor)
{
    push(records, stepFactor);
}

void Repel::updateParticlesKind1(std::vector<EmitterParticle1>& records, float, float stepFactor)
{
    push(records, stepFactor);
}

void Repel::updateParticlesKind2(std::vector<EmitterParticle2>& records, float, float stepFactor)
{
    push(records, stepFactor);
}

void Repel::updateParticlesKind3(std::vector<EmitterParticle3>& records, float, float stepFactor)
{
    push(records, stepFactor);
}

Arrow::Arrow(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
}

template <class Record>
void Arrow::steer(std::vector<Record>& records, float stepFactor) const
{
    const Vector2 way = Vector2::of(direction());
    for (Record& record : records) {
        if (record.age == 0 || !isInside(record.position.x, record.position.y))
            continue;
        // The particle keeps its speed; one at rest still gets going.
        const float speed = std::sqrt(std::fmax(Vector2::of(record.velocity).lengthSquared(), 0.1f));
        blendTowardTarget(record.velocity, Vector2{way.x * speed, way.y * speed}, stepFactor);
    }
}

void Arrow::refresh()
{
    turnOwnerToDirection();
}

void Arrow::updateParticlesKind0(std::vector<EmitterParticle0>& records, float, float stepFactor)
{
    steer(records, stepFactor);
}

void Arrow::updateParticlesKind1(std::vector<EmitterParticle1>& records, float, float stepFactor)
{
    steer(records, stepFactor);
}

void Arrow::updateParticlesKind2(std::vector<EmitterParticle2>& records, float, float stepFactor)
{
    steer(records, stepFactor);
}

void Arrow::updateParticlesKind3(std::vector<EmitterParticle3>& records, float, float stepFactor)
{
    steer(records, stepFactor);
}

} // namespace particleModifiers

void registerArrowModifier()
{
    registerParticleModifier("arrow", createModifier<particleModifiers::Arrow>);
}

void registerAttractModifier()
{
    registerParticleModifier("attract", createModifier<particleModifiers::Attract>);
}

void registerForceModifier()
{
    registerParticleModifier("force", createModifier<particleModifiers::Force>);
}

void registerSpeedModifier()
{
    registerParticleModifier("speed", createModifier<particleModifiers::Speed>);
}

void registerRepelModifier()
{
    registerParticleModifier("repel", createModifier<particleModifiers::Repel>);
}

} // namespace kesto
