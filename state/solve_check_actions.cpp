/*
 * Implements two actions that split on whether a screen was named: an empty reference means the
 * stack as a whole, otherwise the one layer it resolves to. Both finish within a single run call,
 * so neither uses the state pointer. A named screen that does not resolve to a layer makes the
 * action do nothing.
 */
#include "state/solve_check_actions.h"

#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/solve_check_list.h"
#include "scene/containers/sprite_container.h"
#include "script/action_registry.h"

namespace kesto::actions {

CheckSolveState::CheckSolveState(const XmlElement* element) : screen(element->readText("screen")) {}

int CheckSolveState::run(Context* context, void**)
{
    if (screen.isEmpty())
        LayerStack::checkSolveState();
    else if (SpriteContainer* layer = screen.resolve(*context))
        layer->updateSolveState();
    return kActionDone;
}

HookCheckSolveState::HookCheckSolveState(const XmlElement* element)
    : screen(element->readText("screen")), actionList(element->readText("action_list"), true)
{
}

int HookCheckSolveState::run(Context* context, void**)
{
    // Resolved ahead of the branch because both paths take it; it may be null.
    const SharedPtr<ActionList>& list = actionList.resolveUnlessEmpty(*context);
    if (screen.isEmpty()) {
        setAllSolvedActions(list);
        return kActionDone;
    }
    if (SpriteContainer* layer = screen.resolve(*context)) {
        // A null list drops the hook set by an earlier run.
        if (list)
            layer->solveCheckHook = list;
        else
            layer->solveCheckHook.reset();
    }
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerSolveCheckActions()
{
    using namespace actions;
    registerAction("check_solve_state", createFromElement<CheckSolveState>);
    registerAction("hook_check_solve_state", createFromElement<HookCheckSolveState>);
}

} // namespace kesto
