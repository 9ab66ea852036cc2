#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "script/action.h"

namespace kesto {

struct XmlElement;

// The actions that drive the solve check of the layers.
namespace actions {

// "check_solve_state": without "screen", the solve check of the whole stack
// (its check list first); with it, that layer's solve state alone.
class CheckSolveState : public Action {
public:
    explicit CheckSolveState(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef screen;
};

// "hook_check_solve_state": with "screen", the list runs before that layer's
// solve state is evaluated at every check; without it, the list runs once,
// when a check finds every container solved, unless a screen change drops it
// first. No list removes the hook.
class HookCheckSolveState : public Action {
public:
    explicit HookCheckSolveState(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef screen;
    ActionListRef actionList;
};

} // namespace actions

// Registers the solve check actions.
void registerSolveCheckActions();

} // namespace kesto
