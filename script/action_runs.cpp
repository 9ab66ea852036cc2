#include "script/action_runs.h"

#include "script/action.h"
#include "script/action_list.h"
#include "script/action_run.h"
#include "script/jump_label.h"
#include "script/record_pool.h"

#include <algorithm>

namespace kesto {
namespace {

struct RunLists {
    ActionRuns fresh;
    ActionRuns active;
    // Records cleared while the runs step iterates: given back when it ends.
    ActionRuns cleared;
    bool stepping = false;
    bool stoppingAll = false;
};

RunLists& runLists()
{
    static RunLists lists;
    return lists;
}

RecordPool<ActionRun>& actionRunPool()
{
    static RecordPool<ActionRun> pool;
    return pool;
}

// Gives a finished top-level run back, then calls its callback, which may
// start runs or stop them.
void finishQueuedRun(ActionRun* run)
{
    ActionListCallback callback = std::move(run->callback);
    SharedPtr<ActionList> list = std::move(run->list);
    Context context = run->context;
    void* owner = run->owner;
    giveActionRun(run);
    if (callback)
        callback(list, context, owner);
}

// Steps one record; true when it has finished.
bool updateActionRun(ActionRun& run)
{
    switch (run.kind) {
    case kDetachedRun: {
        if (!run.action)
            return true;
        int result = stepDetachedAction(run);
        // A detached action has no list whose label it could jump to: the
        // jump ends it, and the label in its slot is dropped.
        if (result == kActionJump) {
            freeJumpLabel(&run.state);
            result = kActionDone;
        }
        if (run.stopRequested) {
            run.stopRequested = false;
            if (result == kActionDone)
                run.action = nullptr;
            else
                stopDetachedRun(run);
            return true;
        }
        return result == kActionDone;
    }
    case kNestedRun:
        return false;
    default: {
        if (run.isPastEnd())
            return true;
        int result = runActionsFrom(run.list, run.position, &run.context, &run.state, run.owner, &run);
        if (result == kActionSuspend)
            return false;
        if (result == kActionJump)
            freeJumpLabel(&run.state);
        return true;
    }
    }
}

} // namespace

bool ActionRun::isPastEnd() const
{
    return position >= list->actions.size();
}

Action* ActionRun::waitingAction() const
{
    return isPastEnd() ? nullptr : list->actions[position];
}

ActionRun* takeActionRun()
{
    return actionRunPool().take();
}

void giveActionRun(ActionRun* run)
{
    actionRunPool().give(run);
}

std::size_t actionRunRecordCount()
{
    return actionRunPool().takenCount();
}

ActionRuns& newRuns()
{
    return runLists().fresh;
}

ActionRuns& activeRuns()
{
    return runLists().active;
}

bool isSteppingRuns()
{
    return runLists().stepping;
}

bool isStoppingAllRuns()
{
    return runLists().stoppingAll;
}

void updateActionRuns()
{
    RunLists& lists = runLists();
    if (lists.stepping)
        return;
    lists.active.insert(lists.active.end(), lists.fresh.begin(), lists.fresh.end());
    lists.fresh.clear();

    lists.stepping = true;
    ActionRuns& active = lists.active;
    for (std::size_t i = 0; i < active.size(); ++i) {
        ActionRun* run = active[i];
        if (!run)
            continue;
        bool finished = updateActionRun(*run);
        // A layer transition during the step cleared the lists: the record
        // now waits with the others to be given back below.
        if (i >= active.size())
            break;
        if (!finished)
            continue;
        active[i] = nullptr;
        if (run->kind == kQueuedRun)
            finishQueuedRun(run);
        else
            giveActionRun(run);
    }
    active.erase(std::remove(active.begin(), active.end(), nullptr), active.end());
    lists.stepping = false;
    clearActionRuns(lists.cleared);
}

void stopListRun(ActionRun& run)
{
    if (run.isPastEnd())
        return;
    if (run.busy) {
        run.stopRequested = true;
        return;
    }
    run.list->actions[run.position]->cancel(&run.context, &run.state);
    run.state = nullptr;
    run.position = run.list->actions.size();
}

void stopDetachedRun(ActionRun& run)
{
    if (!run.action)
        return;
    if (run.busy) {
        run.stopRequested = true;
        return;
    }
    run.action->cancel(&run.context, &run.state);
    run.action = nullptr;
    run.state = nullptr;
}

// A nested run is left to the action that holds it, whose cancel cancels it;
// one that is executing right now is stopped directly, as its holder cannot
// be cancelled before it returns.
void releaseActionRuns(ActionRuns& runs)
{
    // By index: a cancel may queue a new run onto this list.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ActionRun* run = runs[i];
        if (!run)
            continue;
        if (run->kind == kDetachedRun)
            stopDetachedRun(*run);
        else if (run->kind == kQueuedRun || run->busy)
            stopListRun(*run);
    }
}

void clearActionRuns(ActionRuns& runs)
{
    RunLists& lists = runLists();
    if (lists.stepping && &runs != &lists.cleared) {
        for (ActionRun* run : runs)
            if (run)
                lists.cleared.push_back(run);
        runs.clear();
        return;
    }
    ActionRuns taken;
    taken.swap(runs);
    for (ActionRun* run : taken)
        giveActionRun(run);
}

void stopAllActionRuns()
{
    RunLists& lists = runLists();
    bool outer = !lists.stoppingAll;
    lists.stoppingAll = true;
    releaseActionRuns(newRuns());
    releaseActionRuns(activeRuns());
    clearActionRuns(newRuns());
    clearActionRuns(activeRuns());
    if (outer)
        lists.stoppingAll = false;
}

} // namespace kesto
