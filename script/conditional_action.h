#pragma once

#include "core/shared_ptr.h"
#include "script/action.h"
#include "script/action_list.h"

namespace kesto {

struct XmlElement;

// The base of actions whose outcome chooses one of two action lists. The
// lists come from the element's "true" and "false" children; when it has
// neither, all its children form the true list. They are built without the
// "start" and "end" labels, so a jump to either from inside a branch passes
// up and restarts or ends the list that holds this action.
class ConditionalAction : public Action {
public:
    explicit ConditionalAction(const XmlElement* element);
    ~ConditionalAction() override;

    // Resumes the branch that waits in the slot; otherwise tests the
    // condition and runs the chosen branch.
    int run(Context* context, void** state) override;
    // Cancels the branch that waits in the slot.
    void cancel(Context* context, void** state) override;

    // Runs the chosen list as a nested list of this action's run and answers
    // what the action is to return; Done when that list is empty.
    int runBranch(Context* context, void** state, bool condition);

    SharedPtr<ActionList> trueList;
    SharedPtr<ActionList> falseList;

protected:
    // The condition, evaluated in the run's Context each time a run reaches
    // the action.
    virtual bool test(Context* context) = 0;
};

} // namespace kesto
