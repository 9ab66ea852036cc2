#pragma once

#include "core/shared_ptr.h"
#include "script/context.h"

#include <functional>
#include <vector>

namespace kesto {

class ActionList;

using ActionListCallback = std::function<void(const SharedPtr<ActionList>& list, Context context, void* owner)>;

struct ActionRun;
using ActionRuns = std::vector<ActionRun*>;

// Starts a top-level run of the list. True when it completed at once (the
// callback is then not called); false when it waits and was queued.
bool runActionList(Context context, void* owner, void* initialState, SharedPtr<ActionList> list,
                   ActionListCallback callback);

// The runs step, the last update of every tick.
void updateActionRuns();

// The two process-wide run lists.
ActionRuns& newRuns();
ActionRuns& activeRuns();

// Used together to stop and forget every run: cancels what waits, then gives
// every record back without calling anything.
void releaseActionRuns(ActionRuns& runs);
void clearActionRuns(ActionRuns& runs);

} // namespace kesto
