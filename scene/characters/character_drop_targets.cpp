// Dragging a character's body onto the drop targets set by
// "set_drop_targets": the body is re-anchored on the target it is dropped
// on, or goes back to its anchor.

#include "core/rect.h"
#include "scene/characters/character.h"
#include "scene/containers/point_conversion.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/action_runs.h"

#include <utility>

namespace kesto {
namespace {

// All four edges are inclusive, so two targets that touch can both hold a point on the shared
// edge; the earlier in the list then wins.
bool holdsPoint(const IntRect& rect, KestoPoint point)
{
    return point.x >= static_cast<float>(rect.left) && point.x <= static_cast<float>(rect.right) &&
           point.y >= static_cast<float>(rect.top) && point.y <= static_cast<float>(rect.bottom);
}

void runAbout(const SharedPtr<ActionList>& list, SpriteContainer* container, Sprite* sprite)
{
    if (list)
        runActionList(Context{container, sprite}, nullptr, nullptr, list, nullptr);
}

} // namespace

void Character::setDropTargets(std::vector<CharacterDropTarget> targets, CharacterDragLists lists,
                               std::string bodyBindName)
{
    dropTargets = std::move(targets);
    dragLists = std::move(lists);
    bindName = std::move(bodyBindName);
    // The remembered target may belong to the old list; keeping it would run the new dragOut list
    // about it.
    currentDropTarget = CharacterDropTarget{};
    if (!body)
        return;
    // Without targets there is nothing to drop on: the body is not dragged.
    if (dropTargets.empty()) {
        body->dragMode = 0;
        body->onDragStart = nullptr;
        body->onDragMove = nullptr;
        body->onDragEnd = nullptr;
        return;
    }
    // Adds its bit and keeps other drag modes. The hooks below capture this character, so they
    // must not fire after it is destroyed.
    body->dragMode |= kDragMove;
    body->onDragStart = [this](Sprite*) { onBodyDragStart(); };
    body->onDragMove = [this](Sprite*) { onBodyDragMove(); };
    body->onDragEnd = [this](Sprite*) { onBodyDragEnd(); };
}

// The first target whose sprite's bounds hold the body's position.
CharacterDropTarget Character::dropTargetUnderBody() const
{
    for (const CharacterDropTarget& target : dropTargets) {
        if (!target.sprite)
            continue;
        IntRect area;
        target.sprite->getScreenBounds(area);
        if (holdsPoint(area, convertPoint(this, body->location, target.container)))
            return target;
    }
    return CharacterDropTarget{};
}

void Character::onBodyDragStart()
{
    runAbout(dragLists.drag, this, body);
}

void Character::onBodyDragMove()
{
    CharacterDropTarget under = dropTargetUnderBody();
    // Two null sprites also compare equal, so moving over empty ground runs nothing.
    if (under.sprite == currentDropTarget.sprite)
        return;
    CharacterDropTarget left = currentDropTarget;
    // Updated before the lists run, so they find the new state. Going straight from one target to
    // another runs dragOut about the first, then dragOver about the second.
    currentDropTarget = under;
    if (left.sprite)
        runAbout(dragLists.dragOut, left.container, left.sprite);
    if (under.sprite)
        runAbout(dragLists.dragOver, under.container, under.sprite);
}

// Looks the target up afresh and forgets the hovered one without running dragOut.
void Character::onBodyDragEnd()
{
    CharacterDropTarget target = dropTargetUnderBody();
    currentDropTarget = CharacterDropTarget{};
    // Dropping on the sprite that is already the anchor counts as canceled: the body snaps back to
    // it.
    if (target.sprite && target.sprite != anchor) {
        body->location = convertPoint(target.container, target.sprite->location, this);
        moveAnchor(target.sprite, target.container);
        runAbout(dragLists.dropped, this, body);
        return;
    }
    // Without an anchor the body stays where it was released, and the canceled list still runs.
    if (anchor)
        body->location = convertPoint(space, anchor->location, this);
    runAbout(dragLists.canceled, this, body);
}

} // namespace kesto
