/*
 * Runs action lists until they end, jump out or have to wait, and keeps a record of what must go
 * on later. runActionsFrom is the common loop for top-level, nested and resumed lists. Until a run
 * first waits, its position and state are locals of the starting function; then they move into an
 * ActionRun placed in newRuns. One state slot serves the actions of a run in turn, so its content
 * must be handed over or released before the next one starts.
 */
#include "core/shared_ptr.h"
#include "script/action.h"
#include "script/action_list.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "script/jump_label.h"

namespace kesto {
namespace {

// A list that jumps backwards without ever waiting, or that keeps running
// itself as a nested list, would never give the tick back. Every outermost
// run call gets a budget of actions; once it is spent every loop of that call
// suspends where it stands, and its runs continue at the next runs step.
constexpr long kActionsPerCall = 100000;

struct RunBudget {
    int depth = 0;
    long actionsLeft = 0;
};

RunBudget& runBudget()
{
    static RunBudget budget;
    return budget;
}

class RunScope {
public:
    RunScope()
    {
        RunBudget& budget = runBudget();
        if (budget.depth++ == 0)
            budget.actionsLeft = kActionsPerCall;
    }
    ~RunScope() { --runBudget().depth; }

    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    // The count can fall below zero: a nested list may use up the last action, after which the
    // action holding it is charged too, giving -1.
    bool isSpent() const { return runBudget().actionsLeft <= 0; }
    void spend() { --runBudget().actionsLeft; }
};

void detachAction(const SharedPtr<ActionList>& list, Action* action, void* owner, const Context& context, void* state)
{
    ActionRun* run = takeActionRun();
    run->kind = kDetachedRun;
    // The list owns the action, so sharing the list keeps the action alive while the record refers
    // to it.
    run->list = list;
    run->action = action;
    run->owner = owner;
    run->context = context;
    run->state = state;
    newRuns().push_back(run);
}

// A stop reached the run while `action` executed: what the action still
// holds is released as a cancel would, and the run does not go on.
void settleStoppedAction(Action* action, int result, Context* context, void** slot)
{
    if (result == kActionSuspend || result == kActionDetach)
        action->cancel(context, slot);
    else if (result == kActionJump)
        freeJumpLabel(slot);
    *slot = nullptr;
}

std::size_t waitingRunCount(const ActionList* list)
{
    std::size_t count = 0;
    for (const ActionRun* run : activeRuns()) {
        if (run && (run->kind == kQueuedRun || run->kind == kNestedRun) && run->list.get() == list)
            ++count;
    }
    return count;
}

} // namespace

int runActionsFrom(const SharedPtr<ActionList>& list, std::size_t& position, Context* context, void** slot,
                   void* owner, ActionRun* record)
{
    RunScope scope;
    const std::vector<Action*>& actions = list->actions;
    while (position < actions.size()) {
        // Tested before an action starts, so position still names the action to run when the list
        // is continued.
        if (scope.isSpent())
            return kActionSuspend;
        Action* action = actions[position];
        if (record)
            record->busy = true;
        int result = action->run(context, slot);
        scope.spend();
        if (record) {
            record->busy = false;
            // Moving past the end and answering Done makes the caller treat the stopped run as
            // finished, whatever the action answered.
            if (record->stopRequested) {
                record->stopRequested = false;
                settleStoppedAction(action, result, context, slot);
                position = actions.size();
                return kActionDone;
            }
        }
        switch (result) {
        case kActionSuspend:
            return kActionSuspend;
        case kActionDetach:
            detachAction(list, action, owner, *context, *slot);
            *slot = nullptr;
            ++position;
            break;
        case kActionJump: {
            // The position found may be actions.size(), as for "end", which ends the loop. An
            // unknown label stays in the slot, so that the caller can pass it to an outer list or
            // free it.
            auto label = list->labels.find(jumpLabel(*slot));
            if (label == list->labels.end())
                return kActionJump;
            freeJumpLabel(slot);
            position = label->second;
            break;
        }
        default:
            *slot = nullptr;
            ++position;
            break;
        }
    }
    return kActionDone;
}

int stepDetachedAction(ActionRun& run)
{
    RunScope scope;
    run.busy = true;
    int result = run.action->run(&run.context, &run.state);
    run.busy = false;
    return result;
}

bool runActionList(Context context, void* owner, void* initialState, SharedPtr<ActionList> list,
                   ActionListCallback callback)
{
    if (!list)
        return true;
    // With a limit of 2 and two waiting runs, a third is refused and the answer is true, as for a
    // list that finished at once. The callback is not called in either case; it is kept only for a
    // run that waits.
    if (list->limit != 0 && waitingRunCount(list.get()) >= list->limit)
        return true;

    std::size_t position = 0;
    void* state = initialState;
    int result = runActionsFrom(list, position, &context, &state, owner, nullptr);
    // No outer list is left to search, so the label is released and the run counts as ended.
    if (result == kActionJump)
        freeJumpLabel(&state);
    if (result != kActionSuspend)
        return true;

    ActionRun* run = takeActionRun();
    run->kind = kQueuedRun;
    run->list = std::move(list);
    run->owner = owner;
    run->callback = std::move(callback);
    run->position = position;
    run->context = context;
    run->state = state;
    newRuns().push_back(run);
    return false;
}

int runNestedActionList(const SharedPtr<ActionList>& list, Context* context, void** callerState)
{
    // Too deep: the calling action goes on as if the list were empty.
    if (!list || runBudget().depth >= kMaxListNesting)
        return kActionDone;
    // An action may drop the caller's reference while the list runs; this copy keeps the list and
    // its actions alive.
    SharedPtr<ActionList> keep(list);
    std::size_t position = 0;
    void* state = nullptr;
    int result = runActionsFrom(keep, position, context, &state, nullptr, nullptr);
    if (result == kActionSuspend) {
        ActionRun* run = takeActionRun();
        run->kind = kNestedRun;
        run->list = keep;
        run->position = position;
        run->context = *context;
        run->state = state;
        newRuns().push_back(run);
        *callerState = run;
        return kActionSuspend;
    }
    if (result == kActionJump) {
        *callerState = state;
        return kActionJump;
    }
    return kActionDone;
}

int resumeNestedActionList(void** callerState)
{
    auto* run = static_cast<ActionRun*>(*callerState);
    int result = runActionsFrom(run->list, run->position, &run->context, &run->state, run->owner, run);
    if (result == kActionSuspend)
        return kActionSuspend;
    // Over: the record becomes a finished top-level run without a callback,
    // which the next runs step gives back.
    *callerState = result == kActionJump ? run->state : nullptr;
    // After a jump the position still stands at the jumping action, so it is moved to the end
    // here. The label now belongs to the caller's slot, and the record must not keep it as well.
    run->position = run->list->actions.size();
    run->state = nullptr;
    run->kind = kQueuedRun;
    return result;
}

void cancelNestedActionList(void** callerState)
{
    auto* run = static_cast<ActionRun*>(*callerState);
    if (run)
        stopListRun(*run);
}

bool nestedRefersTo(void** callerState, SpriteContainer* container)
{
    auto* run = static_cast<ActionRun*>(*callerState);
    if (!run)
        return false;
    // The question goes to the action the nested run waits at, with that run's own context and
    // state; a run past its end refers to nothing.
    Action* action = run->waitingAction();
    return action && action->refersTo(&run->context, &run->state, container);
}

} // namespace kesto
