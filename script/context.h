#pragma once

namespace kesto {

class SpriteContainer;
class Sprite;
class Pointer;

// What a run of actions is about. Never owns what it points to.
struct Context {
    SpriteContainer* container = nullptr;
    Sprite* sprite = nullptr;
    Pointer* pointer = nullptr;
};

} // namespace kesto
