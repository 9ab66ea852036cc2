#pragma once

#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_set_hold.h"

#include <cstddef>

namespace kesto {

class Sprite;
class SpriteContainer;
struct Context;

// Which reference an action's target came from.
enum class TargetKind { Layer, SpriteSet, Sprite };

// What an action that accepts "layer", "sprite_set" and "sprite" works on.
// The kind says which reference was chosen; its object is null when that
// reference names nothing in the run.
struct ActionTarget {
    TargetKind kind = TargetKind::Sprite;
    SpriteContainer* layer = nullptr;
    SpriteSet* set = nullptr;
    Sprite* sprite = nullptr;
    // The container the sprite was found through.
    SpriteContainer* spriteContainer = nullptr;

    bool resolved() const;
};

// The first reference whose text names something, in the order "layer",
// "sprite_set", "sprite", resolved in the context; an empty "sprite" is the
// context's sprite. Which one is chosen depends on the texts alone, never on
// what resolves, so a named layer that is missing does not fall through to
// the sprite. An action without a "layer" or "sprite_set" passes null.
ActionTarget chooseTarget(const Context& context, const LayerRef* layer, const SpriteSetRef* spriteSet,
                          const ObjectRef& sprite);

// Calls visit(sprite, container) for every member of a set target in set
// order, or once for a sprite target; nothing for a layer or an unresolved
// target. With `holdSet` the set's membership cannot change during the walk.
template <class Visit>
void forEachTargetSprite(const ActionTarget& target, bool holdSet, Visit visit)
{
    if (target.kind == TargetKind::Sprite) {
        if (target.sprite)
            visit(target.sprite, target.spriteContainer);
        return;
    }
    if (target.kind != TargetKind::SpriteSet || !target.set)
        return;
    SpriteSetHold hold(holdSet ? target.set : nullptr);
    for (std::size_t i = 0; i < target.set->entries.size(); ++i) {
        if (holdSet && !hold.set())
            return;
        const SpriteSet::Entry entry = target.set->entries[i];
        if (entry.sprite)
            visit(entry.sprite, entry.container);
    }
}

} // namespace kesto
