/*
 * Runs each sprite kind's own registration function once, in a fixed sequence.
 */
#include "scene/sprite_kinds.h"

#include "scene/background_sprite.h"
#include "scene/button_sprite.h"
#include "scene/flipbook_sprite.h"
#include "scene/marker_sprite.h"
#include "scene/region_sprite.h"
#include "scene/static_sprite.h"
#include "scene/string_sprite.h"

namespace kesto {

void registerSpriteKinds()
{
    // Moving or inserting a call renumbers the kinds after it: a new one placed before marker
    // would shift marker from 304 to 305.
    registerBackgroundSprite();
    registerButtonSprite();
    registerFlipbookSpriteKind();
    registerMarkerSprite();
    registerRegionSprite();
    registerStaticSprite();
    registerStringSpriteKind();
}

} // namespace kesto
