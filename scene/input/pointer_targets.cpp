// What a pointer is over and what it fires there: hover and drop-target
// tracking, the pointer events to sprites and containers, gestures to the
// trackers, and forgetting what is destroyed.

#include "core/event.h"
#include "core/rect.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"
#include "script/scene_events.h"
#include "script/scene_queries.h"
#include "script/watched.h"

#include <initializer_list>

namespace kesto {
namespace {

// The action engine reaches a pointer's cursor mode through this answer,
// given when the first pointer is made.
void answerPointerQueries()
{
    static const bool answered = [] {
        sceneQueries().cursorModeName = [](const Pointer* pointer) { return pointer->cursor.modeName(); };
        return true;
    }();
    (void)answered;
}

} // namespace

Pointer::Pointer()
{
    answerPointerQueries();
    motion.reset(IntPoint{});
    Event<EventDestroyingSpriteArgListType>::connect(this, &Pointer::onDestroyingSprite, destroyingSpriteId_);
    Event<EventDestroyingLayerArgListType>::connect(this, &Pointer::onDestroyingLayer, destroyingLayerId_);
    Event<EventLayerTransitionArgListType>::connect(this, &Pointer::onLayerTransition, layerTransitionId_);
    installPointerHandlers(this, handlers);
}

// The three events were connected with this pointer as receiver, so they must be disconnected by
// the stored ids before it goes.
Pointer::~Pointer()
{
    Event<EventDestroyingSpriteArgListType>::disconnect(destroyingSpriteId_);
    Event<EventDestroyingLayerArgListType>::disconnect(destroyingLayerId_);
    Event<EventLayerTransitionArgListType>::disconnect(layerTransitionId_);
}

// Picks what lies under the point and, when the sprite has changed, sends "out" to the old one
// before "over" to the new one. The hovered fields are written only at the end, so lists run on
// the way still find the old values there.
void Pointer::updateHover(IntPoint point)
{
    Sprite* sprite = nullptr;
    SpriteContainer* container = nullptr;
    IntPoint local;
    // A blocked pointer, or one outside the view, picks nothing. What it hovered is then left by
    // the same path as on a move to empty space.
    if (!blocked && cursor.inside) {
        PickResult hit;
        container = LayerStack::pickAt(toFloat(point), cursor.modeName(), hit, local, nullptr);
        sprite = hit.sprite;
    }
    if (sprite != hoveredSprite) {
        // The lists of "out" and "over" may destroy the sprite picked here
        // (a detached copy); then the pointer hovers nothing.
        Watched<Sprite> picked(sprite);
        if (Sprite* left = hoveredSprite) {
            left->hoverLeave();
            // A menu's head gets no "out" here, since the pointer may only be going on to one of
            // its items.
            if (left->enabled && left != overTarget)
                fireToSprite(left, hoveredContainer, kEventOut);
        }
        sprite = picked.get();
        if (sprite) {
            // The items of a popup menu get their own over and out while the
            // menu's head keeps its over.
            bool otherMenu = sprite->menuHead != overTarget;
            if (otherMenu && overTarget) {
                fireToSprite(overTarget, overTargetContainer, kEventOut);
                sprite = picked.get();
            }
            if (sprite && otherMenu) {
                if (sprite->enabled && sprite->menuHead == sprite) {
                    // Set before the event is fired, so that onDestroyingSprite() finds and clears
                    // both fields if the list destroys this sprite. It also keeps the head from
                    // getting a second "over" further down.
                    overTarget = sprite;
                    overTargetContainer = container;
                    fireToSprite(sprite, container, kEventOver);
                    sprite = picked.get();
                } else {
                    overTarget = nullptr;
                    overTargetContainer = nullptr;
                }
            }
            if (sprite) {
                sprite->hoverEnter();
                if (sprite->enabled && sprite != overTarget)
                    fireToSprite(sprite, container, kEventOver);
                sprite = picked.get();
            }
        } else if (Sprite* menu = overTarget) {
            // Off every sprite, the pointer has left the popup menu as well.
            SpriteContainer* menuContainer = overTargetContainer;
            // Cleared before the event, so a hover update reached from its list finds no menu left
            // to send "out" to again.
            overTarget = nullptr;
            overTargetContainer = nullptr;
            fireToSprite(menu, menuContainer, kEventOut);
        }
    }
    // Written even when the sprite is the same, because the container and the position inside it
    // can change while the sprite does not.
    hoveredSprite = sprite;
    hoveredContainer = container;
    grabPoint = local;
}

void Pointer::updateDropTarget(IntPoint point)
{
    Sprite* target = nullptr;
    SpriteContainer* targetContainer = nullptr;
    if (!blocked) {
        PickResult hit;
        IntPoint local;
        targetContainer = LayerStack::pickAt(toFloat(point), cursor.modeName(), hit, local, hoveredSprite);
        target = hit.sprite;
    }
    // Both parts are compared, so going from a sprite to the bare area of its container counts as
    // a change. The early return matters because update() comes here at every tick of a press, and
    // the drag events must fire on changes only.
    if (target == dropTarget && targetContainer == dropTargetContainer)
        return;
    // fireToDropTarget() reads the fields, so the old target must get its event before they are
    // overwritten and the new one after.
    fireToDropTarget(kEventDragOut);
    dropTarget = target;
    dropTargetContainer = targetContainer;
    fireToDropTarget(kEventDragOver);
}

bool Pointer::fireToSprite(Sprite* sprite, SpriteContainer* container, int eventId)
{
    const GesturePattern key{eventId, 0.0f, 0.0f, -1};
    return sprite->handleEvent(cursor.modeName(), &key, Context{container, sprite, this}, 0, 1);
}

bool Pointer::fireToContainer(SpriteContainer* container, int eventId)
{
    const GesturePattern key{eventId, 0.0f, 0.0f, -1};
    return container->handleEvent(this, cursor.modeName(), &key, 0, 1);
}

void Pointer::fireToDropTarget(int eventId)
{
    if (blocked)
        return;
    // A disabled sprite still stands in for its container: neither gets the event. The container
    // is told only where no sprite is the target.
    if (dropTarget) {
        if (dropTarget->enabled)
            fireToSprite(dropTarget, dropTargetContainer, eventId);
    } else if (dropTargetContainer) {
        fireToContainer(dropTargetContainer, eventId);
    }
}

void Pointer::leaveDropTarget()
{
    if (!dropTargetContainer)
        return;
    // While the pointer is blocked this sends nothing, but the target is forgotten all the same,
    // so it does not carry over into the next drag.
    fireToDropTarget(kEventDragOut);
    dropTarget = nullptr;
    dropTargetContainer = nullptr;
}

void Pointer::fireToPressed(int eventId)
{
    // A press that turned into a pan gets its "down" but no "up": move() sets gesturesSuppressed
    // during the pan, and release() clears it only after its call here. As with drop targets, a
    // disabled sprite keeps the event from its container.
    if (blocked || gesturesSuppressed)
        return;
    if (pressedSprite) {
        if (pressedSprite->enabled)
            fireToSprite(pressedSprite, pressedContainer, eventId);
    } else if (pressedContainer) {
        fireToContainer(pressedContainer, eventId);
    }
}

void Pointer::fireGesture(int id, const float extent[2], int button, int count)
{
    if (blocked || gesturesSuppressed)
        return;
    std::string modeName = cursor.modeName();
    // The trackers are asked from the most specific to the most general, and the first that
    // handles the gesture ends the search.
    bool handled = spriteTracker.fireEvent(modeName, id, extent, button, count) ||
                   containerTracker.fireEvent(modeName, id, extent, button, count) ||
                   ownTracker.fireEvent(modeName, id, extent, button, count) ||
                   globalPointerTracker().fireEvent(modeName, id, extent, button, count);
    // Once a gesture has been handled the flag stays false for the rest of the press, so release()
    // does not offer the press as missed.
    clickPending = clickPending && !handled;
}

void Pointer::fireGestureWithExtent(int id, int button)
{
    // The box shrinks at each accepted move, so the extent falls short of the distance covered: a
    // single move of 60 pixels to the right from a fresh stroke gives a width of 57 and a height
    // of 0.
    const float extent[2] = {motion.recentWidth(), motion.recentHeight()};
    fireGesture(id, extent, button, 1);
}

void Pointer::endGesture(int id)
{
    // Which tracker took the gesture is not recorded, so all four are told, unlike in
    // fireGesture().
    spriteTracker.endGesture(id);
    containerTracker.endGesture(id);
    ownTracker.endGesture(id);
    globalPointerTracker().endGesture(id);
}

// The pointer's own tracker is left alone, because its set belongs to the pointer and not to what
// was pressed.
void Pointer::forgetPressed()
{
    pressedSprite = nullptr;
    pressedContainer = nullptr;
    spriteTracker.clear();
    containerTracker.clear();
}

// The pan is left while the container is still known: a pointer left in its
// pan slots would take the first slot at every later press, and a one-finger
// drag would then zoom and turn the view instead of panning it.
void Pointer::forgetHovered()
{
    leavePan();
    hoveredSprite = nullptr;
    hoveredContainer = nullptr;
    grabPoint = IntPoint{};
}

void Pointer::onDestroyingSprite(const EventDestroyingSpriteArgListType& args)
{
    Sprite* sprite = args.sprite;
    // One sprite can fill several of these roles at once, so every role is tested. The container
    // stored beside a sprite is dropped with it, even though it is not the one being destroyed.
    if (sprite == pressedSprite)
        forgetPressed();
    if (sprite == hoveredSprite)
        forgetHovered();
    if (sprite == dropTarget) {
        dropTarget = nullptr;
        dropTargetContainer = nullptr;
    }
    if (sprite == overTarget) {
        overTarget = nullptr;
        overTargetContainer = nullptr;
    }
    // Needed even when the sprite fills none of the roles above, since running entries of a
    // tracker may still refer to it.
    for (ActionSetTracker* tracker : {&spriteTracker, &containerTracker, &ownTracker}) {
        tracker->forgetSprite(sprite);
        tracker->dropEntriesAbout(sprite, nullptr);
    }
}

void Pointer::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    SpriteContainer* container = args.container;
    if (container == pressedContainer)
        forgetPressed();
    // Leaving a pan calls the container, so this event has to arrive while the container can still
    // be used.
    if (container == hoveredContainer)
        forgetHovered();
    if (container == dropTargetContainer) {
        dropTarget = nullptr;
        dropTargetContainer = nullptr;
    }
    for (ActionSetTracker* tracker : {&spriteTracker, &containerTracker, &ownTracker})
        tracker->dropEntriesAbout(nullptr, container);
}

void Pointer::onLayerTransition(const EventLayerTransitionArgListType&)
{
    // Hovered and pressed targets are kept here; only the tracking of action sets ends. The
    // pointer's own tracker is restarted instead of cleared, as its set is not tied to a screen.
    spriteTracker.clear();
    containerTracker.clear();
    ownTracker.restart();
}

} // namespace kesto
