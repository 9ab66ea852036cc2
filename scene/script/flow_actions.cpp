/*
 * Steers the running list or starts another one inside it, and registers the flow actions under
 * their script names. What an action has to pass on goes through the run's state pointer: a jump
 * leaves its label there, and a nested list keeps its progress there between calls. The exit
 * actions use no state and act on the whole application instead.
 */
#include "scene/script/flow_actions.h"

#include "core/app_lifetime.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "script/jump_label.h"

namespace kesto {
namespace actions {

Goto::Goto(const XmlElement* element) : label(element->readText("label")) {}

int Goto::run(Context* context, void** state)
{
    // The label must be in the state before kActionJump is returned, as the return value alone
    // does not say where to go. It is evaluated on each run, so the target can depend on the
    // context.
    setJumpLabel(state, label.evaluate(*context));
    return kActionJump;
}

int ExitGame::run(Context*, void**)
{
    fireEvent<EventExitRequestArgListType>(false);
    return kActionDone;
}

int SuspendExitRequest::run(Context*, void**)
{
    App::setExitSuspended(true);
    return kActionDone;
}

RunActionList::RunActionList(const XmlElement* element) : actionList(element->readText("action_list"), false) {}

int RunActionList::run(Context* context, void** state)
{
    // A set state means the nested list is still waiting. It is resumed without resolving the
    // reference again, so a name that has since come to mean another list does not switch lists
    // midway.
    if (*state)
        return resumeNestedActionList(state);
    return runNestedActionList(actionList.resolve(*context), context, state);
}

void RunActionList::cancel(Context*, void** state)
{
    // Without a state no nested list is under way, and there is nothing to cancel.
    if (*state)
        cancelNestedActionList(state);
}

bool RunActionList::refersTo(Context*, void** state, SpriteContainer* container)
{
    // The action holds no container of its own between calls, so the nested run answers for it.
    return nestedRefersTo(state, container);
}

} // namespace actions

void registerFlowActions()
{
    using namespace actions;
    // The factories that ignore their element build actions that read no attributes.
    registerAction("exit_game", [](const XmlElement*) -> Action* { return new ExitGame(); });
    registerAction("goto", [](const XmlElement* element) -> Action* { return new Goto(element); });
    registerAction("no_op", [](const XmlElement*) -> Action* { return new NoOp(); });
    registerAction("queue_action_list",
                   [](const XmlElement* element) -> Action* { return new QueueActionList(element); });
    registerAction("queue_bound_action_list",
                   [](const XmlElement* element) -> Action* { return new QueueBoundActionList(element); });
    registerAction("random_actions", [](const XmlElement* element) -> Action* { return new RandomActions(element); });
    registerAction("run_action_list", [](const XmlElement* element) -> Action* { return new RunActionList(element); });
    registerAction("suspend_exit_request", [](const XmlElement*) -> Action* { return new SuspendExitRequest(); });
}

} // namespace kesto
