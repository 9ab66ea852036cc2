// The grid control as the follow filter uses it: found from its sprite, the
// nearest cell a sprite may move to, and its life with its layer.

#include "app/app.h"
#include "app/window.h"
#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "screen_items/grid_control.h"
#include "script/scene_events.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

using screenItems::GridControl;

class GridControlTest : public test::SceneTest {
protected:
    GridControlTest()
    {
        // The board's view fills the 800 x 600 display: display pixels are
        // board units.
        windowSettings().clientWidth = 800;
        windowSettings().clientHeight = 600;
        App::layoutView();
        board->setBackground(nullptr, 800, 600);
        grid = new GridControl(addSprite(board, "grid"), board);
        for (int column = 0; column < 3; ++column) {
            auto cell = std::make_unique<GridControl::Cell>();
            cell->sprite = addSprite(board, "cell" + std::to_string(column));
            cell->sprite->location = {100.0f + 100.0f * column, 100.0f};
            grid->cells.push_back(std::move(cell));
        }
    }

    Sprite* cellSprite(int column) const { return grid->cells[column]->sprite; }

    // The piece of the sprite, placed in the cell of that column.
    GridControl::Piece* place(Sprite* sprite, int column)
    {
        auto piece = std::make_unique<GridControl::Piece>();
        piece->sprite = sprite;
        piece->cell = grid->cells[column].get();
        grid->cells[column]->piece = piece.get();
        grid->pieces.push_back(std::move(piece));
        return grid->pieces.back().get();
    }

    SpriteContainer* board = push("board");
    GridControl* grid = nullptr;
};

TEST_F(GridControlTest, TheGridIsFoundFromItsSprite)
{
    Sprite* gridSprite = board->findSprite("grid");
    EXPECT_EQ(GridControl::fromSprite(gridSprite), grid);
    ASSERT_NE(gridSprite->findAttached("grid_control"), nullptr);
    EXPECT_EQ(GridControl::fromSprite(cellSprite(0)), nullptr);
    EXPECT_EQ(GridControl::fromSprite(nullptr), nullptr);
}

TEST_F(GridControlTest, TheNearestCellThatAcceptsTheSpriteWins)
{
    Sprite* stone = addSprite(board, "stone");
    SpriteContainer* layer = nullptr;
    EXPECT_EQ(grid->nearestValidCell({180, 300}, stone, &layer), cellSprite(1));
    EXPECT_EQ(layer, board);
    EXPECT_EQ(grid->nearestValidCell({150, 100}, stone, nullptr), cellSprite(0)) << "the first on a tie";

    Sprite* peg = addSprite(board, "peg");
    place(peg, 1);
    EXPECT_EQ(grid->nearestValidCell({190, 100}, stone, nullptr), cellSprite(0))
        << "a sprite that is no piece takes only empty cells";
    EXPECT_EQ(grid->nearestValidCell({190, 100}, peg, nullptr), cellSprite(1)) << "a piece may stay in its cell";
    EXPECT_EQ(grid->findPieceBySprite(cellSprite(1)), grid->pieces[0].get()) << "found through its cell";

    grid->cells[0]->block = true;
    place(addSprite(board, "other"), 2);
    EXPECT_EQ(grid->nearestValidCell({0, 100}, peg, nullptr), cellSprite(1)) << "blocked and occupied cells refuse";
    grid->cells[1]->piece = nullptr;
    grid->pieces[0]->cell = nullptr;
    EXPECT_EQ(grid->nearestValidCell({0, 100}, peg, nullptr), cellSprite(1));
    place(stone, 1);
    EXPECT_EQ(grid->nearestValidCell({0, 100}, peg, nullptr), peg) << "no cell: the sprite itself";
}

TEST_F(GridControlTest, TheGridGoesWithItsLayer)
{
    Sprite* gridSprite = board->findSprite("grid");
    SpriteContainer* other = push("other");
    LayerStack::remove(other);
    EXPECT_EQ(GridControl::fromSprite(gridSprite), grid) << "another layer's end leaves it";
    // Listeners run in connection order: this one after the grid's.
    bool recordLeft = false;
    int listener = Event<EventDestroyingLayerArgListType>::connect(
        [&](const EventDestroyingLayerArgListType&) { recordLeft = !gridSprite->findAttached("grid_control"); });
    LayerStack::remove(board);
    Event<EventDestroyingLayerArgListType>::disconnect(listener);
    EXPECT_TRUE(recordLeft) << "the grid took its record off the sprite before the sprites went";
}

TEST_F(GridControlTest, ASpriteThatGoesFirstIsForgotten)
{
    Sprite* gridSprite = board->findSprite("grid");
    ASSERT_TRUE(board->removeSprite(gridSprite));
    delete gridSprite;
    EXPECT_EQ(grid->sprite, nullptr);
    LayerStack::remove(board);
}

} // namespace
} // namespace kesto
