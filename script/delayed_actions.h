#pragma once

#include "core/event_policy.h"
#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/context.h"

namespace kesto {

// Posted to start a list at the next tick, as a run of its own in the
// Context given, outside the run that asked for it. The posted event keeps
// the list alive until it has fired.
struct EventRunDelayedActionsArgListType {
    using Policy = Dispatcher;
    SharedPtr<ActionList> list;
    Context context;
};

// Connects the listener that starts the posted lists.
void connectDelayedActionHooks();

} // namespace kesto
