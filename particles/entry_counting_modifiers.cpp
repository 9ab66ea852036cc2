/*
 * Counts particles that newly meet a modifier's condition and answers with script action lists.
 * The constructors read flags, lists and thresholds from the element. Each apply walks one
 * emitter's records, treats a record absent from the previous update's set as an entry, and queues
 * the entry list; passThresholds then queues the lists of the counts reached, and runQueued comes
 * last. Lists are queued because running one in mid-walk could destroy the records being walked.
 * Trigger can invert its shape test, while Container adds speed and hit tests and writes its
 * entries to an owner attribute.
 */
#include "particles/entry_counting_modifiers.h"

#include "core/xml_element.h"
#include "particles/every_kind_modifier_definitions.h"
#include "particles/particle_modifier_registry.h"
#include "scene/script/action_list_ref.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"

#include <cmath>

namespace kesto {
namespace particleModifiers {
namespace {

// An empty text names no list; one that does not resolve gives none.
SharedPtr<ActionList> resolveModifierList(const XmlElement& element, const Context& context)
{
    return ActionListRef(element.readText("actions"), true).resolveUnlessEmpty(context);
}

} // namespace

EntryCountingModifier::EntryCountingModifier(SpriteContainer* createdIn, Sprite* ownerSprite,
                                             const std::string& control, const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    destroyOnEntry = readModifierFlag(element, "destroy");
    stopAfterFiring = readModifierFlag(element, "run_once");
    entryActions = resolveModifierList(element, context());
    // Every child adds a threshold, whatever its name; a later one of the
    // same value replaces the earlier.
    for (const XmlElement* child = element.firstChild; child; child = child->nextSibling) {
        std::uint32_t value = 1;
        child->readUnsigned("threshold", value, 1);
        ThresholdEntry entry;
        entry.actions = resolveModifierList(*child, context());
        entry.final = readModifierFlag(*child, "final");
        // The map keeps its keys ascending, which lets passThresholds look at the first one alone
        // and stop at the first that is too high.
        thresholds[value] = entry;
    }
}

void EntryCountingModifier::passThresholds()
{
    // Nothing reached: spare the copy.
    if (thresholds.empty() || thresholds.begin()->first > count)
        return;
    // The walk needs a copy because erasing from the walked map would invalidate its iterator.
    // With thresholds 1, 5 and 10, all with actions, and a count of 6, the lists of 1 and 5 are
    // queued and both are erased, and the loop breaks at 10.
    const std::map<unsigned, ThresholdEntry> reached = thresholds;
    for (const auto& [value, entry] : reached) {
        if (value > count)
            break;
        fired = true;
        // Without actions a threshold only marks the modifier fired and stays.
        if (entry.actions.isEmpty())
            continue;
        queueRun(entry.actions);
        // Higher thresholds are skipped even if reached. With fired already set, stopped() is now
        // true and the next apply returns at once, but the list just queued still runs.
        if (entry.final) {
            stopAfterFiring = true;
            return;
        }
        if (entry.removeWhenReached)
            thresholds.erase(value);
    }
}

void EntryCountingModifier::runQueued()
{
    if (queuedRuns_.empty())
        return;
    // Nothing of this modifier may be touched once the first list has run.
    std::vector<SharedPtr<ActionList>> runs;
    // The swap moves the lists to a local that outlives the modifier and empties the queue first,
    // so an update set off by a list cannot run them again.
    runs.swap(queuedRuns_);
    const Context runIn = context();
    for (const SharedPtr<ActionList>& list : runs)
        runActionList(runIn, nullptr, nullptr, list, nullptr);
}

Trigger::Trigger(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                 const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
    inverted = readModifierFlag(element, "inverted");
    attributeName = element.readText("attribute");
}

template <class Record>
void Trigger::apply(std::vector<Record>& records, float, float)
{
    if (stopped())
        return;
    insideSets.swap();
    for (Record& record : records) {
        bool live = record.age != 0;
        bool inside = live && isInside(record.position.x, record.position.y);
        if (inverted)
            inside = !inside;
        // The live test is still needed after the inversion, which turns the false inside of a
        // dead record into true.
        if (!live || !inside)
            continue;
        if (!insideSets.wasPresent(&record)) {
            if (destroyOnEntry)
                record.age = 0;
            if (!entryActions.isEmpty()) {
                fired = true;
                queueRun(entryActions);
                // Returning here leaves this entry uncounted and the thresholds untested; since
                // fired is set, later updates end at stopped().
                if (stopAfterFiring) {
                    runQueued();
                    return;
                }
            }
            ++count;
        }
        insideSets.insert(&record);
    }
    passThresholds();
    runQueued();
}

Container::Container(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                     const XmlElement& element)
    : EveryKindModifier(createdIn, ownerSprite, control, element)
{
    attributeName = element.readText("attribute");
    const char* modifierText = element.findAttribute("attribute_mod");
    attributeModifier.parse(modifierText ? modifierText : "+1.0");
    useHitTest = readModifierFlag(element, "hit_test");
    runEvery = readModifierFlag(element, "run_every");
    element.readFloat("max_speed", maxSpeed, -1.0f);
    element.readFloat("min_speed", minSpeed, -1.0f);
}

template <class Record>
bool Container::accepts(const Record& record) const
{
    if (record.age == 0 || !isInside(record.position.x, record.position.y))
        return false;
    // This is the sum of the component sizes, not the length: a velocity of (3, -4) gives 7, so a
    // min_speed of 6 accepts it.
    float speed = std::fabs(record.velocity.x) + std::fabs(record.velocity.y);
    // The negated comparison also refuses a NaN speed, for which every ordering test is false.
    if (minSpeed >= 0.0f && !(speed >= minSpeed))
        return false;
    if (maxSpeed >= 0.0f && !(speed <= maxSpeed))
        return false;
    const float world[2] = {record.position.x, record.position.y};
    return !useHitTest || owner->hitTestWorld(world, owner->clickMode);
}

template <class Record>
void Container::apply(std::vector<Record>& records, float, float)
{
    if (stopped())
        return;
    unsigned entries = 0;
    insideSets.swap();
    for (Record& record : records) {
        // Speed is part of being inside, so a particle that stays in the shape but leaves the
        // speed range and returns to it counts as a new entry.
        if (!accepts(record))
            continue;
        if (!insideSets.wasPresent(&record)) {
            if (destroyOnEntry)
                record.age = 0;
            if (!entryActions.isEmpty() && !fired) {
                // Without run_every the first entry sets fired and the list is not queued again.
                // With it, fired stays false and each entry queues the list until a threshold sets
                // fired.
                fired = !runEvery;
                queueRun(entryActions);
                if (stopAfterFiring) {
                    runQueued();
                    return;
                }
            }
            ++entries;
        }
        insideSets.insert(&record);
    }
    count += entries;
    if (!attributeName.empty()) {
        // Also without entries: a set or multiplying operation then gives 0.
        ValueModifier perUpdate = attributeModifier;
        // Only the copy is scaled, or the factor would compound over updates: an operand of 1.0
        // with 3 entries becomes 3.0 here and starts from 1.0 again next time.
        perUpdate.operand *= static_cast<float>(entries);
        owner->setAttribute(attributeName, perUpdate.apply(owner->attribute(attributeName)));
    }
    passThresholds();
    runQueued();
}

} // namespace particleModifiers

// The per-kind operations of these modifiers are compiled here, with apply.
template class EveryKindModifier<particleModifiers::Trigger, particleModifiers::EntryCountingModifier>;
// The base must be named: the default, ParticleModifier, would select a different class from the
// one Container derives from.
template class EveryKindModifier<particleModifiers::Container, particleModifiers::EntryCountingModifier>;

void registerContainerModifier()
{
    registerParticleModifier("container",
                             [](SpriteContainer* container, Sprite* owner, const std::string& controlName,
                                const XmlElement& element) -> std::unique_ptr<ParticleModifier> {
                                 return std::make_unique<particleModifiers::Container>(container, owner,
                                                                                       controlName, element);
                             });
}

void registerTriggerModifier()
{
    registerParticleModifier("trigger",
                             [](SpriteContainer* container, Sprite* owner, const std::string& controlName,
                                const XmlElement& element) -> std::unique_ptr<ParticleModifier> {
                                 return std::make_unique<particleModifiers::Trigger>(container, owner,
                                                                                     controlName, element);
                             });
}

} // namespace kesto
