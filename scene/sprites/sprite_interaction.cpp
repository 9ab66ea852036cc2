/*
 * Carries hover, presses, drags and events from the sprite they land on to the sprite that should
 * react. Hover counts run along the surrogate chain, while events go to the sprite at the end of a
 * chain of surrogates and drag children, whose action set answers them. A press opens with
 * pressStart, dragMove then moves, turns or scales the last drag child, and pressEnd closes it,
 * using the mode, limits and callbacks stored by setDraggable. The counts must balance: hoverEnter
 * with hoverLeave, pressStart with pressEnd.
 */
#include "core/angles.h"
#include "core/float_convert.h"
#include "core/vector2.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/action_set.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kesto {
namespace {

// Visits the sprite and then each surrogate along its chain, each once: a
// chain that runs in a circle ends where it would repeat.
template <class Visit>
void forSurrogateChain(Sprite* first, Visit visit)
{
    std::vector<const Sprite*> seen;
    // The next link is read after the visit returns, so a visit must not destroy the sprite it was
    // given.
    for (Sprite* sprite = first; sprite; sprite = sprite->surrogate) {
        if (std::find(seen.begin(), seen.end(), sprite) != seen.end())
            return;
        seen.push_back(sprite);
        visit(sprite);
    }
}

// Through display pixels, when the two spaces differ.
IntPoint convertBetween(SpriteContainer* from, IntPoint point, SpriteContainer* to)
{
    // With a container missing on either side there is no space to convert through, and the point
    // stays as it is.
    if (from == to || !from || !to)
        return point;
    return to->fromScreenPoint(from->toScreenPoint(point));
}

} // namespace

void Sprite::hoverEnter()
{
    forSurrogateChain(this, [](Sprite* sprite) {
        // Only the step from 0 to 1 reports a change; a second enter before the first leave just
        // raises the count.
        if (++sprite->hoverCount == 1)
            sprite->stateChanged();
    });
}

void Sprite::hoverLeave()
{
    forSurrogateChain(this, [](Sprite* sprite) {
        if (--sprite->hoverCount == 0)
            sprite->stateChanged();
    });
}

// The whole count is handed over, not just one step: with hoverCount 2 the old surrogate gets two
// leaves and the new one two enters, so later leaves through this sprite bring the new chain back
// to its earlier counts.
void Sprite::setSurrogate(SpriteContainer* container, Sprite* newSurrogate)
{
    // The hover state moves from the old chain to the new one.
    if (surrogate)
        for (int i = 0; i < hoverCount; ++i)
            surrogate->hoverLeave();
    surrogateContainer = container;
    surrogate = newSurrogate;
    if (newSurrogate)
        for (int i = 0; i < hoverCount; ++i)
            newSurrogate->hoverEnter();
}

Sprite* Sprite::eventTarget(Context& context)
{
    std::vector<const Sprite*> seen;
    Sprite* target = this;
    for (;;) {
        if (std::find(seen.begin(), seen.end(), target) != seen.end())
            return nullptr;
        seen.push_back(target);
        // A surrogate takes precedence over a drag child. The context is rewritten at each hop,
        // keeping the pointer, so that container and sprite in it match the target returned.
        if (target->surrogateContainer && target->surrogate) {
            context = Context{target->surrogateContainer, target->surrogate, context.pointer};
            target = target->surrogate;
        } else if (target->hasDragChild()) {
            context = Context{target->dragChildContainer, target->dragChild, context.pointer};
            target = target->dragChild;
        } else {
            return target;
        }
    }
}

bool Sprite::handleEvent(std::string_view cursorModeName, const GesturePattern* event, const Context& context,
                         unsigned elapsed, unsigned count)
{
    // A copy, because eventTarget rewrites the context it is given.
    Context targetContext = context;
    Sprite* target = eventTarget(targetContext);
    if (!target || !target->actionSet)
        return false;
    return target->actionSet->handleEvent(std::string(cursorModeName), event, &targetContext, elapsed, count);
}

void Sprite::activateListener(Pointer* pointer, SpriteContainer* container, std::string_view entryName)
{
    if (!pointer || !actionSet)
        return;
    if (const ActionSet::Entry* entry = actionSet->findEntry(entryName)) {
        // Unlike handleEvent, this stays with the sprite itself and does not follow its surrogate.
        Context context{container, this, pointer};
        entry->startTracking(&context, &pointer->spriteTracker);
    }
}

void Sprite::startActionSet(Pointer* pointer, SpriteContainer* container)
{
    if (!pointer || !actionSet)
        return;
    // The action set started is this sprite's own, but it acts on the direct surrogate when there
    // is one.
    Context context = surrogateContainer && surrogate ? Context{surrogateContainer, surrogate, pointer}
                                                      : Context{container, this, pointer};
    actionSet->start(&context, &pointer->spriteTracker);
}

void Sprite::pressStart(IntPoint localPoint, SpriteContainer* pointerSpace)
{
    // Further presses while one is held only raise the count, so a drag starts once.
    if (++pressCount != 1)
        return;
    if (enabled && (dragMode != 0 || hasDragChild())) {
        if (!hasDragChild()) {
            stateChanged();
            // Stores the angle minus the direction of the grab point, so that the sprite does not
            // jump when turned: angle 1.0 grabbed at direction 0.25 stores 0.75, and a drag to
            // direction 0.5 gives 1.25.
            if (dragMode & kDragKeepAngleOffset)
                dragAngleOffset =
                    angle - std::atan2(static_cast<float>(localPoint.x), -static_cast<float>(localPoint.y));
            if (onDragStart)
                onDragStart(this);
        } else if (pointerSpace) {
            pressDragChild(localPoint, pointerSpace);
        }
    }
    // Read again because the callbacks above may have changed the count.
    if (pressCount == 1)
        stateChanged();
}

void Sprite::pressDragChild(IntPoint localPoint, SpriteContainer* pointerSpace)
{
    // Adding the location turns the local point into one of pointerSpace, which can then be
    // converted to the child's container.
    IntPoint world{floatToInt(static_cast<double>(localPoint.x) + location.x),
                   floatToInt(static_cast<double>(localPoint.y) + location.y)};
    Sprite* child = dragChild;
    child->dragMove(dragChildContainer, convertBetween(pointerSpace, world, dragChildContainer), IntPoint{});
    ++child->pressCount;
    child->stateChanged();
}

void Sprite::dragMove(SpriteContainer* space, IntPoint point, IntPoint grabOffset)
{
    std::vector<const Sprite*> seen;
    Sprite* target = this;
    while (target->hasDragChild()) {
        // A circle of drag children has no last sprite, so nothing is moved.
        if (std::find(seen.begin(), seen.end(), target) != seen.end())
            return;
        seen.push_back(target);
        point = convertBetween(space, point, target->dragChildContainer);
        space = target->dragChildContainer;
        // The grab offset was measured on the first sprite and means nothing for its child, which
        // is placed at the point itself.
        grabOffset = IntPoint{};
        target = target->dragChild;
    }
    target->dragSelf(point, grabOffset);
}

void Sprite::dragSelf(IntPoint point, IntPoint grabOffset)
{
    // Moving excludes turning and scaling, whereas those two can act together.
    if (dragMode & kDragMove) {
        location.x = static_cast<float>(point.x) - static_cast<float>(grabOffset.x);
        location.y = static_cast<float>(point.y) - static_cast<float>(grabOffset.y);
    } else {
        float offsetX = static_cast<float>(point.x) - location.x;
        float offsetY = static_cast<float>(point.y) - location.y;
        if (dragMode & kDragRotate) {
            // atan2(x, -y) gives 0 toward negative y and a quarter turn toward positive x;
            // negative results gain a full turn.
            float turned = std::atan2(static_cast<float>(floatToInt(offsetX)), -static_cast<float>(floatToInt(offsetY)));
            if (turned < 0.0f)
                turned += kTwoPi;
            angle = turned + dragAngleOffset;
        }
        if (dragMode & kDragScale) {
            IntRect box;
            getBounds(box);
            // Subtracted as double so that extreme int edges cannot overflow. With a half width of
            // 50, a pointer offset of (60, 80) has length 100 and gives scale 2.
            float halfWidth = static_cast<float>(static_cast<double>(box.right) - box.left) / 2.0f;
            // A sprite without width keeps its scale rather than becoming
            // infinite or NaN.
            if (halfWidth != 0.0f)
                scale = Vector2{offsetX, offsetY}.length() / halfWidth;
        }
    }
    applyDragLimits();
    if (onDragMove)
        onDragMove(this);
}

void Sprite::applyDragLimits()
{
    if (dragMode & kDragMove) {
        const IntRect& area = dragLimits.dragArea;
        // If the edges are crossed, the right one wins, as it is applied last.
        location.x = std::min(std::max(location.x, static_cast<float>(area.left)), static_cast<float>(area.right));
        location.y = std::min(std::max(location.y, static_cast<float>(area.top)), static_cast<float>(area.bottom));
        return;
    }
    if ((dragMode & kDragRotate) && dragLimits.turnRate > 0.0f)
        angle = stepAngleToward(dragLimits.targetAngle, angle, dragLimits.turnRate);
    if (dragMode & kDragScale)
        scale = std::max(dragLimits.minScale, std::min(scale, dragLimits.maxScale));
}

void Sprite::pressEnd()
{
    --pressCount;
    if (pressCount == 0 && enabled && (dragMode != 0 || hasDragChild())) {
        if (hasDragChild()) {
            --dragChild->pressCount;
            dragChild->stateChanged();
        } else {
            if (onDragEnd)
                onDragEnd(this);
            stateChanged();
        }
    }
    if (pressCount == 0)
        stateChanged();
}

void Sprite::stopDragging()
{
    if ((dragMode != 0 || hasDragChild()) && pressCount > 0 && onDragEnd)
        onDragEnd(this);
    // With the mode cleared, the pressEnd still to come does not call onDragEnd a second time.
    dragMode = 0;
}

void Sprite::setDraggable(int mode, const DragLimits& limits, DragCallback onMove, DragCallback onStart,
                          DragCallback onEnd)
{
    dragAngleOffset = 0.0f;
    dragMode = mode;
    onDragMove = std::move(onMove);
    onDragStart = std::move(onStart);
    onDragEnd = std::move(onEnd);
    dragLimits = limits;
    applyDragLimits();
    // A sprite already held is past its pressStart, so the start is reported here, after the new
    // mode, limits and callbacks are in place.
    if (pressCount > 0 && onDragStart)
        onDragStart(this);
}

} // namespace kesto
