#include "scene/sprite_kinds.h"

#include "scene/region_sprite.h"
#include "scene/string_sprite.h"

namespace kesto {

void registerSpriteKinds()
{
    registerRegionSprite();
    registerStringSpriteKind();
}

} // namespace kesto
