#pragma once

#include "core/angles.h"
#include "scene/filters/snap_grid.h"

#include <memory>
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
    };

    struct Piece {
        Sprite* sprite = nullptr;
        Cell* cell = nullptr;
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

private:
    // A sprite that is no piece may enter any empty cell; a piece may stay in
    // its own cell or enter one that is neither blocked nor occupied.
    bool isValidMove(const Piece* piece, const Cell& target) const;

    AttachedObject* attachment_;
    int destroyingLayerConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
