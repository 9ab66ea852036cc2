#pragma once

#include "core/shared_ptr.h"
#include "particles/every_kind_modifier.h"
#include "particles/particle_modifier.h"
#include "scene/sprites/double_buffered_set.h"
#include "script/action_list.h"
#include "script/value_modifier.h"

#include <map>
#include <string>
#include <vector>

namespace kesto {

namespace particleModifiers {

// What the modifiers that count particles entering their shape share: the
// records inside at this and the previous update (by record address, one
// pair for every bound emitter), the running count, the entry list and the
// thresholds of the count, each with its list, from the element's children.
class EntryCountingModifier : public ParticleModifier {
public:
    struct ThresholdEntry {
        SharedPtr<ActionList> actions;
        // Every threshold with actions fires once.
        bool removeWhenReached = true;
        // Reached with actions, it stops the modifier.
        bool final = false;
    };

    EntryCountingModifier(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                          const XmlElement& element);

    DoubleBufferedSet insideSets;
    // Never reset.
    unsigned count = 0;
    bool destroyOnEntry = false;
    // Once fired, the modifier does nothing more.
    bool stopAfterFiring = false;
    bool fired = false;
    SharedPtr<ActionList> entryActions;
    std::map<unsigned, ThresholdEntry> thresholds;

protected:
    bool stopped() const { return fired && stopAfterFiring; }
    // Notes a list to run once the update's walk is over.
    void queueRun(const SharedPtr<ActionList>& list) { queuedRuns_.push_back(list); }
    // Fires every threshold the count has reached, in ascending order.
    void passThresholds();
    // Runs the noted lists. The lists may destroy the owner and with it this
    // modifier, or the emitter and its records, so this is the last thing an
    // update does.
    void runQueued();

private:
    std::vector<SharedPtr<ActionList>> queuedRuns_;
};

// "trigger": counts the live particles entering its shape, or with
// "inverted" leaving it. Its "attribute" is read and not used.
class Trigger : public EveryKindModifier<Trigger, EntryCountingModifier> {
public:
    Trigger(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor);

    bool inverted = false;
    std::string attributeName;
};

// "container": counts the particles entering its shape within a speed range
// (and the owner's hit test, when asked) and accumulates the entries of each
// update into an owner attribute.
class Container : public EveryKindModifier<Container, EntryCountingModifier> {
public:
    Container(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
              const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor);

    // Empty for none.
    std::string attributeName;
    // Applied with its operand times the entries of an update.
    ValueModifier attributeModifier;
    bool useHitTest = false;
    // Runs the entry list for every entry until something fires.
    bool runEvery = false;
    // Bounds of |vx| + |vy|, each off while negative.
    float maxSpeed = -1.0f;
    float minSpeed = -1.0f;

private:
    template <class Record>
    bool accepts(const Record& record) const;
};

} // namespace particleModifiers

// Registers "container" and "trigger".
void registerContainerModifier();
void registerTriggerModifier();

} // namespace kesto
