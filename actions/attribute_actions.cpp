/*
 * Writes, compares and watches the named attributes of sprites. Each action resolves its sprite
 * when it runs, and a sprite that is not found means no write, a false test or no listener.
 * SetAttribute works from the current value and clamps the result before storing it.
 * AttachAttributeListener only creates the listener, which then lives with the sprite and not with
 * the action.
 */
#include "actions/attribute_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"
#include "script/context.h"

namespace kesto {
namespace actions {

// Whether "max" was given is kept apart from its value, because the 0 that stands in for an absent
// one would otherwise hold every result at 0. An absent "min" does count as 0, so a result of -5
// is written as 0.
SetAttribute::SetAttribute(const XmlElement* element)
    : sprite(element->readText("sprite")), attribute(element->readText("attribute")), max(0.0f), min(0.0f),
      hasMax(element->findAttribute("max") != nullptr)
{
    value.parse(element->findAttribute("value"));
    element->readFloat("max", max, 0.0f);
    element->readFloat("min", min, 0.0f);
}

int SetAttribute::run(Context* context, void**)
{
    Sprite* target = sprite.resolve(*context);
    if (!target)
        return kActionDone;
    std::string attributeName = attribute.evaluate(*context);
    float written = value.apply(target->attribute(attributeName));
    // Comparisons that fail (NaN) clamp as well.
    if (!(written > min))
        written = min;
    // The upper limit comes second and so wins when the two conflict: with min 5 and max 3, a
    // result of 4 is first raised to 5 and then lowered to 3.
    if (hasMax && !(written < max))
        written = max;
    target->setAttribute(attributeName, written);
    return kActionDone;
}

IfHasAttribute::IfHasAttribute(const XmlElement* element)
    : ConditionalAction(element), sprite(element->readText("sprite")), attribute(element->readText("attribute")),
      value(1.0f), exact(getBoolAttribute(element, "exact", false))
{
    element->readFloat("value", value, 1.0f);
}

bool IfHasAttribute::test(Context* context)
{
    std::string attributeName = attribute.evaluate(*context);
    Sprite* target = sprite.resolve(*context);
    if (!target)
        return false;
    float current = target->attribute(attributeName);
    // With "value" 1 and an attribute of 3 the plain test passes and the exact one fails. The
    // exact test compares floats without any tolerance.
    return exact ? current == value : current >= value;
}

AttachAttributeListener::AttachAttributeListener(const XmlElement* element)
    : name(element->readText("name")), sprite(element->readText("sprite")),
      attribute(element->readText("attribute")), actions(element->readText("actions"), false),
      persist(getBoolAttribute(element, "persist", true))
{
}

int AttachAttributeListener::run(Context* context, void**)
{
    Sprite* watched = sprite.resolve(*context);
    std::string attributeName = attribute.evaluate(*context);
    std::string recordName = name.evaluate(*context);
    const SharedPtr<ActionList>& list = actions.resolveUnlessEmpty(*context);
    // The pointer is not kept because the constructor hangs the listener on the sprite through a
    // record, and detaching that record deletes it. Without a sprite or a list nothing is made.
    if (watched && list)
        new Listener(watched, std::move(attributeName), list, persist, std::move(recordName));
    return kActionDone;
}

} // namespace actions

void registerAttributeActions()
{
    using namespace actions;
    registerAction("set_attribute", createFromElement<SetAttribute>);
    registerAction("if_has_attribute", createFromElement<IfHasAttribute>);
    registerAction("attach_attribute_listener", createFromElement<AttachAttributeListener>);
}

} // namespace kesto
