/*
 * Answers script conditions about the pieces on a grid control. Each test resolves its references
 * again in the run's Context, then asks the control for a count or for whether a move is possible.
 */
#include "state/grid_conditions.h"

#include "core/xml_element.h"
#include "screen_items/grid_control.h"
#include "script/action_registry.h"

namespace kesto::actions {
namespace {

screenItems::GridControl* resolveGrid(const ObjectRef& grid, const Context& context)
{
    return screenItems::GridControl::fromSprite(grid.resolve(context));
}

std::uint32_t gridCount(const XmlElement* element, const char* name, std::uint32_t absent)
{
    std::uint32_t value = absent;
    element->readUnsigned(name, value, absent);
    return value;
}

} // namespace

IfGridHasPieces::IfGridHasPieces(const XmlElement* element)
    : ConditionalAction(element), grid(element->readText("grid")), amount(gridCount(element, "amount", 1))
{
}

bool IfGridHasPieces::test(Context* context)
{
    const screenItems::GridControl* board = resolveGrid(grid, *context);
    // A missing grid counts as 0, which fails the default "amount" of 1 but meets an "amount" of
    // 0.
    auto count = static_cast<std::uint32_t>(board ? board->countPlacedPieces() : 0);
    return count >= amount;
}

IfGridHasMove::IfGridHasMove(const XmlElement* element)
    : SceneCondition(element), sprite(element->readText("sprite")), grid(element->readText("grid")),
      direction(0.0f), spaces(gridCount(element, "spaces", 1)), amount(gridCount(element, "amount", 1))
{
    element->readDirection(direction, 0.0f);
}

TestOutcome IfGridHasMove::evaluate(Context* context)
{
    const screenItems::GridControl* board = resolveGrid(grid, *context);
    // A named piece is judged by "direction" and "spaces" alone; "amount" matters only without
    // one.
    if (!sprite.isEmpty()) {
        Sprite* piece = sprite.resolve(*context);
        // The piece is looked at before the grid: without the piece the outcome is Unresolved,
        // while a piece without a grid is an ordinary false and runs the false list.
        if (!piece)
            return TestOutcome::Unresolved;
        return outcomeOf(board && board->canMove(piece, direction, spaces));
    }
    auto count = static_cast<std::uint32_t>(board ? board->countValidMoves() : 0);
    return outcomeOf(count >= amount);
}

} // namespace kesto::actions

namespace kesto {

void registerGridConditions()
{
    registerAction("if_grid_has_pieces", createFromElement<actions::IfGridHasPieces>);
    registerAction("if_grid_has_move", createFromElement<actions::IfGridHasMove>);
}

} // namespace kesto
