#include "scene/sprite_kinds.h"

#include "scene/string_sprite.h"

namespace kesto {

void registerSpriteKinds()
{
    registerStringSpriteKind();
}

} // namespace kesto
