#pragma once

#include "core/event_policy.h"

namespace kesto {

// Fired by App::shutdown; every clean-up listener runs.
struct EventShutdownArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

// Posted when an exit request goes through; the platform begins the exit.
struct EventExitArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

// Fired when the window gains or loses the focus.
struct EventAppFocusArgListType {
    using Policy = SafeDispatcher;
    bool focused = false;
};

// Posted by the set_window_size action.
struct EventSetWindowedSizeArgListType {
    using Policy = Dispatcher;
    int width = 0;
    int height = 0;
};

} // namespace kesto
