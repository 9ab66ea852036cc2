#pragma once

#include "core/event_policy.h"

#include <string>

namespace kesto {

class Sprite;
class SpriteContainer;
class SpriteSet;

// Fired when the scene moves to another screen; every run and per-screen
// state ends.
struct EventLayerTransitionArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

// Fired by a sprite's destructor before anything is released.
struct EventDestroyingSpriteArgListType {
    using Policy = SafeDispatcher;
    Sprite* sprite = nullptr;
};

// Posted by a sprite whose named attribute was set; listeners see it at the
// next tick.
struct EventSpriteAttributeUpdatedArgListType {
    using Policy = Dispatcher;
    Sprite* sprite = nullptr;
    std::string name;
};

// Fired when a container is destroyed, before anything is released.
struct EventDestroyingLayerArgListType {
    using Policy = SafeDispatcher;
    SpriteContainer* container = nullptr;
};

// Fired by a sprite set's destructor, so that its holders drop it.
struct EventDestroyingSpriteSetArgListType {
    using Policy = SafeDispatcher;
    SpriteSet* set = nullptr;
};

// Fired when a container is shown or hidden, or the layers change: the item
// lists show what is on screen now.
struct EventUpdateItemListArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

} // namespace kesto
