#pragma once

#include "core/angles.h"
#include "scene/filters/snap_grid.h"
#include "scene/script/action_list_ref.h"
#include "script/value_modifier.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct AttachedObject;
struct XmlElement;

namespace screenItems {

// A board made of a layer's sprites: spaces (cells) in rows and columns, and
// pieces that occupy them. The grid hangs on its own sprite as a record named
// "grid_control", through which it is found, and lives until its layer is
// destroyed. The follow filter snaps to it as a snap grid.
class GridControl : public SnapGrid {
public:
    struct Piece;

    struct Cell {
        Sprite* sprite = nullptr;
        // The piece occupying the cell; the piece points back at the cell.
        Piece* piece = nullptr;
        // No piece may enter.
        bool block = false;
        int row = 0;
        int column = 0;
    };

    struct Piece {
        Sprite* sprite = nullptr;
        Cell* cell = nullptr;
        // Kept with the piece for the scripts; no move reads it.
        bool collision = false;
    };

    // A node of a move rule: a small expression over the rows and columns
    // of a piece's cell and of the cell it would move to.
    struct RuleNode {
        enum Type : int { kValidMove, kAnd, kOr, kColumn, kRow, kSpace, kOther };

        Type type = kOther;
        // A valid_move's condition is its left node.
        std::unique_ptr<RuleNode> left;
        std::unique_ptr<RuleNode> right;
        IntValueModifier rowValue;
        IntValueModifier columnValue;
        bool occupied = false;
        // A valid_move's list, run on the piece of the cell its row and
        // column values pick from the target when the rule accepts a move.
        ActionListRef pieceActions;
    };

    // Hangs the grid on its sprite; it deletes itself when its layer goes.
    GridControl(Sprite* gridSprite, SpriteContainer* gridLayer);
    ~GridControl() override;

    GridControl(const GridControl&) = delete;
    GridControl& operator=(const GridControl&) = delete;

    // The layer item: builds the grid of the element into the empty slot.
    static bool create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

    // The grid of the sprite's first grid record; null when it has none.
    static GridControl* fromSprite(const Sprite* host);

    // The piece with that sprite, else the piece occupying the cell with that
    // sprite; null when neither exists.
    Piece* findPieceBySprite(const Sprite* pieceSprite) const;
    // The cell with that sprite, else the cell occupied by the piece with
    // that sprite; null when neither exists.
    Cell* findCellBySprite(const Sprite* sprite) const;
    // The cell at the place; null when none is there.
    Cell* cellAt(int row, int column) const;
    // The place next to the cell in the direction (radians: about 0 the next
    // row, pi/2 the next column, pi the row before, 3pi/2 the column
    // before); false, with the cell's own place, outside the grid or for
    // another angle's place outside it.
    bool neighbourCell(const Cell& cell, float angle, int& row, int& column) const;
    // The sprite of the cell next to the cell of the sprite (a cell's, or a
    // placed piece's) in the direction; null when there is none.
    Sprite* neighbourCellSprite(const Sprite* sprite, float angle) const;
    // The sprite of the cell the piece occupies; null when it stands nowhere.
    Sprite* cellSpriteOfPiece(const Sprite* pieceSprite) const;

    // Links the piece of the one sprite to the cell of the other, when both
    // are found; each lets go of what it held before.
    void placePiece(const Sprite* cellSprite, const Sprite* pieceSprite);
    // Unlinks every cell from its piece.
    void clearPlacement();
    // Points the cell and the piece at each other without touching what
    // either held: a piece the cell held keeps its link to the cell, and the
    // cell the piece left still holds it until it is unlinked.
    static void occupy(Cell& cell, Piece& piece);
    // Takes the piece off its cell; the cell lets go only when it held it.
    static void unlinkPiece(Piece& piece);
    // Takes the cell's piece off; the piece lets go only when it stood there.
    static void unlinkCell(Cell& cell);
    // placePiece with two object paths resolved without a context, so each
    // must name its layer.
    void placePieceByPath(const std::string& cellPath, const std::string& piecePath);
    // The placement the active profile saved for this grid, when it saved
    // one; else nothing changes.
    void restoreFromProfile();

    // Whether the piece of the sprite may move to the cell of the other: a
    // sprite that is no piece only into an empty cell; a piece into its own
    // cell or one neither blocked nor occupied, and, when the grid has rules,
    // only when one of them accepts.
    bool isValidMove(const Sprite* pieceSprite, const Sprite* targetCellSprite) const;
    // Runs the piece actions of every rule that accepts the move, each on
    // the piece standing on the cell the rule picks. False when the actions
    // took the grid away: the caller must not touch it again.
    bool applyRules(const Sprite* pieceSprite, const Sprite* targetCellSprite);

    // Whether the piece can go `steps` cells in the direction, each cell on
    // the way one it may move to.
    bool canMove(const Sprite* pieceSprite, float angle, unsigned steps) const;
    // The pieces that occupy a cell.
    int countPlacedPieces() const;
    // Over every placed piece, every empty cell and every rule, the rule
    // tests that hold; blocks are not consulted.
    int countValidMoves() const;
    // The cell nearest to a point of the display (by the sum of the absolute
    // coordinate differences in the grid layer's view, the first on a tie)
    // among those the piece may move to; the piece sprite itself when none
    // qualifies. outLayer receives the grid's layer.
    Sprite* nearestValidCell(KestoPoint point, Sprite* pieceSprite, SpriteContainer** outLayer) const override;

    // Null once the sprite let go of the grid's record.
    Sprite* sprite;
    SpriteContainer* layer;
    std::vector<std::unique_ptr<Cell>> cells;
    std::vector<std::unique_ptr<Piece>> pieces;
    std::vector<std::unique_ptr<RuleNode>> rules;
    // The rows read, and the cells in the last row read.
    int rows = 0;
    int columns = 0;
    // Kept with the grid for the scripts; no move reads it.
    bool collision = false;

private:
    // The element's children: rows, loose spaces, pieces and rules.
    void read(const XmlElement* element);
    void readRow(const XmlElement* row);
    void addCell(const XmlElement* space, int row, int column);
    void addPiece(const XmlElement* piece);
    Piece* declarePiece(Sprite* pieceSprite);

    bool isValidMove(const Piece* piece, const Cell& target) const;
    // Whether the rule holds for the piece moving to the target; a missing
    // node holds nothing.
    bool testRule(const RuleNode* node, const Piece* piece, const Cell& target) const;

    // The cell the rule's row and column values pick from the target.
    Cell* ruleCell(const RuleNode& rule, const Cell& target) const;

    // A cell or piece sprite destroyed before the layer is forgotten: the
    // cell stays as a place without a sprite, the piece as one nothing finds.
    void forgetSprite(const Sprite* destroyed);

    AttachedObject* attachment_;
    int destroyingLayerConnection_ = 0;
    int destroyingSpriteConnection_ = 0;
    // Cleared when the grid goes, so that a run of piece actions that took
    // the grid's layer away is noticed by the one that started it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace screenItems
} // namespace kesto
