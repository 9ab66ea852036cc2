/*
 * Stores the two solve action lists in the layer stack's shared state, where checkSolveState picks
 * them up.
 */
#include "scene/containers/solve_check_list.h"

#include "scene/containers/layer_stack.h"

namespace kesto {

void setSolveActions(const SharedPtr<ActionList>& actions)
{
    SharedPtr<ActionList>& list = LayerStack::state().checkSolveActions;
    if (actions)
        list = actions;
    else
        list.reset();
}

void setAllSolvedActions(const SharedPtr<ActionList>& actions)
{
    // checkSolveState moves this list out before running it, so a list set by those very actions
    // stays for a later check.
    SharedPtr<ActionList>& list = LayerStack::state().allSolvedActions;
    if (actions)
        list = actions;
    else
        list.reset();
}

} // namespace kesto
