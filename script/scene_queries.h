#pragma once

#include <string>

namespace kesto {

class Pointer;
class Sprite;
class SpriteContainer;
struct StepTickets;

// What the action engine asks of the scene, whose objects it knows only by
// name. The scene unit that makes each kind of object gives the answers about
// it when it makes the first one, so any program that holds such an object
// can ask; an answer left unset means that no such object exists yet.
struct SceneQueries {
    StepTickets& (*spriteTickets)(Sprite* sprite) = nullptr;
    const std::string& (*spriteName)(const Sprite* sprite) = nullptr;
    const std::string& (*containerName)(const SpriteContainer* container) = nullptr;
    bool (*containsSprite)(const SpriteContainer* container, const Sprite* sprite) = nullptr;
    std::string (*cursorModeName)(const Pointer* pointer) = nullptr;
    // The layer stack's containers that name roots stand for; each gives
    // null when there is no such container.
    SpriteContainer* (*bottomLayer)() = nullptr;
    SpriteContainer* (*topLayer)() = nullptr;
    SpriteContainer* (*layerBelow)(const SpriteContainer* container) = nullptr;
    SpriteContainer* (*levelLayer)() = nullptr;
};

SceneQueries& sceneQueries();

} // namespace kesto
