#pragma once

#include "core/shared_ptr.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <cstddef>

namespace kesto {

class Action;
class ActionList;

enum ActionRunKind : int {
    kQueuedRun = 0,   // a top-level run that waits; the tick steps it
    kNestedRun = 1,   // a nested run that waits; the action holding it resumes it
    kDetachedRun = 2, // an action that keeps running on its own
};

// The record of one run that lives across ticks. Records come from one pool
// and are in exactly one of the two run lists until they are given back.
struct ActionRun {
    int kind = kQueuedRun;
    SharedPtr<ActionList> list;
    Action* action = nullptr;
    void* owner = nullptr;
    ActionListCallback callback;
    std::size_t position = 0;
    Context context;
    void* state = nullptr;
    // Set while one of the run's actions executes. A stop that arrives then
    // cannot cancel that action under its own feet: it is only requested,
    // and the run ends when the action returns.
    bool busy = false;
    bool stopRequested = false;

    bool isPastEnd() const;
    // The action a list run waits at; null when it is past its end.
    Action* waitingAction() const;
};

ActionRun* takeActionRun();
void giveActionRun(ActionRun* run);
// Records taken and not yet given back.
std::size_t actionRunRecordCount();

// Runs `list` from `position` until an action waits, the list ends or a jump
// leaves it, and answers as Action::run does (never Detach). The position and
// the slot are the run's own and stay current while actions execute. `record`
// is the run's record when it has one.
int runActionsFrom(const SharedPtr<ActionList>& list, std::size_t& position, Context* context, void** slot,
                   void* owner, ActionRun* record);

// Runs a detached action once; answers as Action::run does.
int stepDetachedAction(ActionRun& run);

// Stops a list run: cancels the action it waits at and moves it past its end.
// A busy run only has the stop requested.
void stopListRun(ActionRun& run);
// Cancels a detached action and forgets it; requested only while it is busy.
void stopDetachedRun(ActionRun& run);

// The runs step is iterating activeRuns: cleared records must not be freed yet.
bool isSteppingRuns();
// Every run is being stopped and forgotten (a layer transition or the exit):
// a run started now would be dropped with the others.
bool isStoppingAllRuns();

} // namespace kesto
