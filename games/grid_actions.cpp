/*
 * These actions change which piece is linked to which cell of a grid, and copy that placement to
 * or from the active profile. Each run resolves its grid path first and ends at once when no grid
 * comes back. A move unlinks the piece from its old cell before occupying the new one, and looks
 * cells and pieces up by their sprites. All runs report kActionDone immediately, so no state is
 * carried between calls.
 */
#include "games/grid_actions.h"

#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "screen_items/grid_control.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "state/grid_control_section.h"
#include "state/profile.h"

namespace kesto::actions {
namespace {

using screenItems::GridControl;

// The resolved sprite goes to fromSprite unchecked, so callers need to test just the returned
// grid.
GridControl* gridOfPath(const ObjectRef& grid, const Context& context)
{
    return GridControl::fromSprite(grid.resolve(context));
}

// An empty path means the script named no sprite: it gives null without being resolved.
Sprite* optionalSprite(const ObjectRef& path, const Context& context)
{
    return path.isEmpty() ? nullptr : path.resolve(context);
}

} // namespace

SaveRestoreGrid::SaveRestoreGrid(const XmlElement* element, bool saveGrid)
    : grid(element->readText("grid")), save(saveGrid)
{
}

int SaveRestoreGrid::run(Context* context, void**)
{
    GridControl* board = gridOfPath(grid, *context);
    if (!board)
        return kActionDone;
    if (!save) {
        board->restoreFromProfile();
        return kActionDone;
    }
    // Saving needs an active profile section to write to; without one the run ends with nothing
    // stored.
    if (auto* saved = activeSection<profileSections::GridControl>())
        saved->storeGrid(*board);
    return kActionDone;
}

OccupyDeoccupySpace::OccupyDeoccupySpace(const XmlElement* element, bool occupySpace)
    : grid(element->readText("grid")), space(element->readText("space")), piece(element->readText("piece")),
      occupy(occupySpace)
{
    std::int32_t skip = 0;
    // The attribute is a number, and any value but 0 skips the rules and the release of the old
    // cell.
    element->readInt("skip_deoccupy", skip, 0);
    skipDeoccupy = skip != 0;
}

int OccupyDeoccupySpace::run(Context* context, void**)
{
    if (occupy)
        occupySpace(*context);
    else
        deoccupySpace(*context);
    return kActionDone;
}

// No validity test: the script has chosen the space, for instance the one
// the follow filter snapped the piece to.
void OccupyDeoccupySpace::occupySpace(const Context& context)
{
    GridControl* board = gridOfPath(grid, context);
    if (!board)
        return;
    Sprite* spaceSprite = optionalSprite(space, context);
    Sprite* pieceSprite = optionalSprite(piece, context);
    // The rules read the piece's cell, so a move without a piece runs none;
    // they are tested while the piece still stands on its old cell.
    if (!skipDeoccupy && board->findPieceBySprite(pieceSprite)) {
        // A false result ends the run before any link has changed here, so the piece keeps its old
        // cell.
        if (!board->applyRules(pieceSprite, spaceSprite))
            return;
        // The piece is looked up again instead of being kept from the test above, because the
        // rules have run in between and may have changed the board.
        if (GridControl::Piece* moving = board->findPieceBySprite(pieceSprite))
            GridControl::unlinkPiece(*moving);
    }
    GridControl::Cell* cell = board->findCellBySprite(spaceSprite);
    GridControl::Piece* moving = board->findPieceBySprite(pieceSprite);
    if (cell && moving)
        GridControl::occupy(*cell, *moving);
}

void OccupyDeoccupySpace::deoccupySpace(const Context& context)
{
    GridControl* board = gridOfPath(grid, context);
    if (!board)
        return;
    // The piece takes precedence: the space is consulted only when no piece of this grid is found,
    // whether none was named or the named sprite is not one.
    if (GridControl::Piece* leaving = board->findPieceBySprite(optionalSprite(piece, context))) {
        GridControl::unlinkPiece(*leaving);
        return;
    }
    if (GridControl::Cell* cell = board->findCellBySprite(optionalSprite(space, context)))
        GridControl::unlinkCell(*cell);
}

MoveInGrid::MoveInGrid(const XmlElement* element)
    : sprite(element->readText("sprite")), grid(element->readText("grid")),
      actions(element->readText("actions"), false), bindName(element->readText("bind_name"))
{
    element->readDirection(direction, 0.0f);
}

int MoveInGrid::run(Context* context, void**)
{
    GridControl* board = gridOfPath(grid, *context);
    SpriteContainer* pieceLayer = nullptr;
    Sprite* pieceSprite = sprite.resolve(*context, &pieceLayer);
    // The move is tested for one step before anything is touched, so a refused move leaves links,
    // binding and location as they were.
    if (!board || !pieceSprite || !board->canMove(pieceSprite, direction, 1))
        return kActionDone;
    Sprite* target = board->neighbourCellSprite(pieceSprite, direction);
    GridControl::Cell* cell = board->findCellBySprite(target);
    GridControl::Piece* moving = board->findPieceBySprite(pieceSprite);
    if (!cell || !moving)
        return kActionDone;
    // The old link must go before the new one is made, or the cell left behind would still count
    // as held.
    GridControl::unlinkPiece(*moving);
    GridControl::occupy(*cell, *moving);
    // Binding comes before the actions or the jump, so a list started below already finds the
    // piece bound to its new cell's sprite.
    if (!bindName.isEmpty())
        pieceSprite->bindSprite(board->layer, target, bindName.evaluate(*context));
    const SharedPtr<ActionList>& list = actions.resolveUnlessEmpty(*context);
    if (list && !list->actions.empty()) {
        // The list runs with the piece's own layer and sprite as context, not the caller's. This
        // action does not wait for it: the completion callback is empty and the run is done at
        // once.
        runActionList(Context{pieceLayer, pieceSprite, nullptr}, nullptr, nullptr, list,
                      [](const SharedPtr<ActionList>&, Context, void*) {});
        return kActionDone;
    }
    pieceSprite->location = target->location;
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

// Paired names share a class and differ in the flag passed, hence the lambdas.
void registerGridActions()
{
    registerAction("save_grid", [](const XmlElement* element) -> Action* {
        return new actions::SaveRestoreGrid(element, true);
    });
    registerAction("restore_grid", [](const XmlElement* element) -> Action* {
        return new actions::SaveRestoreGrid(element, false);
    });
    registerAction("occupy_space", [](const XmlElement* element) -> Action* {
        return new actions::OccupyDeoccupySpace(element, true);
    });
    registerAction("deoccupy_space", [](const XmlElement* element) -> Action* {
        return new actions::OccupyDeoccupySpace(element, false);
    });
    registerAction("move_in_grid", createFromElement<actions::MoveInGrid>);
}

} // namespace kesto
