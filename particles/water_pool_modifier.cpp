/*
 * Keeps a fill level that particles raise and time lowers. Updates for kinds 0 to 2 go through
 * fill, which frees the records that hit the owner and raises the level; kind 3 is only pushed
 * about and leaves the level alone. Refresh then drains the level by elapsed clock time, shows it
 * as the alpha of the fade set and writes it to the owner's attribute. The two sides meet in the
 * level and in the time of the last swallowed particle, which holds back draining.
 */
#include "particles/water_pool_modifier.h"

#include "core/clock.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "particles/particle_modifier_registry.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "script/scene_events.h"

#include <algorithm>

namespace kesto {
namespace particleModifiers {
namespace {

// Fill and refresh both take their time from here, so their stamps can be subtracted from each
// other.
std::uint32_t poolClockNow()
{
    return Clock::get("")->now();
}

} // namespace

WaterPool::WaterPool(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                     const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("fill_speed", fillSpeed, 1.0f);
    element.readFloat("buoyancy", buoyancy, 1.0f);
    element.readFloat("drain_speed", drainSpeed, 0.0f);
    element.readMilliseconds("drain_delay", drainDelay, 500);
    attributeName = element.readText("attribute");
    advancedFill = readModifierFlag(element, "advanced_fill");
    SpriteSetRef fadeSetRef(element.readText("fade_set"));
    if (!fadeSetRef.isEmpty())
        fadeSet = fadeSetRef.resolve(context());
    // The set is held by plain pointer, so the pool has to hear of its destruction to drop it.
    Event<EventDestroyingSpriteSetArgListType>::connect(this, &WaterPool::onDestroyingSpriteSet, fadeSetListener);
}

WaterPool::~WaterPool()
{
    // Without this the event would go on calling a destroyed pool. An id of 0 means no connection
    // was made.
    if (fadeSetListener != 0)
        Event<EventDestroyingSpriteSetArgListType>::disconnect(fadeSetListener);
}

void WaterPool::onDestroyingSpriteSet(const EventDestroyingSpriteSetArgListType& args)
{
    // Only the fading ends here; the pool still fills, drains and publishes its level.
    if (args.set == fadeSet)
        fadeSet = nullptr;
}

// A steady stream fills at 0.1 x fillSpeed per second whatever its density,
// and goes on filling until drainDelay after the last particle; advanced
// filling follows the number swallowed instead.
template <class Record>
void WaterPool::fill(std::vector<Record>& records, float seconds)
{
    std::uint32_t now = poolClockNow();
    unsigned swallowed = 0;
    for (Record& record : records) {
        const float world[2] = {record.position.x, record.position.y};
        if (record.age == 0 || !owner->hitTestWorld(world, owner->clickMode))
            continue;
        // Age 0 marks the record free, so it isn't counted again on a later pass until it is
        // reused.
        record.age = 0;
        lastFillTime = now;
        ++swallowed;
    }
    // With fill speed 1 the steady way adds 0.1 per second, ten seconds from empty to full. The
    // advanced way adds 0.03 per second for each particle swallowed in this pass, so it overtakes
    // at four particles and adds nothing when none hit.
    if (advancedFill)
        level += seconds * (fillSpeed * static_cast<float>(swallowed)) * 0.03f;
    else if (swallowed > 0 || now - lastFillTime < drainDelay)
        level += seconds * (fillSpeed * 0.1f);
    // Written so that a level gone NaN (a wild fill speed) comes back as 0.
    level = level > 0.0f ? std::min(level, 1.0f) : 0.0f;
}

void WaterPool::updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float)
{
    fill(records, seconds);
}

void WaterPool::updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float)
{
    fill(records, seconds);
}

void WaterPool::updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float)
{
    fill(records, seconds);
}

// Physics particles inside the owner's bounds are pushed up (screen y grows
// downward), damped near the top and held to +-80 of speed.
void WaterPool::updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float)
{
    IntRect bounds;
    owner->getBounds(bounds);
    float topLeft[2] = {static_cast<float>(bounds.left), static_cast<float>(bounds.top)};
    float bottomRight[2] = {static_cast<float>(bounds.right), static_cast<float>(bounds.bottom)};
    // Converted in place, since the particle positions compared below are in world coordinates.
    owner->localToWorld(topLeft);
    owner->localToWorld(bottomRight);
    for (EmitterParticle3& record : records) {
        KestoPoint p = record.position;
        if (p.x < topLeft[0] || p.x > bottomRight[0] || p.y < topLeft[1] || p.y > bottomRight[1])
            continue;
        KestoPoint& v = record.velocity;
        // Buoyancy 1 over 0.02 seconds takes 20 off v.y, which is upward. Age isn't tested, so
        // free records within the bounds change as well.
        v.y -= buoyancy * 1000.0f * seconds;
        // Applied per update and not scaled by seconds, so the damping grows with the update rate.
        if (p.y - topLeft[1] < 5.0f)
            v.y *= 0.85f;
        if (v.y < -80.0f)
            v.y = -80.0f;
        // Sideways speed is eased down rather than cut: 100 drops by 3 an update and is under 80
        // after seven. Falling speed has no limit here.
        if (v.x > 80.0f)
            v.x -= 3.0f;
        else if (v.x < -80.0f)
            v.x += 3.0f;
    }
}

void WaterPool::refresh()
{
    std::uint32_t now = poolClockNow();
    // The first refresh has no earlier time to measure from, so it only publishes the level and
    // stores the time.
    if (lastRefreshTime != 0) {
        bool drains = drainSpeed < -0.001f || drainSpeed > 0.001f;
        // Drain speed 1 lowers the level by 0.1 per second, so a 20 ms gap takes 0.002. The
        // unsigned subtraction stays right when the clock wraps.
        if (drains && now - lastFillTime >= drainDelay && now != lastRefreshTime)
            level -= drainSpeed * static_cast<float>(now - lastRefreshTime) * 0.001f * 0.1f;
        if (level <= 0.0f)
            level = 0.0f;
        if (fadeSet) {
            // A negative drain may carry the level past 1 until the next fill.
            float shown = level > 0.0f ? std::min(level, 1.0f) : 0.0f;
            // Truncated, so level 0.5 gives 127. It replaces the top byte of each member's color
            // and the lower 24 bits stay; the walk ends at the first null entry.
            auto alpha = static_cast<std::uint32_t>(shown * 255.0f);
            for (std::size_t index = 0; Sprite* member = fadeSet->entry(index); ++index)
                member->color = (member->color & 0x00FFFFFFu) | (alpha << 24);
        }
    }
    if (!attributeName.empty())
        owner->setAttribute(attributeName, level);
    lastRefreshTime = now;
}

} // namespace particleModifiers

void registerWaterPoolModifier()
{
    registerParticleModifier("water_pool",
                             [](SpriteContainer* container, Sprite* owner, const std::string& controlName,
                                const XmlElement& element) -> std::unique_ptr<ParticleModifier> {
                                 // The return type is spelled out above so that the pool's pointer
                                 // converts to the base type the registry works with.
                                 return std::make_unique<particleModifiers::WaterPool>(container, owner,
                                                                                       controlName, element);
                             });
}

} // namespace kesto
