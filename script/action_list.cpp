#include "script/action_list.h"

#include "script/action.h"

namespace kesto {

bool Action::refersTo(Context*, void**, SpriteContainer*)
{
    return false;
}

ActionList::ActionList(Action* action)
{
    actions.push_back(action);
}

ActionList::~ActionList()
{
    for (Action* action : actions)
        delete action;
}

SharedPtr<ActionList> makeSingleActionList(Action* action)
{
    return SharedPtr<ActionList>(new ActionList(action));
}

} // namespace kesto
