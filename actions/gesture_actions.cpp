/*
 * Feeds gestures to layers and sprites from script, starts a sprite's named listener, and switches
 * gesture suppression on pointers. ApplyGesture picks one kind of target, builds a handler context
 * for each receiver and passes the parsed gesture to its handleEvent. Handlers may run during that
 * call, so the walk over a sprite set has to allow for scripts changing things under it. Targets
 * are resolved on each run, and one that is not found is skipped.
 */
#include "actions/gesture_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/script/scene_object_refs.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_set_hold.h"
#include "script/action_registry.h"
#include "script/context.h"

#include <string>

namespace kesto::actions {

ApplyGesture::ApplyGesture(const XmlElement* element)
    : layer(element->readText("layer")), sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")), context(element->readText("context")),
      cursorMode(element->readText("cursor_mode"))
{
    parseGestureSpec(gesture, element->readText("gesture"));
    // Without these attributes the event carries a count of 1 and a duration of 0 milliseconds.
    element->readUnsigned("count", count, 1);
    element->readMilliseconds("duration", duration, 0);
}

int ApplyGesture::run(Context* runContext, void**)
{
    // The mode name is settled once, before any delivery, so all members of a set get the same one
    // even if a handler changes the cursor. With neither a written mode nor a pointer it stays
    // empty.
    std::string modeName;
    if (!cursorMode.isEmpty())
        modeName = cursorMode.evaluate(*runContext);
    else if (runContext->pointer)
        modeName = runContext->pointer->cursor.modeName();

    // A written layer settles the choice even when it does not resolve: the run ends here and does
    // not fall back to the set or the sprite. The sprite set below works the same way.
    if (!layer.isEmpty()) {
        if (SpriteContainer* target = layer.resolve(*runContext))
            deliverToLayer(target, modeName, *runContext);
        return kActionDone;
    }
    if (!spriteSet.isEmpty()) {
        // The set is held busy so that a handler run at once cannot change
        // its membership under the walk.
        SpriteSetHold hold(spriteSet.resolve(*runContext));
        SpriteContainer* container = nullptr;
        // The set is asked for again on each pass, so the walk ends if the hold no longer has one;
        // a set that did not resolve gives no passes. Otherwise the first null entry marks the
        // end.
        for (std::size_t i = 0; hold.set(); ++i) {
            Sprite* member = hold.set()->entry(i, &container);
            if (!member)
                break;
            deliverToSprite(member, container, modeName, *runContext);
        }
        return kActionDone;
    }
    SpriteContainer* container = nullptr;
    if (Sprite* target = sprite.resolve(*runContext, &container))
        deliverToSprite(target, container, modeName, *runContext);
    return kActionDone;
}

void ApplyGesture::deliverToLayer(SpriteContainer* target, const std::string& modeName,
                                  const Context& runContext) const
{
    // The layer's context has no sprite. The "context" reference is resolved from the layer, not
    // from the run, and changes only what the handler is about; the event still goes to the layer.
    Context handler = contextForObject(context, Context{target, nullptr, runContext.pointer});
    target->handleEvent(modeName, &gesture, handler, duration, count);
}

void ApplyGesture::deliverToSprite(Sprite* target, SpriteContainer* container, const std::string& modeName,
                                   const Context& runContext) const
{
    // The container is the one the sprite was found through, so "context" is looked up from the
    // sprite's own surroundings.
    Context handler = contextForObject(context, Context{container, target, runContext.pointer});
    target->handleEvent(modeName, &gesture, handler, duration, count);
}

ActivateListener::ActivateListener(const XmlElement* element)
    : sprite(element->readText("sprite")), name(element->readText("name"))
{
}

int ActivateListener::run(Context* context, void**)
{
    std::string entryName = name.evaluate(*context);
    SpriteContainer* container = nullptr;
    Sprite* target = sprite.resolve(*context, &container);
    // The listener is started with the container as well as the sprite, so both must have been
    // found.
    if (target && container)
        target->activateListener(context->pointer, container, entryName);
    return kActionDone;
}

SuppressGestures::SuppressGestures(const XmlElement* element)
    : pointer(element->readText("pointer")), all(getBoolAttribute(element, "all", false))
{
}

int SuppressGestures::run(Context* context, void**)
{
    // With "all" set, the pointer expression is not evaluated.
    if (all)
        suppressAllGestures();
    else if (Pointer* selected = resolvePointer(pointer, *context))
        selected->gesturesSuppressed = selected->isPressed();
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerGestureActions()
{
    using namespace actions;
    registerAction("apply_gesture", [](const XmlElement* element) -> Action* { return new ApplyGesture(element); });
    registerAction("activate_listener",
                   [](const XmlElement* element) -> Action* { return new ActivateListener(element); });
    registerAction("suppress_gestures",
                   [](const XmlElement* element) -> Action* { return new SuppressGestures(element); });
}

} // namespace kesto
