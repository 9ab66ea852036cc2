/*
 * Keeps the placement of pieces on the cells of a grid and decides which moves its rules allow. A
 * placement is a pair of pointers, from cell to piece and from piece to cell, and the methods that
 * change it keep both sides in step. Queries arrive with sprites, which are first turned into
 * cells or pieces; the move checks then go through isValidMove to the recursive testRule. Action
 * lists run by applyRules may destroy the grid itself, so a shared flag outlives it to tell. The
 * grid deletes itself when its layer is destroyed.
 */
#include "screen_items/grid_control.h"

#include "core/event.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/script/object_ref.h"
#include "script/scene_events.h"
#include "state/grid_control_section.h"
#include "state/profile.h"

#include <cmath>

namespace kesto::screenItems {

GridControl::GridControl(Sprite* gridSprite, SpriteContainer* gridLayer)
    : sprite(gridSprite), layer(gridLayer), attachment_(newAttachedObject(SnapGrid::typeId(), "grid_control", static_cast<SnapGrid*>(this)))
{
    // The sprite may go before the layer: the grid then forgets it, so that it
    // never reaches back into a destroyed sprite.
    attachment_->setDetachedHook([](Sprite*, const AttachedObject* record) {
        // The record was given a SnapGrid pointer, so the untyped data must be cast back to that
        // same type before going on to GridControl.
        auto* grid = static_cast<GridControl*>(static_cast<SnapGrid*>(record->data));
        grid->sprite = nullptr;
        grid->attachment_ = nullptr;
        freeAttachedObject(record);
    });
    destroyingLayerConnection_ =
        Event<EventDestroyingLayerArgListType>::connect([this](const EventDestroyingLayerArgListType& args) {
            // The grid must live on the heap, and its members are out of bounds once this has run.
            if (args.container == layer)
                delete this;
        });
    // The record reports only the loss of the grid's own sprite; cell and piece sprites are
    // watched through this event.
    destroyingSpriteConnection_ = Event<EventDestroyingSpriteArgListType>::connect(
        [this](const EventDestroyingSpriteArgListType& args) { forgetSprite(args.sprite); });
    if (sprite)
        sprite->pushAttached(attachment_);
}

GridControl::~GridControl()
{
    *alive_ = false;
    Event<EventDestroyingLayerArgListType>::disconnect(destroyingLayerConnection_);
    Event<EventDestroyingSpriteArgListType>::disconnect(destroyingSpriteConnection_);
    // Detaching runs the hook above, which frees the record. A grid built without a sprite never
    // handed its record over and frees it here itself.
    if (sprite && attachment_)
        sprite->detach(attachment_);
    else if (attachment_)
        freeAttachedObject(attachment_);
}

GridControl* GridControl::fromSprite(const Sprite* host)
{
    // Boards of no other kind are snap grids, so the first one is the grid.
    return static_cast<GridControl*>(SnapGrid::fromSprite(host));
}

void GridControl::forgetSprite(const Sprite* destroyed)
{
    if (!destroyed)
        return;
    // Only the sprite pointers are cleared. The cells, the pieces and their links remain, so a
    // piece without a sprite still occupies its cell.
    for (const auto& cell : cells)
        if (cell->sprite == destroyed)
            cell->sprite = nullptr;
    for (const auto& piece : pieces)
        if (piece->sprite == destroyed)
            piece->sprite = nullptr;
}

GridControl::Piece* GridControl::findPieceBySprite(const Sprite* pieceSprite) const
{
    // Entries whose sprite was destroyed hold null, so a null argument would otherwise match one
    // of them.
    if (!pieceSprite)
        return nullptr;
    for (const auto& piece : pieces)
        if (piece->sprite == pieceSprite)
            return piece.get();
    // An occupied cell's sprite stands for the piece on it, so callers may pass either. A direct
    // match with a piece is preferred.
    for (const auto& cell : cells)
        if (cell->sprite == pieceSprite && cell->piece)
            return cell->piece;
    return nullptr;
}

GridControl::Cell* GridControl::findCellBySprite(const Sprite* sprite) const
{
    if (!sprite)
        return nullptr;
    for (const auto& cell : cells)
        if (cell->sprite == sprite)
            return cell.get();
    // In the same way, the sprite of a placed piece stands for the cell beneath it.
    for (const auto& piece : pieces)
        if (piece->sprite == sprite && piece->cell)
            return piece->cell;
    return nullptr;
}

GridControl::Cell* GridControl::cellAt(int row, int column) const
{
    for (const auto& cell : cells)
        if (cell->row == row && cell->column == column)
            return cell.get();
    return nullptr;
}

bool GridControl::neighbourCell(const Cell& cell, float angle, int& row, int& column) const
{
    // Angles are radians compared with a small tolerance, since computed ones seldom equal a
    // quarter turn exactly.
    constexpr float kTolerance = 0.001f;
    auto about = [angle](float direction) { return std::fabs(angle - direction) <= kTolerance; };
    row = cell.row;
    column = cell.column;
    // Angle 0 goes to the next row and a quarter turn to the next column. Any other angle than
    // these four, a full turn included, leaves the place unchanged, and the result is then the
    // cell itself.
    if (about(0.0f))
        ++row;
    else if (about(kPi / 2.0f))
        ++column;
    else if (about(kPi))
        --row;
    else if (about(kPi * 1.5f))
        --column;
    if (row >= 0 && row < rows && column >= 0 && column < columns)
        return true;
    // With 4 rows, a step at angle 0 from row 3 gives row 4, which is outside; the outputs then
    // return to the starting place. A true result does not promise that a cell is listed there, so
    // callers check cellAt for null.
    row = cell.row;
    column = cell.column;
    return false;
}

void GridControl::placePiece(const Sprite* cellSprite, const Sprite* pieceSprite)
{
    Cell* cell = findCellBySprite(cellSprite);
    Piece* piece = findPieceBySprite(pieceSprite);
    if (!cell || !piece)
        return;
    // Both lookups are done by now, as they may depend on the links cut here. If A moves from cell
    // 1 to cell 2, where B stands, cell 1 becomes empty, B is left without a cell and A takes cell
    // 2. No rule is consulted.
    unlinkPiece(*piece);
    unlinkCell(*cell);
    occupy(*cell, *piece);
}

// Overwrites both pointers without looking at the old ones, so both sides must be unlinked
// beforehand or a former partner would keep pointing here.
void GridControl::occupy(Cell& cell, Piece& piece)
{
    cell.piece = &piece;
    piece.cell = &cell;
}

void GridControl::unlinkPiece(Piece& piece)
{
    // The far side is cleared only if it still points back, so a link that now belongs to another
    // piece survives.
    if (piece.cell && piece.cell->piece == &piece)
        piece.cell->piece = nullptr;
    piece.cell = nullptr;
}

void GridControl::unlinkCell(Cell& cell)
{
    if (cell.piece && cell.piece->cell == &cell)
        cell.piece->cell = nullptr;
    cell.piece = nullptr;
}

Sprite* GridControl::neighbourCellSprite(const Sprite* sprite, float angle) const
{
    const Cell* cell = findCellBySprite(sprite);
    int row = 0;
    int column = 0;
    if (!cell || !neighbourCell(*cell, angle, row, column))
        return nullptr;
    const Cell* neighbour = cellAt(row, column);
    return neighbour ? neighbour->sprite : nullptr;
}

Sprite* GridControl::cellSpriteOfPiece(const Sprite* pieceSprite) const
{
    const Piece* piece = findPieceBySprite(pieceSprite);
    return piece && piece->cell ? piece->cell->sprite : nullptr;
}

void GridControl::clearPlacement()
{
    for (const auto& cell : cells) {
        if (cell->piece)
            cell->piece->cell = nullptr;
        cell->piece = nullptr;
    }
}

void GridControl::placePieceByPath(const std::string& cellPath, const std::string& piecePath)
{
    // The context is empty, so the paths get no layer or sprite to start from. If either one finds
    // nothing, the placement stays as it was.
    Sprite* cellSprite = ObjectRef(cellPath).resolve(Context{});
    Sprite* pieceSprite = ObjectRef(piecePath).resolve(Context{});
    if (cellSprite && pieceSprite)
        placePiece(cellSprite, pieceSprite);
}

void GridControl::restoreFromProfile()
{
    auto* saved = activeSection<profileSections::GridControl>();
    if (!saved || !layer || !sprite || !saved->hasGrid(*this))
        return;
    // Clearing waits until the profile is known to hold this grid; otherwise the present placement
    // is kept.
    clearPlacement();
    saved->restoreGrid(*this, layer, sprite);
}

bool GridControl::canMove(const Sprite* pieceSprite, float angle, unsigned steps) const
{
    const Piece* piece = findPieceBySprite(pieceSprite);
    if (!piece || !piece->cell)
        return false;
    const Cell* reached = piece->cell;
    // Each cell on the way must be acceptable, not just the last. The piece is not moved
    // meanwhile, so two steps from row 1 test rows 2 and 3 both as moves from row 1. Zero steps
    // succeed for any placed piece.
    for (unsigned step = 0; step < steps; ++step) {
        int row = 0;
        int column = 0;
        if (!neighbourCell(*reached, angle, row, column))
            return false;
        reached = cellAt(row, column);
        if (!reached || !isValidMove(piece, *reached))
            return false;
    }
    return true;
}

int GridControl::countPlacedPieces() const
{
    int count = 0;
    for (const auto& piece : pieces)
        count += piece->cell ? 1 : 0;
    return count;
}

int GridControl::countValidMoves() const
{
    int count = 0;
    for (const auto& piece : pieces) {
        if (!piece->cell)
            continue;
        for (const auto& cell : cells) {
            if (cell->piece)
                continue;
            // This counts accepting rules, not distinct moves: one piece, two free cells and two
            // rules that accept both make 4. Without rules the count is 0, although isValidMove
            // then accepts free cells.
            for (const auto& rule : rules)
                count += testRule(rule.get(), piece.get(), *cell) ? 1 : 0;
        }
    }
    return count;
}

bool GridControl::isValidMove(const Sprite* pieceSprite, const Sprite* targetCellSprite) const
{
    const Cell* target = findCellBySprite(targetCellSprite);
    return target && isValidMove(findPieceBySprite(pieceSprite), *target);
}

bool GridControl::applyRules(const Sprite* pieceSprite, const Sprite* targetCellSprite)
{
    const Piece* piece = findPieceBySprite(pieceSprite);
    const Cell* target = findCellBySprite(targetCellSprite);
    if (!target)
        return true;
    // Every accepting rule is found before any list runs: a list may change
    // the placement the later rules would be tested on.
    std::vector<std::pair<const RuleNode*, Piece*>> accepted;
    for (const auto& rule : rules) {
        if (rule->pieceActions.isEmpty() || !testRule(rule.get(), piece, *target))
            continue;
        // The place is reckoned from the target cell, not from where the piece stands, and the
        // list will run on whichever piece is found there.
        const Cell* picked = ruleCell(*rule, *target);
        if (picked && picked->piece)
            accepted.emplace_back(rule.get(), picked->piece);
    }
    // The local copy keeps the flag readable after the grid and its own member are gone.
    std::shared_ptr<bool> alive = alive_;
    for (const auto& [rule, victim] : accepted) {
        // An earlier list may have destroyed this piece's sprite.
        if (!victim->sprite)
            continue;
        Context on{layer, victim->sprite, nullptr};
        runReferencedActionList(rule->pieceActions, on, on);
        // False means that the grid was destroyed by the list, so the caller must not use it
        // again; every other way out returns true.
        if (!*alive)
            return false;
    }
    return true;
}

GridControl::Cell* GridControl::ruleCell(const RuleNode& rule, const Cell& target) const
{
    // If a modifier takes 1 from row 0, the unsigned result 4294967295 reads back as -1, a row
    // outside the grid, instead of wrapping to the far side.
    return cellAt(static_cast<int>(rule.rowValue.apply(static_cast<std::uint32_t>(target.row))),
                  static_cast<int>(rule.columnValue.apply(static_cast<std::uint32_t>(target.column))));
}

bool GridControl::isValidMove(const Piece* piece, const Cell& target) const
{
    if (!piece)
        return !target.piece;
    // The piece's own cell is exempt, since it is occupied by the piece itself; any other target
    // must be free and unblocked.
    if (piece->cell != &target && (target.block || target.piece))
        return false;
    if (rules.empty())
        return true;
    bool accepted = false;
    // One accepting rule is enough. With testRule on the left, the remaining rules are still
    // evaluated after a match.
    for (const auto& rule : rules)
        accepted = testRule(rule.get(), piece, target) || accepted;
    return accepted;
}

bool GridControl::testRule(const RuleNode* node, const Piece* piece, const Cell& target) const
{
    // A missing branch counts as a refusal, so it fails an "and" node, while an "or" node can
    // still pass through its other side.
    if (!node)
        return false;
    // The modifiers work in unsigned arithmetic; places are read back signed.
    auto modified = [](const IntValueModifier& value, int place) {
        return static_cast<int>(value.apply(static_cast<std::uint32_t>(place)));
    };
    const Cell* from = piece ? piece->cell : nullptr;
    switch (node->type) {
    case RuleNode::kValidMove:
        return testRule(node->left.get(), piece, target);
    case RuleNode::kAnd:
        return testRule(node->left.get(), piece, target) && testRule(node->right.get(), piece, target);
    case RuleNode::kOr:
        return testRule(node->left.get(), piece, target) || testRule(node->right.get(), piece, target);
    case RuleNode::kColumn:
        // The modifier is applied to the present column: if it turns 2 into 3, only targets in
        // column 3 pass. A piece not yet placed has no column to compare and passes, as it does
        // for rows.
        return !from || target.column == modified(node->columnValue, from->column);
    case RuleNode::kRow:
        return !from || target.row == modified(node->rowValue, from->row);
    case RuleNode::kSpace: {
        const Cell* there = ruleCell(*node, target);
        // A place with no cell satisfies the condition whether the rule asks for an occupied or an
        // empty one.
        return !there || (node->occupied == (there->piece != nullptr));
    }
    case RuleNode::kOther:
        break;
    }
    return false;
}

Sprite* GridControl::nearestValidCell(KestoPoint point, Sprite* pieceSprite, SpriteContainer** outLayer) const
{
    if (outLayer)
        *outLayer = layer;
    // Cell locations are compared in the layer's coordinates, so the screen point is converted
    // first.
    KestoPoint local = layer ? layer->fromScreen(point) : point;
    const Piece* piece = findPieceBySprite(pieceSprite);
    const Cell* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& cell : cells) {
        if (!cell->sprite || !isValidMove(piece, *cell))
            continue;
        // The distance is the sum of both offsets, not the straight line: a cell 30 and 40 away
        // counts 70 and loses to one 60 away along a single axis. On a tie the earlier cell stays.
        float distance =
            std::fabs(cell->sprite->location.x - local.x) + std::fabs(cell->sprite->location.y - local.y);
        if (!nearest || distance < nearestDistance) {
            nearest = cell.get();
            nearestDistance = distance;
        }
    }
    // With no acceptable cell the piece's own sprite is returned, so callers must be ready for a
    // result that is not a cell.
    return nearest ? nearest->sprite : pieceSprite;
}

} // namespace kesto::screenItems
