#pragma once

#include "core/event_policy.h"

#include <cstdint>
#include <string>

namespace kesto {

class Sprite;

// Posted when the player picks a sprite of a level display; the display that
// owns the sprite selects that slot's level at the next dispatch.
struct EventSelectLevelArgListType {
    using Policy = SafeDispatcher;
    // May be null, and is only compared: it may be gone by the dispatch.
    Sprite* sprite = nullptr;
};

// Dispatched at once: the level displays of the name (every one for the empty
// name) show the page that holds the level.
struct EventSetLevelDisplayArgListType {
    using Policy = Dispatcher;
    std::string name;
    // -1 for the active profile's current level.
    std::int32_t level = -1;
    // 0 for the display's number of slots.
    std::int32_t pageSize = 0;
};

// Dispatched at once: the level displays of the name move their page.
struct EventLevelDisplayPageArgListType {
    using Policy = Dispatcher;
    std::string name;
    // 0 for the display's number of slots.
    std::int32_t amount = 0;
    bool forward = true;
};

} // namespace kesto
