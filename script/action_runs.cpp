#include "script/action_runs.h"

#include "script/action.h"
#include "script/action_list.h"

namespace kesto {

struct ActionRun {
    int kind = 0;
    SharedPtr<ActionList> list;
    Action* action = nullptr;
    void* owner = nullptr;
    ActionListCallback callback;
    std::size_t position = 0;
    Context context;
    void* state = nullptr;
};

ActionRuns& newRuns()
{
    static ActionRuns runs;
    return runs;
}

ActionRuns& activeRuns()
{
    static ActionRuns runs;
    return runs;
}

bool runActionList(Context context, void* owner, void* initialState, SharedPtr<ActionList> list,
                   ActionListCallback callback)
{
    if (!list)
        return true;
    void* state = initialState;
    for (std::size_t i = 0; i < list->actions.size(); ++i) {
        if (list->actions[i]->run(&context, &state) != kActionDone) {
            auto* run = new ActionRun{0, list, nullptr, owner, std::move(callback), i, context, state};
            newRuns().push_back(run);
            return false;
        }
        state = nullptr;
    }
    return true;
}

void updateActionRuns()
{
    ActionRuns& active = activeRuns();
    ActionRuns& fresh = newRuns();
    active.insert(active.end(), fresh.begin(), fresh.end());
    fresh.clear();
}

void releaseActionRuns(ActionRuns& runs)
{
    for (ActionRun* run : runs) {
        if (run->kind == 0 && run->position < run->list->actions.size()) {
            run->list->actions[run->position]->cancel(&run->context, &run->state);
            run->position = run->list->actions.size();
        }
    }
}

void clearActionRuns(ActionRuns& runs)
{
    for (ActionRun* run : runs)
        delete run;
    runs.clear();
}

} // namespace kesto
