#include "scene/sprite_kinds.h"

#include "scene/flipbook_sprite.h"
#include "scene/region_sprite.h"
#include "scene/string_sprite.h"

namespace kesto {

void registerSpriteKinds()
{
    registerFlipbookSpriteKind();
    registerRegionSprite();
    registerStringSpriteKind();
}

} // namespace kesto
