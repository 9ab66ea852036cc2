#include "scene/sprite_set.h"

#include "core/event.h"
#include "scene/scene_events.h"

namespace kesto {

SpriteSet::~SpriteSet()
{
    fireEvent<EventDestroyingSpriteSetArgListType>(this);
}

void SpriteSet::addSprite(Sprite* sprite, SpriteContainer* container)
{
    if (sprite)
        entries.push_back(Entry{container, sprite});
}

} // namespace kesto
