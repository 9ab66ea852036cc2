#pragma once

#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite_set.h"
#include "script/context.h"

namespace kesto {

class Sprite;

// The targets of an action that takes either a sprite set or a sprite, never
// both: every member of the set when its reference is not empty, else the
// sprite (the context's own when its text is empty). Calls `use` with each;
// false, with no call, when the chosen one does not resolve. A set's members
// are only visited, so `use` must not change the set.
template <class Use>
bool forEachSpriteOrMember(const Context& context, const ObjectRef& sprite, const SpriteSetRef& members, Use use)
{
    if (!members.isEmpty()) {
        SpriteSet* set = members.resolve(context);
        if (!set)
            return false;
        for (const SpriteSet::Entry& entry : set->entries)
            use(*entry.sprite);
        return true;
    }
    Sprite* target = sprite.resolve(context);
    if (!target)
        return false;
    use(*target);
    return true;
}

} // namespace kesto
