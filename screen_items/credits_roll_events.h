#pragma once

#include "core/event_policy.h"

namespace kesto {

// The scripts' commands to every credits roll: back to the first line, show
// the next line, stop.
struct EventRollCreditsStartArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

struct EventRollCreditsLineArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

struct EventRollCreditsStopArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

} // namespace kesto
