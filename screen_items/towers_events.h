#pragma once

#include "core/event_policy.h"

namespace kesto {

// Posted when the current Tower of London problem may have changed; the
// towers board draws the current problem again when it arrives.
struct EventTowersOfLondonUpdatedArgListType {
    using Policy = Dispatcher;
};

} // namespace kesto
