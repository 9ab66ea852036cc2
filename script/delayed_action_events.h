#pragma once

#include "core/event_policy.h"
#include "core/shared_ptr.h"
#include "script/watched.h"

#include <string>

namespace kesto {

class ActionList;

// Posted by "queue_delayed_actions": the name of a list to start at the next
// tick, resolved only then.
struct EventQueueDelayedActionsArgListType {
    using Policy = Dispatcher;
    std::string listName;
};

// Posted by "run_delayed_actions" (and the screen change): a list to start at
// the next tick as a run of its own in the context. The event keeps the list
// alive until it has fired. A run whose container or sprite is destroyed in
// the meantime is dropped.
struct EventRunDelayedActionsArgListType {
    using Policy = Dispatcher;
    SharedPtr<ActionList> list;
    WatchedContext context;
};

} // namespace kesto
