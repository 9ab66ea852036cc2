#pragma once

#include "core/event_policy.h"
#include "core/shared_ptr.h"

#include <cstdint>
#include <string>

namespace kesto {

class ActionList;

// Posted to move the page of the inventory displays of the name (every
// display for the empty name): by `slots`, a whole page for 0, all the way
// for kAllTheWay.
struct EventInventoryPageArgListType {
    using Policy = Dispatcher;
    static constexpr std::uint32_t kAllTheWay = 4294967295u;
    std::uint32_t slots = 0;
    std::string name;
    bool forward = true;
};

// Posted to save or restore the page position of the named displays.
struct EventSaveRestoreInventoryPageArgListType {
    using Policy = Dispatcher;
    bool save = true;
    std::string name;
};

// Dispatched at once: each display queues the list for every visible slot
// that shows a registered item of the group (any for the empty group) and
// counts it in `handled`.
struct EventQueueInventoryActionListArgListType {
    using Policy = Dispatcher;
    std::string group;
    SharedPtr<ActionList> list;
    int* handled = nullptr;
};

} // namespace kesto
