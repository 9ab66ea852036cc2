#pragma once

#include "core/angles.h"

namespace kesto {

class Sprite;
class SpriteContainer;

// A board whose cells a following sprite snaps to. The board hangs on its
// own sprite as a record of the snap grid kind whose data points to it, so
// that the follow filter finds it without knowing the board's type.
class SnapGrid {
public:
    SnapGrid() = default;
    SnapGrid(const SnapGrid&) = delete;
    SnapGrid& operator=(const SnapGrid&) = delete;

    // The grid of the sprite's first snap grid record; null when it has none.
    static SnapGrid* fromSprite(const Sprite* host);
    // The attachment kind of the records of snap grids.
    static int typeId();

    // The cell nearest to a point of the display among those the piece may
    // move to; the piece sprite itself when none qualifies. outLayer
    // receives the grid's layer.
    virtual Sprite* nearestValidCell(KestoPoint point, Sprite* pieceSprite, SpriteContainer** outLayer) const = 0;

    virtual ~SnapGrid() = default;
};

} // namespace kesto
