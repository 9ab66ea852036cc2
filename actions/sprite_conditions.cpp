/*
 * Tests the state of layers, sprites and sprite sets for conditional actions. Each evaluate
 * resolves its names anew against the context, then answers through outcomeOf, or returns
 * Unresolved when a needed object is missing, in which case SceneCondition runs neither branch.
 * Where a condition accepts several kinds of target, chooseTarget picks one and the kind decides
 * which member of the target may be read. Sets are judged by everyMember or anyMember, which
 * differ on empty sets.
 */
#include "actions/sprite_conditions.h"

#include "actions/action_target.h"
#include "core/angles.h"
#include "core/bool_attribute.h"
#include "core/matches_wildcard.h"
#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_registry.h"
#include "script/context.h"

#include <algorithm>
#include <cmath>

namespace kesto::actions {
namespace {

// The bound is strict: with a range of 3 degrees a difference of 2 passes and one of exactly 3
// fails. A range of 0 is never met, even by equal angles.
bool withinAngleRange(float angle, float reference, float range)
{
    return range > std::fabs(angleDifference(angle, reference));
}

// Entries without a sprite are passed over, so a set with no sprites left counts as true.
template <class Test>
bool everyMember(const SpriteSet& set, Test test)
{
    return std::all_of(set.entries.begin(), set.entries.end(),
                       [&](const SpriteSet::Entry& entry) { return !entry.sprite || test(*entry.sprite); });
}

// Entries without a sprite cannot satisfy the test, so a set with no sprites left counts as false.
template <class Test>
bool anyMember(const SpriteSet& set, Test test)
{
    return std::any_of(set.entries.begin(), set.entries.end(),
                       [&](const SpriteSet::Entry& entry) { return entry.sprite && test(*entry.sprite); });
}

} // namespace

IfLayerCached::IfLayerCached(const XmlElement* element)
    : SceneCondition(element), layer(element->readText("layer"))
{
}

// A layer that is not cached is a plain false, never Unresolved, so the false branch can run for
// it.
TestOutcome IfLayerCached::evaluate(Context* context)
{
    return outcomeOf(LayerStack::isCached(layer.evaluate(*context)));
}

IfSameAngle::IfSameAngle(const XmlElement* element)
    : SceneCondition(element), spriteSet(element->readText("sprite_set"))
{
    element->readDegrees("range", range, 3.0f);
}

// Members are compared with the first entry, not with one another: with range 3 degrees, members
// at 0, 2 and -2 hold although the last two are 4 apart. Without a sprite in the first entry there
// is no reference and the test is Unresolved, even if later entries have one.
TestOutcome IfSameAngle::evaluate(Context* context)
{
    SpriteSet* set = spriteSet.resolve(*context);
    Sprite* first = set ? set->entry(0) : nullptr;
    if (!first)
        return TestOutcome::Unresolved;
    float reference = first->angle;
    return outcomeOf(everyMember(*set, [&](const Sprite& member) {
        return withinAngleRange(member.angle, reference, range);
    }));
}

TestOutcome IfHasLockedLayer::evaluate(Context*)
{
    // Whatever occupies the topmost slot counts, whichever action put it there.
    return outcomeOf(LayerStack::state().topmostLayer != nullptr);
}

IfVisible::IfVisible(const XmlElement* element)
    : SceneCondition(element), layer(element->readText("layer")), sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")), all(getBoolAttribute(element, "all", false))
{
}

TestOutcome IfVisible::evaluate(Context* context)
{
    // The resolved check must come before the switch, whose cases dereference the target's
    // pointers unchecked.
    ActionTarget target = chooseTarget(*context, &layer, &spriteSet, sprite);
    if (!target.resolved())
        return TestOutcome::Unresolved;
    switch (target.kind) {
    case TargetKind::Layer:
        return outcomeOf(target.layer->shown);
    case TargetKind::SpriteSet: {
        auto visible = [](const Sprite& member) { return member.visible; };
        // "all" matters for sets alone. For a set with no sprites left the answer is true with
        // "all" and false without it.
        return outcomeOf(all ? everyMember(*target.set, visible) : anyMember(*target.set, visible));
    }
    case TargetKind::Sprite:
        break;
    }
    // This is the sprite's own flag; whether its container is shown is not considered.
    return outcomeOf(target.sprite->visible);
}

IfSpriteOver::IfSpriteOver(const XmlElement* element)
    : SceneCondition(element), sprite(element->readText("sprite")), target(element->readText("target"))
{
}

TestOutcome IfSpriteOver::evaluate(Context* context)
{
    SpriteContainer* spriteContainer = nullptr;
    SpriteContainer* targetContainer = nullptr;
    Sprite* moved = sprite.resolve(*context, &spriteContainer);
    Sprite* under = target.resolve(*context, &targetContainer);
    // Both containers are needed as well as both sprites, since the point is converted from one to
    // the other.
    if (!moved || !under || !spriteContainer || !targetContainer)
        return TestOutcome::Unresolved;
    // One point stands for the moved sprite, its location: sprites whose areas overlap do not
    // count as over while that point misses the target. The target decides the hit by its own
    // click mode.
    KestoPoint point = convertPoint(spriteContainer, moved->location, targetContainer);
    const float world[2] = {point.x, point.y};
    return outcomeOf(under->hitTestWorld(world, under->clickMode));
}

IfSpriteAngle::IfSpriteAngle(const XmlElement* element)
    : SceneCondition(element), sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set"))
{
    element->readDegrees("angle", angle, 0.0f);
    element->readDegrees("range", range, 3.0f);
}

// For a set every member must be turned to the angle within the range, while a single sprite
// answers for itself.
TestOutcome IfSpriteAngle::evaluate(Context* context)
{
    ActionTarget target = chooseTarget(*context, nullptr, &spriteSet, sprite);
    if (!target.resolved())
        return TestOutcome::Unresolved;
    auto turned = [this](const Sprite& member) { return withinAngleRange(member.angle, angle, range); };
    if (target.kind == TargetKind::SpriteSet)
        return outcomeOf(everyMember(*target.set, turned));
    return outcomeOf(turned(*target.sprite));
}

IfPointerOver::IfPointerOver(const XmlElement* element) : SceneCondition(element), sprite(element->readText("sprite"))
{
}

TestOutcome IfPointerOver::evaluate(Context* context)
{
    Sprite* hovered = sprite.resolve(*context);
    if (!hovered)
        return TestOutcome::Unresolved;
    // A count rather than a flag: the sprite stays hovered until the count is back to 0.
    return outcomeOf(hovered->hoverCount > 0);
}

IfNameMatches::IfNameMatches(const XmlElement* element)
    : SceneCondition(element), layer(element->readText("layer")), sprite(element->readText("sprite")),
      pattern(element->readText("pattern"))
{
}

TestOutcome IfNameMatches::evaluate(Context* context)
{
    // No set is offered to chooseTarget, so the name below comes from a layer or else from a
    // sprite.
    ActionTarget target = chooseTarget(*context, &layer, nullptr, sprite);
    if (!target.resolved())
        return TestOutcome::Unresolved;
    const std::string& name = target.kind == TargetKind::Layer ? target.layer->name : target.sprite->name;
    // The pattern is used as read from the element; unlike the layer and sprite names, it is not
    // evaluated against the context.
    return outcomeOf(matchesWildcard(pattern, name));
}

IfEnabled::IfEnabled(const XmlElement* element)
    : SceneCondition(element), layer(element->readText("layer")), sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set"))
{
}

TestOutcome IfEnabled::evaluate(Context* context)
{
    ActionTarget target = chooseTarget(*context, &layer, &spriteSet, sprite);
    if (!target.resolved())
        return TestOutcome::Unresolved;
    // The three kinds answer differently: a layer holds if it has an enabled sprite, a set if at
    // least one member is enabled, a sprite by its own flag. There is no "all" here as in
    // IfVisible.
    switch (target.kind) {
    case TargetKind::Layer:
        return outcomeOf(target.layer->hasEnabledSprite());
    case TargetKind::SpriteSet:
        return outcomeOf(anyMember(*target.set, [](const Sprite& member) { return member.enabled; }));
    case TargetKind::Sprite:
        break;
    }
    return outcomeOf(target.sprite->enabled);
}

} // namespace kesto::actions

namespace kesto {

// The strings are the names documents use, so changing one breaks the documents that contain it.
// The template supplies the factory that builds each class from its element.
void registerSpriteConditions()
{
    using namespace actions;
    registerAction("if_layer_cached", createFromElement<IfLayerCached>);
    registerAction("if_same_angle", createFromElement<IfSameAngle>);
    registerAction("if_has_locked_layer", createFromElement<IfHasLockedLayer>);
    registerAction("if_visible", createFromElement<IfVisible>);
    registerAction("if_sprite_over", createFromElement<IfSpriteOver>);
    registerAction("if_sprite_angle", createFromElement<IfSpriteAngle>);
    registerAction("if_pointer_over", createFromElement<IfPointerOver>);
    registerAction("if_name_matches", createFromElement<IfNameMatches>);
    registerAction("if_enabled", createFromElement<IfEnabled>);
}

} // namespace kesto
