#pragma once

#include "core/event_policy.h"

#include <string>

namespace kesto {

class Sprite;
class SpriteContainer;

// Fired by "add_character": the character of that name is created standing
// in the container, anchored to the sprite (either may be null), its body
// bound to the anchor under the bind name when that is not empty.
struct EventAddCharacterArgListType {
    using Policy = Dispatcher;
    std::string name;
    Sprite* sprite = nullptr;
    SpriteContainer* container = nullptr;
    std::string bindName;
};

} // namespace kesto
