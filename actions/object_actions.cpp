/*
 * Applies one change at once to the objects an element names: visibility, reaction to pointers, or
 * an action set. Each run lets chooseTarget decide what is meant, then calls the layer or goes
 * through the sprites. SetActionSet leaves that path as soon as one of its flags asks for pointers
 * instead. The registrations map opposite names, such as show and hide, to one class with a
 * different bool.
 */
#include "actions/object_actions.h"

#include "actions/action_target.h"
#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"
#include "script/context.h"

namespace kesto {
namespace actions {

ShowHide::ShowHide(const XmlElement* element, bool show)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set")),
      layer(element->readText("layer")), show(show)
{
}

int ShowHide::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, &layer, &spriteSet, sprite);
    if (target.kind == TargetKind::Layer) {
        // A layer that was asked for but not found ends the action as well; it does not fall back
        // to the sprites.
        if (target.layer)
            target.layer->setShown(show);
        return kActionDone;
    }
    forEachTargetSprite(target, true, [this](Sprite* member, SpriteContainer*) { member->setVisible(show); });
    return kActionDone;
}

EnableDisable::EnableDisable(const XmlElement* element, bool enable)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set")),
      layer(element->readText("layer")), enable(enable)
{
}

int EnableDisable::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, &layer, &spriteSet, sprite);
    if (target.kind == TargetKind::Layer) {
        if (target.layer)
            target.layer->setNamedSpritesEnabled(enable);
        return kActionDone;
    }
    forEachTargetSprite(target, true, [this](Sprite* member, SpriteContainer*) { member->setEnabled(enable); });
    return kActionDone;
}

SetActionSet::SetActionSet(const XmlElement* element)
    : global(getBoolAttribute(element, "global", false)), pointer(getBoolAttribute(element, "pointer", false)),
      all(getBoolAttribute(element, "all", false)), makeDefault(getBoolAttribute(element, "default", false)),
      layer(element->readText("layer")), sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")), actionSet(element->readText("action_set"), false)
{
}

int SetActionSet::run(Context* context, void**)
{
    SharedPtr<ActionSet> set;
    // Resolved once per run, so all sprites or pointers reached get the same set. Left null, it is
    // still handed on below and not treated as a reason to stop.
    if (!actionSet.isEmpty())
        set = actionSet.resolve(*context);
    // One flag is enough to leave the objects alone: with "pointer" written and no pointer in the
    // context, nothing changes, even if a layer is named too.
    if (!global && !all && !makeDefault && !pointer) {
        ActionTarget target = chooseTarget(*context, &layer, &spriteSet, sprite);
        if (target.kind == TargetKind::Layer) {
            if (target.layer)
                target.layer->setActionSet(set);
            return kActionDone;
        }
        forEachTargetSprite(target, true, [&set](Sprite* member, SpriteContainer*) { member->setActionSet(set); });
        return kActionDone;
    }
    // Each flag reaches its own pointers; none of the objects is used.
    if (global)
        setGlobalPointerActionSet(set);
    // The flags are separate tests, not a chain, so "all" and "default" together cover both the
    // pointers that exist now and those made later.
    if (all)
        setActionSetAllPointers(set);
    if (makeDefault)
        newPointerActionSet() = set;
    if (pointer && context->pointer)
        context->pointer->setActionSet(set);
    return kActionDone;
}

} // namespace actions

void registerObjectActions()
{
    using namespace actions;
    // These four need a lambda because their constructors take a bool besides the element;
    // SetActionSet takes the element alone.
    registerAction("show", [](const XmlElement* element) -> Action* { return new ShowHide(element, true); });
    registerAction("hide", [](const XmlElement* element) -> Action* { return new ShowHide(element, false); });
    registerAction("enable", [](const XmlElement* element) -> Action* { return new EnableDisable(element, true); });
    registerAction("disable", [](const XmlElement* element) -> Action* { return new EnableDisable(element, false); });
    registerAction("set_action_set", createFromElement<SetActionSet>);
}

} // namespace kesto
