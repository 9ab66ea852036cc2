#pragma once

#include "actions/scene_condition.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"

namespace kesto {

struct XmlElement;

// The actions that drive the combo match and side match puzzles, and the
// walk condition on a layer's navigation network.
namespace actions {

// "add_combo_match": asks every loaded combo match puzzle whether the
// context's sprite matches an open element of its combination; the last
// puzzle to answer decides the branch, and none loaded means false.
class AddComboMatch : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "advance_combo_match_puzzle": every loaded combo match puzzle shows its
// current combination.
class AdvanceComboMatchPuzzle : public Action {
public:
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "rotate_side_match_piece": the piece of "sprite" turns at the next tick,
// after the list has moved on.
class RotateSideMatchPiece : public Action {
public:
    explicit RotateSideMatchPiece(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
};

// "if_can_walk": whether the layer's navigation network leads from "from"
// to "to"; an object always reaches itself. Ends in different layers take
// the false branch, a missing end takes neither, and a layer without a
// network reaches nothing but the object itself.
class IfCanWalk : public SceneCondition {
public:
    explicit IfCanWalk(const XmlElement* element);

    ObjectRef from;
    ObjectRef to;

protected:
    TestOutcome evaluate(Context* context) override;
};

} // namespace actions

// Registers the puzzle actions.
void registerPuzzleActions();

} // namespace kesto
