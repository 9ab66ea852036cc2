#pragma once

#include "core/angles.h"
#include "core/shared_ptr.h"
#include "scene/filters/filter.h"
#include "script/watched.h"

namespace kesto {

class ActionList;
class Pointer;
class SpriteContainer;

// "follow_sprite": moves the sprite onto another sprite or a pointer, or only
// turns it toward them; optionally kept inside a bounds sprite, held on one
// axis, and snapped to the nearest cell of a grid control, running the snap
// actions whenever the sprite moves into another cell.
class FollowSpriteFilter : public Filter {
public:
    // Every reference resolves once in the context.
    FollowSpriteFilter(const Context& context, const XmlElement* element);
    void refresh(Sprite* sprite, const AttachedObject* record) override;

    Watched<Sprite> followedSprite;
    Watched<SpriteContainer> followedContainer;
    Pointer* followedPointer = nullptr;
    Watched<Sprite> boundsSprite;
    Watched<SpriteContainer> boundsContainer;
    bool hasBounds = false;
    bool clampX = false;
    bool clampY = false;
    bool angleOnly = false;
    Watched<Sprite> gridSprite;
    Watched<SpriteContainer> gridContainer;
    Watched<Sprite> lastGridCell;
    SharedPtr<ActionList> snapActions;

private:
    // Moves the sprite to the target (in the space of `space`), or onto the
    // nearest cell of the grid when the grid sprite is under the target.
    void snapToGrid(Sprite* sprite, SpriteContainer* space, KestoPoint target);
};

// Registers "follow_sprite".
void registerFollowSpriteFilter();

} // namespace kesto
