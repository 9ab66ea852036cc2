/*
 * Runs one of two lists inside the calling run. The state slot tells the cases apart: empty means
 * test and choose, filled means a branch is waiting.
 */
#include "script/conditional_action.h"

#include "core/xml_element.h"
#include "script/action_runs.h"

namespace kesto {

ConditionalAction::ConditionalAction(const XmlElement* element)
{
    if (const XmlElement* branch = element->findChild("true"))
        trueList = makeActionList(branch, false);
    if (const XmlElement* branch = element->findChild("false"))
        falseList = makeActionList(branch, false);
    // With a "false" child alone this is skipped, so a true condition finds no list and finishes
    // at once.
    if (!trueList && !falseList && element->firstChild)
        trueList = makeActionList(element, false);
}

ConditionalAction::~ConditionalAction()
{
    falseList.reset();
    trueList.reset();
}

int ConditionalAction::run(Context* context, void** state)
{
    // The condition is not tested again on resuming, so a waiting branch continues even if the
    // condition has changed.
    if (*state)
        return resumeNestedActionList(state);
    return runBranch(context, state, test(context));
}

void ConditionalAction::cancel(Context*, void** state)
{
    if (*state)
        cancelNestedActionList(state);
}

int ConditionalAction::runBranch(Context* context, void** state, bool condition)
{
    const SharedPtr<ActionList>& branch = condition ? trueList : falseList;
    if (!branch)
        return kActionDone;
    return runNestedActionList(branch, context, state);
}

} // namespace kesto
