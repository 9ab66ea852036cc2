/*
 * Calls the registration function of each sprite kind in turn. Ids are handed out in call order,
 * so inserting or moving a call shifts the ids of the kinds after it.
 */
#include "scene/sprites/sprite_kinds.h"

#include "scene/sprites/background_sprite.h"
#include "scene/sprites/button_sprite.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/region_sprite.h"
#include "scene/sprites/static_sprite.h"
#include "scene/sprites/string_sprite.h"

namespace kesto {

void registerSpriteKinds()
{
    registerBackgroundSprite();
    registerButtonSprite();
    registerFlipbookSpriteKind();
    registerMarkerSprite();
    registerRegionSprite();
    registerStaticSprite();
    registerStringSpriteKind();
}

} // namespace kesto
