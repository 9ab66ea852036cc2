#pragma once

#include "core/angles.h"
#include "scene/filters/snap_grid.h"
#include "script/value_modifier.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct AttachedObject;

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
    };

    // Hangs the grid on its sprite; it deletes itself when its layer goes.
    GridControl(Sprite* gridSprite, SpriteContainer* gridLayer);
    ~GridControl() override;

    GridControl(const GridControl&) = delete;
    GridControl& operator=(const GridControl&) = delete;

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

    // Links the piece of the one sprite to the cell of the other, when both
    // are found; each lets go of what it held before.
    void placePiece(const Sprite* cellSprite, const Sprite* pieceSprite);
    // Unlinks every cell from its piece.
    void clearPlacement();
    // placePiece with two object paths resolved without a context, so each
    // must name its layer.
    void placePieceByPath(const std::string& cellPath, const std::string& piecePath);
    // The placement the active profile saved for this grid, when it saved
    // one; else nothing changes.
    void restoreFromProfile();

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

private:
    // A sprite that is no piece may enter any empty cell; a piece may stay in
    // its own cell or enter one that is neither blocked nor occupied, and
    // when the grid has rules, one of them must accept the move.
    bool isValidMove(const Piece* piece, const Cell& target) const;
    // Whether the rule holds for the piece moving to the target; a missing
    // node holds nothing.
    bool testRule(const RuleNode* node, const Piece* piece, const Cell& target) const;

    AttachedObject* attachment_;
    int destroyingLayerConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
