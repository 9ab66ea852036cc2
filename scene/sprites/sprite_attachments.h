#pragma once

#include "core/shared_ptr.h"

namespace kesto {

class ActionList;
class Sprite;
class SpriteContainer;
class SpriteSet;
struct AttachedObject;

// Typed views of the records of the attachment kinds the sprite provides,
// each null (or empty) for a record of another kind. The sprite view answers
// for bound, attached and copied sprites and attribute bars, and writes the
// container only for a bound sprite. The list view refers to the list the
// binding holds, or to the shared empty pointer.
Sprite* boundSpriteOf(const AttachedObject* record, SpriteContainer** outContainer);
SpriteSet* spriteSetOf(const AttachedObject* record, SpriteContainer** outContainer);
SpriteContainer* layerOf(const AttachedObject* record);
const SharedPtr<ActionList>& actionListOf(const AttachedObject* record);

} // namespace kesto
