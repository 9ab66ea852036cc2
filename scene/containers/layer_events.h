#pragma once

#include "core/event_policy.h"

#include <cstdint>
#include <string>

namespace kesto {

class SpriteContainer;

// The changes of the layer stack that actions ask for. They are posted, so
// they take effect at the next tick, outside every update and draw pass; the
// layer stack's listeners are connected at start-up.

// Posted through LayerStack::postRemove. The container's serial tells the
// container posted from one that took its address after it was destroyed.
struct EventRemoveLayerArgListType {
    using Policy = SafeDispatcher;
    SpriteContainer* container = nullptr;
    std::uint64_t serial = 0;
};

struct EventRemoveTopLayerArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

struct EventRemoveTopmostLayerArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

struct EventLockTopmostLayerArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

struct EventRemoveAllLayersArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

// Fired by a layer load before it creates a layer: a pending removal of a
// layer of that name answers with the layer in the result slot and drops the
// removal, so that the load reuses the layer.
struct EventCancelPendingRemoveLayerArgListType {
    using Policy = Dispatcher;
    std::string name;
    SpriteContainer** result = nullptr;
};

// The screen becomes the only layer of the stack.
struct EventSetScreenArgListType {
    using Policy = SafeDispatcher;
    std::string name;
};

// The screen becomes the topmost layer, loaded at once; with runActions the
// named action list runs once it has loaded.
struct EventSetTopmostScreenArgListType {
    using Policy = SafeDispatcher;
    std::string name;
    bool runActions = false;
    std::string actionListName;
};

// The game data's screen sequence moves on to its next screen.
struct EventSetNextScreenArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

} // namespace kesto
