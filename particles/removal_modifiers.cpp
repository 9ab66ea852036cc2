/*
 * Provides three particle modifiers, created by element name through the registry: two remove
 * particles, by region or by velocity, and one swaps the picture they show. Each reads its
 * settings once in its constructor and then works through the record vectors handed to it on
 * update. Removal only sets a record's age to 0; the vectors keep their size here.
 */
#include "particles/removal_modifiers.h"

#include "core/xml_element.h"
#include "particles/every_kind_modifier_definitions.h"
#include "particles/particle_modifier_registry.h"
#include "scene/script/object_ref.h"

namespace kesto {
namespace particleModifiers {

Collector::Collector(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                     const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
}

// One body serves every record kind, as it needs only an age and a position. The two float
// arguments play no part.
template <class Record>
void Collector::apply(std::vector<Record>& records, float, float) const
{
    // Age 0 already marks a removed record, so the region test is skipped for it.
    for (Record& record : records)
        if (record.age != 0 && isInside(record.position.x, record.position.y))
            record.age = 0;
}

CollectIf::CollectIf(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                     const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
    // The returned flags, not the values, switch the bounds on, so a bound of 0 can still take
    // effect.
    useMinVelocity = element.readFloat("min_velocity", minVelocity, 0.0f);
    useMaxVelocity = element.readFloat("max_velocity", maxVelocity, 0.0f);
}

template <class Record>
void CollectIf::apply(std::vector<Record>& records, float, float) const
{
    if (!useMinVelocity && !useMaxVelocity)
        return;
    for (Record& record : records) {
        // Screen y grows downward: the bounds hold the rising speed.
        const float across = record.velocity.x;
        const float rising = -record.velocity.y;
        // Each signed component is tested by itself, not the overall speed, and a value equal to a
        // bound passes. With a minimum of 10, velocity (50, -20) rises at 20 and stays, while (50,
        // 5) rises at -5 and is removed.
        if ((useMinVelocity && (across < minVelocity || rising < minVelocity)) ||
            (useMaxVelocity && (across > maxVelocity || rising > maxVelocity)))
            record.age = 0;
    }
}

// Built on the plain modifier base because only two of the four record kinds need work, so the
// operations are written out per kind.
TransitionDisplay::TransitionDisplay(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                                     const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    element.readMilliseconds("duration", duration, 0);
    // The name is resolved once, here; each update then asks the reference for its sprite and does
    // nothing when it gets null.
    targetSprite = ObjectRef(element.readText("sprite")).resolve(context());
}

template <class Record>
void TransitionDisplay::switchDisplays(std::vector<Record>& records) const
{
    Sprite* target = targetSprite.get();
    if (!target)
        return;
    // A started transition keeps its duration to the end of the particle's
    // life, so each particle switches once; emission clears it.
    for (Record& record : records) {
        if (record.transitionDuration != 0)
            continue;
        // The old display must be saved before it is overwritten, or the transition would have no
        // picture to start from.
        record.previousDisplay = record.display;
        record.display = target;
        record.transitionDuration = duration;
    }
}

// Kinds 0 and 1 carry no display sprite of their own.
void TransitionDisplay::updateParticlesKind0(std::vector<EmitterParticle0>&, float, float) {}

void TransitionDisplay::updateParticlesKind1(std::vector<EmitterParticle1>&, float, float) {}

void TransitionDisplay::updateParticlesKind2(std::vector<EmitterParticle2>& records, float, float)
{
    switchDisplays(records);
}

void TransitionDisplay::updateParticlesKind3(std::vector<EmitterParticle3>& records, float, float)
{
    switchDisplays(records);
}

} // namespace particleModifiers

// The per-kind operations of these modifiers are compiled here, with apply.
template class EveryKindModifier<particleModifiers::Collector>;
template class EveryKindModifier<particleModifiers::CollectIf>;

// Hands over a creating function, so no modifier is built at registration.
void registerCollectIfModifier()
{
    registerParticleModifier("collect_if", createModifier<particleModifiers::CollectIf>);
}

void registerCollectorModifier()
{
    registerParticleModifier("collector", createModifier<particleModifiers::Collector>);
}

void registerTransitionDisplayModifier()
{
    registerParticleModifier("transition_display", createModifier<particleModifiers::TransitionDisplay>);
}

} // namespace kesto
