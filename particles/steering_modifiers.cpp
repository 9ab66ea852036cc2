/*
 * Steers particles by rewriting their velocities and leaves position and age alone. Each
 * constructor reads its settings from the XML element, and each apply template then walks the
 * records of one particle kind. Force adds a push to every record; the others skip free records
 * and those outside the shape, then move the velocity part of the way to a target. Attract, Repel
 * and Arrow share one blend for that, while Speed blends squared lengths. Force and Arrow also
 * override refresh, which keeps the owner's angle and the direction in agreement.
 */
#include "particles/steering_modifiers.h"

#include "core/vector2.h"
#include "core/xml_element.h"
#include "particles/every_kind_modifier_definitions.h"
#include "particles/particle_modifier_registry.h"
#include "scene/sprites/sprite.h"

#include <cmath>

namespace kesto {
namespace particleModifiers {
namespace {

// k x velocity + (1 - k) x target.
void blendTowardTarget(KestoPoint& velocity, Vector2 target, float k)
{
    // The smaller k is, the faster the turn: with k 0.75 a velocity of 100 and a target of 20 give
    // 75 + 5 = 80. At k 1 nothing changes, at k 0 the target is taken at once.
    velocity.x = velocity.x * k + target.x * (1.0f - k);
    velocity.y = velocity.y * k + target.y * (1.0f - k);
}

} // namespace

Force::Force(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("acceleration", acceleration, 0.0f);
}

template <class Record>
void Force::apply(std::vector<Record>& records, float seconds, float) const
{
    KestoPoint push = direction();
    // The push is the same for every record, so it is worked out once. With acceleration 50 and
    // 0.02 seconds, a direction of length 1 adds 1 to the speed along it per update.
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
    // The angle flows one way or the other: with a control sprite named, the owner is turned to
    // match; without one, the modifier copies the owner's angle. With neither, the angle stays as
    // it was.
    if (!controlName.empty()) {
        turnOwnerToDirection();
    } else if (owner) {
        angle = owner->angle;
    }
}

Speed::Speed(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("speed", targetSpeed, 0.0f);
    // The default of -1 means no power is applied; apply treats 0 the same way.
    element.readFloat("intensity", intensity, -1.0f);
}

template <class Record>
void Speed::apply(std::vector<Record>& records, float, float stepFactor) const
{
    // For a step factor below 1, an intensity above 1 speeds up the change: 0.5 with intensity 2
    // becomes 0.25, so three quarters of the gap closes instead of half.
    const float k = intensity > 0.0f ? std::pow(stepFactor, intensity) : stepFactor;
    const float target = targetSpeed * targetSpeed;
    // A band on the squared speed, so the target is never chased forever.
    const float tolerance = targetSpeed * 0.05f;
    for (Record& record : records) {
        if (record.age == 0 || !isInside(record.position.x, record.position.y))
            continue;
        Vector2 velocity = Vector2::of(record.velocity);
        // Compared and blended as squares, which saves a root. Speed 10 with target 20 and k 0.5
        // gives 50 + 200 = 250, a new speed of about 15.8 rather than 15.
        const float current = velocity.lengthSquared();
        if (current >= target - tolerance && current <= target + tolerance)
            continue;
        // A particle at rest has no direction to keep and stays at rest.
        velocity.setLengthSquared(current * k + (1.0f - k) * target);
        record.velocity = velocity.point();
    }
}

Attract::Attract(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                 const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("intensity", intensity, 1.0f);
}

template <class Record>
void Attract::apply(std::vector<Record>& records, float, float stepFactor) const
{
    if (!owner)
        return;
    // The owner's own location: a control sprite sizes and turns the shape
    // but does not move the point particles are drawn to.
    const KestoPoint centre = owner->location;
    for (Record& record : records) {
        if (record.age == 0 || !isInside(record.position.x, record.position.y))
            continue;
        // The offset itself serves as the velocity to reach: 30 units left of the centre with
        // intensity 2 means 60 to the right. It shrinks to zero at the centre, so particles slow
        // down as they arrive. A negative intensity points it outward.
        Vector2 target{intensity * (centre.x - record.position.x), intensity * (centre.y - record.position.y)};
        blendTowardTarget(record.velocity, target, stepFactor);
    }
}

Repel::Repel(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("intensity", intensity, 1.0f);
}

template <class Record>
void Repel::apply(std::vector<Record>& records, float, float stepFactor) const
{
    if (!owner)
        return;
    const KestoPoint centre = owner->location;
    // Too near the centre the way out has no reliable direction.
    const float nearest = radius * 0.01f;
    // The sign is dropped here because a squared length can't carry it; the flip below puts it
    // back.
    const float strength = std::fabs(intensity);
    for (Record& record : records) {
        if (record.age == 0 || !isInside(record.position.x, record.position.y))
            continue;
        Vector2 away{record.position.x - centre.x, record.position.y - centre.y};
        // The limit is held against the squared distance: radius 100 gives 1, so particles up to 1
        // unit from the centre are left alone. Written as a negated test, it also skips a NaN
        // distance.
        if (!(away.lengthSquared() > nearest))
            continue;
        // Intensity scales the squared speed, so 4 doubles the speed: 10 becomes the root of 400,
        // or 20. The floor of 0.1 gets a resting particle moving at about 0.32.
        away.setLengthSquared(std::fmax(Vector2::of(record.velocity).lengthSquared() * strength, 0.1f));
        if (intensity < 0.0f)
            away = Vector2{-away.x, -away.y};
        blendTowardTarget(record.velocity, away, stepFactor);
    }
}

Arrow::Arrow(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
}

template <class Record>
void Arrow::apply(std::vector<Record>& records, float, float stepFactor) const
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
    // Unlike Force, this doesn't look at the control name first: the owner is turned on each
    // refresh.
    turnOwnerToDirection();
}

} // namespace particleModifiers

// The per-kind operations of these modifiers are compiled here, with apply.
template class EveryKindModifier<particleModifiers::Force>;
template class EveryKindModifier<particleModifiers::Speed>;
template class EveryKindModifier<particleModifiers::Attract>;
template class EveryKindModifier<particleModifiers::Repel>;
// A modifier added to this file needs its own line here too, because the body of its apply
// template is visible only in this file.
template class EveryKindModifier<particleModifiers::Arrow>;

// Nothing here registers itself: a caller has to run this function and the four below before the
// names can be found.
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
