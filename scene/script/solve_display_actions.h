#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "set_solve_display": chooses the flipbook that shows a solve count. Without
// a layer it sets the display of the sums over the whole stack (the block
// display with "secondary"); with one, that container's own display, or with
// "secondary" the display of its secondary solve states named "solve_state".
// A missing or empty flipbook clears the chosen display.
class SetSolveDisplay : public Action {
public:
    explicit SetSolveDisplay(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    LayerRef layer_;
    ObjectRef flipbook_;
    NameExpression solveState_;
    bool secondary_;
    bool showAll_;
};

// "set_solve_actions": the list run at the start of every solve check; an
// empty reference stops it.
class SetSolveActions : public Action {
public:
    explicit SetSolveActions(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    ActionListRef actionList_;
};

} // namespace actions

// Registers "set_solve_actions" and "set_solve_display".
void registerSolveDisplayActions();

} // namespace kesto
