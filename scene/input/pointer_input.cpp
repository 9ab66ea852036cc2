// The window's calls on a pointer (move, press, release, cancel) and its
// per-tick step.

#include "scene/containers/sprite_container.h"
#include "scene/input/client_to_view.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"

namespace kesto {

void Pointer::move(int windowX, int windowY)
{
    IntPoint point = App::clientToView(windowX, windowY);
    // Only a pointer that is inside stays where it is: one that comes back,
    // or a new contact, takes its position even when it is the last one.
    if (cursor.inside && point == cursor.lastRaw)
        return;
    cursor.lastRaw = point;
    cursor.inside = true;

    if (isPressed()) {
        updateDropTarget(point);
        dragHeldSprite(point);
    } else {
        updateHover(point);
    }

    PointerMotion::Step step = motion.moveTo(point, isPressed());
    if (step == PointerMotion::kJumped)
        for (auto& handler : handlers)
            handler->reset();
    if (step != PointerMotion::kAccepted)
        return;
    if (panning) {
        if (hoveredContainer)
            hoveredContainer->panPointerMoved(this);
        gesturesSuppressed = isPressed();
        return;
    }
    for (auto& handler : handlers)
        handler->pointerMoved(motion);
}

void Pointer::dragHeldSprite(IntPoint point)
{
    if (!hoveredSprite || dragCancelled || !hoveredSprite->isDraggable() || !hoveredSprite->enabled)
        return;
    if (hoveredContainer)
        hoveredContainer->fromScreenPointInPlace(point);
    hoveredSprite->dragMove(hoveredContainer, point, grabPoint);
    clickPending = false;
}

void Pointer::press(int button)
{
    if (ignoredPointerButtons().count(button))
        return;
    // Further buttons of a press are only counted.
    if (isPressed()) {
        heldButtons.insert(button);
        return;
    }
    clickPending = true;
    if (hoveredSprite) {
        hoveredSprite->pressStart(grabPoint, hoveredContainer);
        if (hoveredSprite && hoveredSprite->enabled)
            cursor.pickUp(hoveredSprite);
    }
    bool sameGroup = hoveredSprite && pressedSprite && hoveredSprite->actionGroupHead &&
                     hoveredSprite->actionGroupHead == pressedSprite->actionGroupHead;
    if ((hoveredSprite == pressedSprite && hoveredContainer == pressedContainer) || sameGroup)
        fireToPressed(kEventDown);
    else
        pressNewTarget();
    heldButtons.insert(button);
    for (auto& handler : handlers)
        handler->pointerPressed(motion, button);
    if (hoveredContainer && hoveredContainer->panEnabled) {
        panning = true;
        hoveredContainer->panPointerPressed(this);
    }
}

// The press moves to another sprite or container: the trackers of the old
// ones are abandoned and the new ones' action sets start.
void Pointer::pressNewTarget()
{
    spriteTracker.reset(true);
    containerTracker.reset(true);
    ownTracker.restart();
    pressedSprite = hoveredSprite;
    pressedContainer = hoveredContainer;
    fireToPressed(kEventDown);
    if (pressedContainer)
        pressedContainer->startActionSet(this);
    if (pressedSprite && pressedSprite->enabled)
        pressedSprite->startActionSet(this, pressedContainer);
}

void Pointer::release(int button)
{
    if (!heldButtons.erase(button))
        return;
    for (auto& handler : handlers)
        handler->pointerReleased(motion, button);
    if (isPressed())
        return;
    leaveDropTarget();
    dragCancelled = false;
    fireToPressed(kEventUp);
    leavePan();
    if (hoveredSprite) {
        hoveredSprite->pressEnd();
        cursor.pickupCursor.reset();
    }
    if (clickPending && !blocked && !gesturesSuppressed)
        offerMissed();
    gesturesSuppressed = false;
    updateHover(motion.point);
}

// To the pressed sprite, its container, the pointer's own set and the global
// set, until one runs an entry.
void Pointer::offerMissed()
{
    const GesturePattern key{kEventMissed, 0.0f, 0.0f, -1};
    std::string modeName = cursor.modeName();
    Context context{pressedContainer, pressedSprite, this};
    if (pressedSprite && pressedSprite->handleEvent(modeName, &key, context, 0, 1))
        return;
    if (pressedContainer && pressedContainer->handleEvent(this, modeName, &key, 0, 1))
        return;
    if (SharedPtr<ActionSet> own = actionSet; own && own->handleEvent(modeName, &key, &context, 0, 1))
        return;
    if (SharedPtr<ActionSet> global = globalPointerActionSet())
        global->handleEvent(modeName, &key, &context, 0, 1);
}

void Pointer::leavePan()
{
    if (!panning)
        return;
    panning = false;
    if (hoveredContainer)
        hoveredContainer->panPointerReleased(this);
}

void Pointer::cancel()
{
    leaveDropTarget();
    leavePan();
    if (isPressed() && hoveredSprite) {
        hoveredSprite->pressEnd();
        cursor.pickupCursor.reset();
    }
    if (hoveredSprite)
        hoveredSprite->hoverLeave();
    reset();
}

void Pointer::reset()
{
    active = false;
    kind.clear();
    cursor.releaseCursors();
    cursor.inside = false;
    drawCursor = true;
    forgetHovered();
    pressedSprite = nullptr;
    pressedContainer = nullptr;
    overTarget = nullptr;
    overTargetContainer = nullptr;
    dropTarget = nullptr;
    dropTargetContainer = nullptr;
    heldButtons.clear();
    clickPending = false;
    dragCancelled = false;
    blocked = false;
    gesturesSuppressed = false;
    for (auto& handler : handlers)
        handler->reset();
    motion.reset(IntPoint{});
    spriteTracker.clear();
    containerTracker.clear();
    ownTracker.clear();
    actionSet.reset();
}

void Pointer::update()
{
    cursor.update();
    for (auto& handler : handlers)
        handler->update();
    spriteTracker.update();
    containerTracker.update();
    ownTracker.update();
    // At the last accepted position, which may lag the raw one by 4 pixels.
    if (isPressed())
        updateDropTarget(motion.point);
    else
        updateHover(motion.point);
}

void Pointer::cancelDrag()
{
    if (isPressed() && hoveredSprite && hoveredSprite->isDraggable())
        dragCancelled = true;
}

// The entries of a set given before that have not begun are dropped with it.
void Pointer::setActionSet(SharedPtr<ActionSet> set)
{
    ownTracker.reset(true);
    if (!(actionSet == set))
        actionSet = std::move(set);
    if (actionSet) {
        Context own{nullptr, nullptr, this};
        actionSet->start(&own, &ownTracker);
    }
}

} // namespace kesto
