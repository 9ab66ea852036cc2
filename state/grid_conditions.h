#pragma once

#include "actions/scene_condition.h"
#include "scene/script/object_ref.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The conditions on the placement of a grid control; a grid sprite without a
// grid counts as no pieces and no moves.
namespace actions {

// "if_grid_has_pieces": the true list while at least "amount" pieces stand
// on cells.
class IfGridHasPieces : public ConditionalAction {
public:
    explicit IfGridHasPieces(const XmlElement* element);

    ObjectRef grid;
    std::uint32_t amount;

protected:
    bool test(Context* context) override;
};

// "if_grid_has_move": with a "sprite", whether that piece can go "spaces"
// cells in the "direction" (up without one); else whether the grid's rules
// allow at least "amount" moves. A named piece that is not there runs
// neither list.
class IfGridHasMove : public SceneCondition {
public:
    explicit IfGridHasMove(const XmlElement* element);

    ObjectRef sprite;
    ObjectRef grid;
    float direction;
    std::uint32_t spaces;
    std::uint32_t amount;

protected:
    TestOutcome evaluate(Context* context) override;
};

} // namespace actions

// Registers the grid conditions.
void registerGridConditions();

} // namespace kesto
