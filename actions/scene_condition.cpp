#include "actions/scene_condition.h"

#include "script/action.h"

namespace kesto::actions {

int SceneCondition::run(Context* context, void** state)
{
    // A branch that suspended goes on, whatever the objects look like now.
    if (*state)
        return ConditionalAction::run(context, state);
    TestOutcome outcome = evaluate(context);
    if (outcome == TestOutcome::Unresolved)
        return kActionDone;
    return runBranch(context, state, outcome == TestOutcome::True);
}

bool SceneCondition::test(Context* context)
{
    return evaluate(context) == TestOutcome::True;
}

} // namespace kesto::actions
