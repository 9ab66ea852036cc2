/*
 * Copies a sprite and places the nameless copy beside it in a layer's draw order; both entry
 * points share one cloning step.
 */
#include "screen_items/sprite_clones.h"

#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"

#include <algorithm>

namespace kesto::screenItems {
namespace {

Sprite* namelessClone(const Sprite* source)
{
    Sprite* clone = source->clone(source->clock);
    if (clone) {
        clone->name.clear();
        clone->location = source->location;
    }
    return clone;
}

} // namespace

Sprite* addCloneBefore(SpriteContainer* layer, Sprite* source)
{
    Sprite* clone = namelessClone(source);
    if (clone)
        layer->addSprite(clone, source);
    return clone;
}

Sprite* addCloneAfter(SpriteContainer* layer, Sprite* source)
{
    Sprite* clone = namelessClone(source);
    if (!clone)
        return nullptr;
    // The clone is put before the source's successor: in A, S, B it goes before B. A source that
    // is last, or not in the layer, has no successor and null is passed.
    auto at = std::find(layer->sprites.begin(), layer->sprites.end(), source);
    Sprite* next = at != layer->sprites.end() && at + 1 != layer->sprites.end() ? *(at + 1) : nullptr;
    layer->addSprite(clone, next);
    return clone;
}

} // namespace kesto::screenItems
