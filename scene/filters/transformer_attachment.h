#pragma once

#include <string>
#include <vector>

namespace kesto {

class ItemTransformer;
class Sprite;
struct AttachedObject;

// Hangs a transformer of the transformer list on the sprite under the name;
// null (nothing attached) for a transformer the list does not hold. The
// record holds the transformer weakly: once its owner container is destroyed
// the record stays attached but holds nothing.
AttachedObject* attachTransformer(Sprite* sprite, ItemTransformer* transformer, std::string name);
// The transformer of the first transformer record that still holds one; null
// when there is none.
ItemTransformer* attachedTransformer(const std::vector<AttachedObject*>& attached);
// Whether the attached transformer has a rule for the item; false without one.
bool hasTransformation(const std::vector<AttachedObject*>& attached, Sprite* item);

} // namespace kesto
