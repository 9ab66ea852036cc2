#pragma once

#include "core/shared_ptr.h"
#include "script/context.h"

#include <functional>
#include <vector>

namespace kesto {

class ActionList;
class SpriteContainer;

using ActionListCallback = std::function<void(const SharedPtr<ActionList>& list, Context context, void* owner)>;

struct ActionRun;
using ActionRuns = std::vector<ActionRun*>;

// Starts a top-level run of the list at once. True when it completed at once,
// or was refused because the list's limit of waiting runs is reached; the
// callback is then not called. False when it waits: it was queued, and the
// callback is called when it completes.
bool runActionList(Context context, void* owner, void* initialState, SharedPtr<ActionList> list,
                   ActionListCallback callback);

// Runs a list from its first action as part of the calling action's run and
// answers what that action is to return. A run that waits leaves its record
// in the caller's slot; a jump it cannot resolve leaves the label there.
int runNestedActionList(const SharedPtr<ActionList>& list, Context* context, void** callerState);
// Continues the nested run whose record lies in the caller's slot.
int resumeNestedActionList(void** callerState);
// Cancels the action at which the nested run in the caller's slot waits.
void cancelNestedActionList(void** callerState);
// Whether the action at which the nested run waits uses an object of the container.
bool nestedRefersTo(void** callerState, SpriteContainer* container);

// The runs step, the last update of every tick.
void updateActionRuns();

// The two process-wide run lists: runs started since the last runs step, and
// the runs that step steps.
ActionRuns& newRuns();
ActionRuns& activeRuns();

// Stops every run of the list started with that owner tag. Without
// keepCallbacks their callbacks are dropped; with it each stopped top-level
// run still gets its callback at the next runs step.
void cancelActionRuns(ActionRuns& runs, void* owner, bool keepCallbacks);
void cancelOwnerRuns(void* owner, bool keepCallbacks);
// Whether a run started with that owner tag is still under way in either list.
bool ownerHasRuns(void* owner);

// Used together to stop and forget every run: cancels what waits, then gives
// every record back without calling anything.
void releaseActionRuns(ActionRuns& runs);
void clearActionRuns(ActionRuns& runs);
// Both on both lists, as at a layer transition and at exit.
void stopAllActionRuns();

// Connects the listeners that stop runs when a container is destroyed and at
// every layer transition.
void connectActionRunHooks();

} // namespace kesto
