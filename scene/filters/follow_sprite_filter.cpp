/*
 * Moves or turns a sprite after a target once per refresh. The target is found in display pixels,
 * limited to the bounds there, converted into the space of the container being updated, held on
 * the clamped axes and finally snapped to a grid if one is set. References are resolved in the
 * constructor, but most are watched, so each refresh checks again whether they still exist. The
 * last grid cell is the only state carried from one refresh to the next.
 */
#include "scene/filters/follow_sprite_filter.h"

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/rect.h"
#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/filters/filter_targets.h"
#include "scene/filters/snap_grid.h"
#include "scene/script/action_list_ref.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"

#include <cmath>

namespace kesto {
namespace {

Filter* createFollowSpriteFilter(const Context& context, const XmlElement* element)
{
    return new FollowSpriteFilter(context, element);
}

FloatRect floatRectOf(const IntRect& rect)
{
    return FloatRect{static_cast<float>(rect.left), static_cast<float>(rect.right), static_cast<float>(rect.top),
                     static_cast<float>(rect.bottom)};
}

} // namespace

FollowSpriteFilter::FollowSpriteFilter(const Context& context, const XmlElement* element)
    : followedPointer(resolveFilterPointer(element, "follow_pointer", context)),
      hasBounds(element->findAttribute("bounds") != nullptr),
      clampX(getBoolAttribute(element, "clamp_x", false)),
      clampY(getBoolAttribute(element, "clamp_y", false)),
      angleOnly(getBoolAttribute(element, "angle_only", false)),
      snapActions(ActionListRef(element->readText("snap_actions"), false).resolve(context))
{
    // One variable serves each lookup in turn, so its value must be stored before the next call
    // overwrites it.
    SpriteContainer* container = nullptr;
    followedSprite = resolveFilterSprite(element, "follow_sprite", context, &container);
    followedContainer = container;
    if (hasBounds) {
        boundsSprite = resolveFilterSprite(element, "bounds", context, &container);
        boundsContainer = container;
    }
    gridSprite = resolveFilterSprite(element, "snap_to_grid", context, &container);
    gridContainer = container;
}

void FollowSpriteFilter::refresh(Sprite* sprite, const AttachedObject*)
{
    if (sprite->clock && sprite->clock->isPaused())
        return;
    // The followed sprite comes before the followed pointer.
    KestoPoint target;
    // The pointer is withheld while a followed sprite exists, because trackedPoint would prefer
    // it. Once the sprite is gone, the pointer takes over if there is one.
    if (!trackedPoint(followedSprite ? nullptr : followedPointer, followedSprite, followedContainer, target))
        return;
    SpriteContainer* space = LayerStack::state().updatingContainer;
    if (angleOnly) {
        KestoPoint own = screenPoint(space, sprite->location);
        // Angle 0 points up and grows clockwise, as y grows downwards: a target straight above
        // gives 0, one directly to the right gives pi / 2. Location, bounds, clamps and grid are
        // not touched in this mode.
        sprite->angle = std::atan2(target.x - own.x, -(target.y - own.y));
        return;
    }
    // Bounds that never resolved, or went away, keep nothing in.
    if (hasBounds && boundsSprite) {
        IntRect bounds;
        FloatRect area = floatRectOf(boundsSprite->getScreenBounds(bounds));
        if (boundsContainer)
            area = floatRectToScreen(boundsContainer, area);
        // Done before the conversion below, since both the target and the area are in display
        // pixels here.
        clampPointToFloatRect(target, area);
    }
    if (space)
        target = space->fromScreen(target);
    // A clamped axis takes the sprite's own coordinate, which is only comparable once the target
    // is in the container's space.
    if (clampX)
        target.x = sprite->location.x;
    if (clampY)
        target.y = sprite->location.y;
    if (!gridSprite) {
        sprite->location = target;
        return;
    }
    snapToGrid(sprite, space, target);
}

void FollowSpriteFilter::snapToGrid(Sprite* sprite, SpriteContainer* space, KestoPoint target)
{
    KestoPoint onGrid = convertPoint(space, target, gridContainer);
    const float world[2] = {onGrid.x, onGrid.y};
    // The hit test expects the point in the space of the grid's container. A target beside the
    // grid, or a sprite without a grid, leads to a plain move, and the last cell is kept, so
    // coming back to it runs no actions.
    SnapGrid* grid = gridSprite->hitTestWorld(world, 1) ? SnapGrid::fromSprite(gridSprite) : nullptr;
    if (!grid) {
        sprite->location = target;
        return;
    }
    SpriteContainer* cellContainer = nullptr;
    Sprite* cell = grid->nearestValidCell(screenPoint(space, target), sprite, &cellContainer);
    // No cell takes the sprite: it stays where it is.
    if (cell == sprite)
        return;
    // The cell may live in another container, so its location is converted before the sprite can
    // take it.
    target = convertPoint(cellContainer, cell->location, space);
    // The first cell counts as a change too, because nothing is remembered yet. It is stored
    // before the actions run, as the filter may be gone afterwards.
    if (cell != lastGridCell.get()) {
        lastGridCell = cell;
        // The list may detach this filter, or the sprite itself: the run
        // holds its own share of the list, and nothing of the filter is used
        // after it; the sprite only while it still exists.
        if (snapActions) {
            Watched<Sprite> alive(sprite);
            runActionList(Context{cellContainer, cell, nullptr}, nullptr, nullptr, snapActions, {});
            if (alive)
                alive->location = target;
            return;
        }
    }
    sprite->location = target;
}

void registerFollowSpriteFilter()
{
    registerFilter("follow_sprite", createFollowSpriteFilter);
}

} // namespace kesto
