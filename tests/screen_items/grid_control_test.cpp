// The grid control as the follow filter uses it: found from its sprite, the
// nearest cell a sprite may move to, and its life with its layer.

#include "app/app.h"
#include "app/window.h"
#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "screen_items/grid_control.h"
#include "script/scene_events.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using screenItems::GridControl;

// Tests the grid control on one board layer, first with a grid put together by hand and then with
// grids read from elements. The base fixture makes three cells in a row, and place links pieces to
// them. The derived fixture adds named sprites and parses grid elements over the same board.
// Searches and move tests then read the links between cells and pieces, which must agree in both
// directions. The last parts of a grid's life are driven by removing its sprite or its layer.
class GridControlTest : public test::SceneTest {
protected:
    GridControlTest()
    {
        // The board's view fills the 800 x 600 display: display pixels are
        // board units.
        windowSettings().clientWidth = 800;
        // The client size must be set before layoutView, which works out the view from it.
        windowSettings().clientHeight = 600;
        App::layoutView();
        board->setBackground(nullptr, 800, 600);
        // The tests never delete this grid; its life ends with the board layer.
        grid = new GridControl(addSprite(board, "grid"), board);
        // The cells stand at x 100, 200 and 300, all at y 100, and the distances in the tests
        // below follow from that.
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
        // The grid's vector owns the piece, while piece and cell point at each other with plain
        // pointers. Both links are set before the move into the vector, since the local pointer is
        // empty afterwards.
        auto piece = std::make_unique<GridControl::Piece>();
        piece->sprite = sprite;
        piece->cell = grid->cells[column].get();
        grid->cells[column]->piece = piece.get();
        grid->pieces.push_back(std::move(piece));
        return grid->pieces.back().get();
    }

    // Member initializers run before the constructor's body, so the layer exists by the time the
    // grid and its cells are put on it.
    SpriteContainer* board = push("board");
    GridControl* grid = nullptr;
};

TEST_F(GridControlTest, TheGridIsFoundFromItsSprite)
{
    Sprite* gridSprite = board->findSprite("grid");
    EXPECT_EQ(GridControl::fromSprite(gridSprite), grid);
    ASSERT_NE(gridSprite->findAttached("grid_control"), nullptr);
    // A sprite that is merely one of the grid's cells does not lead to the grid, and a null sprite
    // gives null.
    EXPECT_EQ(GridControl::fromSprite(cellSprite(0)), nullptr);
    EXPECT_EQ(GridControl::fromSprite(nullptr), nullptr);
}

TEST_F(GridControlTest, TheNearestCellThatAcceptsTheSpriteWins)
{
    Sprite* stone = addSprite(board, "stone");
    SpriteContainer* layer = nullptr;
    // The point is 200 units below the row and 20 beside the middle cell, against 80 and 120 for
    // the others. Distance alone does not rule a cell out.
    EXPECT_EQ(grid->nearestValidCell({180, 300}, stone, &layer), cellSprite(1));
    EXPECT_EQ(layer, board);
    // The layer result is optional. The point is 50 units from both the first and the second cell,
    // and the earlier one in the list is kept.
    EXPECT_EQ(grid->nearestValidCell({150, 100}, stone, nullptr), cellSprite(0)) << "the first on a tie";

    Sprite* peg = addSprite(board, "peg");
    place(peg, 1);
    // Cell 1 is 10 units away but holds the peg, so the stone gets the next nearest: cell 0 at 90
    // units rather than cell 2 at 110.
    EXPECT_EQ(grid->nearestValidCell({190, 100}, stone, nullptr), cellSprite(0))
        << "a sprite that is no piece takes only empty cells";
    EXPECT_EQ(grid->nearestValidCell({190, 100}, peg, nullptr), cellSprite(1)) << "a piece may stay in its cell";
    EXPECT_EQ(grid->findPieceBySprite(cellSprite(1)), grid->pieces[0].get()) << "found through its cell";

    // Cell 0 is now blocked and cell 2 is about to be occupied, which leaves the peg's own cell as
    // the one possible answer, though it is 200 units from the point.
    grid->cells[0]->block = true;
    place(addSprite(board, "other"), 2);
    EXPECT_EQ(grid->nearestValidCell({0, 100}, peg, nullptr), cellSprite(1)) << "blocked and occupied cells refuse";
    // Both sides of the link are cleared by hand. The peg is still a piece, but one that stands
    // nowhere, and such a piece may take an empty cell.
    grid->cells[1]->piece = nullptr;
    grid->pieces[0]->cell = nullptr;
    EXPECT_EQ(grid->nearestValidCell({0, 100}, peg, nullptr), cellSprite(1));
    place(stone, 1);
    // A search without a result gives back the sprite that was passed in, not null, so a caller
    // has to compare with it to notice.
    EXPECT_EQ(grid->nearestValidCell({0, 100}, peg, nullptr), peg) << "no cell: the sprite itself";
}

TEST_F(GridControlTest, TheGridGoesWithItsLayer)
{
    Sprite* gridSprite = board->findSprite("grid");
    SpriteContainer* other = push("other");
    // Removing a layer announces its end to all listeners, so the grid has to compare the layer
    // with its own before it goes.
    LayerStack::remove(other);
    EXPECT_EQ(GridControl::fromSprite(gridSprite), grid) << "another layer's end leaves it";
    // Listeners run in connection order: this one after the grid's.
    bool recordLeft = false;
    // The check has to happen inside the event, while the grid's sprite still exists; after remove
    // has returned the pointer could no longer be used.
    int listener = Event<EventDestroyingLayerArgListType>::connect(
        [&](const EventDestroyingLayerArgListType&) { recordLeft = !gridSprite->findAttached("grid_control"); });
    LayerStack::remove(board);
    // The listener refers to local variables of this test and must not outlive them.
    Event<EventDestroyingLayerArgListType>::disconnect(listener);
    EXPECT_TRUE(recordLeft) << "the grid took its record off the sprite before the sprites went";
}

TEST_F(GridControlTest, ASpriteThatGoesFirstIsForgotten)
{
    Sprite* gridSprite = board->findSprite("grid");
    ASSERT_TRUE(board->removeSprite(gridSprite));
    delete gridSprite;
    // The grid drops its pointer when the sprite dies, and the removal of the layer that follows
    // has to cope with a grid that has no sprite.
    EXPECT_EQ(grid->sprite, nullptr);
    LayerStack::remove(board);
}


// Boards read from their elements, on sprites of the board layer.
class GridElementTest : public GridControlTest {
protected:
    GridControl* read(const std::string& text)
    {
        // Some tests read two boards. Sprites that exist already are reused, so both boards stand
        // on the same ones and names stay unique.
        for (const char* name : {"g", "a0", "a1", "a2", "b0", "b1", "b2", "c0", "c1", "c2", "loose", "p", "q", "stone"})
            if (!board->findSprite(name))
                addSprite(board, name);
        test::ParsedDocument element(text);
        void* slot = nullptr;
        // create returns false even when it has made a grid; the grid itself comes back through
        // the slot, which stays null if nothing is stored there.
        EXPECT_FALSE(GridControl::create(element.get(), board, nullptr, &slot));
        return static_cast<GridControl*>(slot);
    }
    // Three rows of three spaces, "a" to "c" from the first row read.
    GridControl* threeByThree(const std::string& rules = "")
    {
        return read("<grid_control sprite=\"g\">"
                    "<row><space sprite=\"a0\"/><space sprite=\"a1\"/><space sprite=\"a2\"/></row>"
                    "<row><space sprite=\"b0\"/><space sprite=\"b1\"/><space sprite=\"b2\"/></row>"
                    "<row><space sprite=\"c0\"/><space sprite=\"c1\"/><space sprite=\"c2\"/></row>"
                    "<piece sprite=\"p\"/><piece sprite=\"q\"/><rules>" +
                    rules + "</rules></grid_control>");
    }
    Sprite* named(const char* name) const { return board->findSprite(name); }
};

TEST_F(GridElementTest, TheElementGivesRowsSpacesPiecesAndRules)
{
    // The local variable hides the method of the same name, hence the explicit this.
    GridControl* read = this->read(
        "<grid_control sprite=\"g\" collision=\"1\">"
        "<row><space sprite=\"a0\" piece=\"p\"/><space sprite=\"a1\" block=\"1\"/><space sprite=\"a2\"/></row>"
        "<row><space sprite=\"b0\"/><gap/><space sprite=\"gone\"/><space sprite=\"b2\"/></row>"
        "<space sprite=\"loose\"/><piece sprite=\"p\" collision=\"1\"/><piece sprite=\"q\"/><piece sprite=\"gone\"/>"
        "<rules><valid_move><row space=\"+1\"/></valid_move><other/><and><row/></and></rules></grid_control>");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GridControl::fromSprite(named("g")), read);
    EXPECT_TRUE(read->collision);
    EXPECT_EQ(read->rows, 2);
    // The first row has three children and the last has four: two spaces with sprites, a gap, and
    // a space whose sprite is missing.
    EXPECT_EQ(read->columns, 4) << "every child of the last row counts";
    std::string cells;
    for (const auto& cell : read->cells)
        cells += cell->sprite->name + "@" + std::to_string(cell->row) + "," + std::to_string(cell->column) +
                 (cell->block ? "x " : " ");
    // Columns advance per space and not per child: b0 is 0, the gap takes none, the space without
    // a sprite takes 1, and b2 gets 2. A space outside the rows takes the last row's number and
    // column -1.
    EXPECT_EQ(cells, "a0@0,0 a1@0,1x a2@0,2 b0@1,0 b2@1,2 loose@1,-1 ")
        << "a space that finds no sprite keeps its column and adds no cell";
    ASSERT_EQ(read->pieces.size(), 2u) << "a piece already declared by its space is not declared again";
    EXPECT_TRUE(read->pieces[0]->collision);
    // Naming a piece on a space declares it without putting it there; placePiece does that.
    EXPECT_EQ(read->countPlacedPieces(), 0) << "declared pieces stand nowhere";
    ASSERT_EQ(read->rules.size(), 3u);
    EXPECT_EQ(read->rules[1]->type, GridControl::RuleNode::kOther);
    EXPECT_EQ(read->rules[2]->right, nullptr) << "an incomplete and keeps its missing side empty";

    // A grid is still made when its sprite is not found, so callers get an empty board and not
    // null.
    GridControl* orphan = this->read("<grid_control sprite=\"none\"><row><space sprite=\"a0\"/></row></grid_control>");
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(orphan->cells.empty()) << "without its sprite the element is not read further";
}

TEST_F(GridElementTest, NeighboursStayOnTheBoard)
{
    GridControl* grid = threeByThree();
    // Angles are in radians, start at up and grow clockwise. Up leads to the next higher row
    // number, so the first row read is the bottom one.
    const float up = 0.0f;
    const float right = kPi / 2.0f;
    const float down = kPi;
    const float left = kPi * 1.5f;
    struct Case {
        const char* from;
        float angle;
        const char* neighbour;
    };
    // Leaving the board gives no sprite. An angle that is none of the four directions, such as
    // 1.0, gives the starting cell itself, while a deviation of 0.0009 still counts as up.
    const std::vector<Case> cases = {
        {"a1", up, "b1"},   {"c1", up, ""},   {"a1", right, "a2"}, {"a2", right, ""},    {"b1", down, "a1"},
        {"a1", down, ""},   {"b1", left, "b0"}, {"b0", left, ""},  {"b1", 1.0f, "b1"}, {"a1", up + 0.0009f, "b1"},
    };
    for (const Case& c : cases) {
        Sprite* found = grid->neighbourCellSprite(named(c.from), c.angle);
        // Null is turned into an empty name, so the table can express "no neighbour" as text.
        EXPECT_EQ(found ? found->name : "", c.neighbour) << c.from << " at " << c.angle;
    }
    grid->placePiece(named("a2"), named("p"));
    EXPECT_EQ(grid->cellSpriteOfPiece(named("p")), named("a2"));
    EXPECT_EQ(grid->neighbourCellSprite(named("p"), up), named("b2")) << "a piece's sprite stands for its cell";
    EXPECT_EQ(grid->cellSpriteOfPiece(named("q")), nullptr);
    // The piece stands on a2, the right end of row 0: one step right leaves the board, two steps
    // up reach c2, and a third would leave it.
    EXPECT_FALSE(grid->canMove(named("p"), right, 1));
    EXPECT_TRUE(grid->canMove(named("p"), up, 2));
    EXPECT_FALSE(grid->canMove(named("p"), up, 3));
}

TEST_F(GridElementTest, AMoveToTheOwnCellStillNeedsARule)
{
    GridControl* grid = threeByThree();
    grid->placePiece(named("a1"), named("p"));
    EXPECT_TRUE(grid->isValidMove(named("p"), named("a1"))) << "its own occupation does not count";
    EXPECT_FALSE(grid->isValidMove(named("stone"), named("a1"))) << "no piece: only into an empty cell";
    EXPECT_TRUE(grid->isValidMove(named("stone"), named("a0")));
    // No sprite has this name, so the target is null and the move is refused.
    EXPECT_FALSE(grid->isValidMove(named("p"), named("nowhere")));

    GridControl* ruled = threeByThree("<valid_move><row space=\"+1\"/></valid_move>");
    ruled->placePiece(named("a1"), named("p"));
    EXPECT_FALSE(ruled->isValidMove(named("p"), named("a1"))) << "no rule accepts staying";
    // The rule fixes the row step and leaves the column free, so from a1 the cell b0 passes with
    // its step of one row, while c1 is two rows away.
    EXPECT_TRUE(ruled->isValidMove(named("p"), named("b0")));
    EXPECT_FALSE(ruled->isValidMove(named("p"), named("c1")));
    SpriteContainer* layer = nullptr;
    // The search applies the same rules as isValidMove: the cells of rows a and c are refused,
    // which leaves row b.
    EXPECT_EQ(ruled->nearestValidCell({0, 0}, named("p"), &layer), named("b0"));
}

TEST_F(GridElementTest, IncompleteAndDeepRulesTestFalse)
{
    std::string deep;
    // The innermost rule would accept a move of one row up if it were reached. Under 200 levels of
    // "or" it is not, and the whole tree counts as false.
    for (int i = 0; i < 200; ++i)
        deep += "<or>";
    deep += "<row space=\"+1\"/>";
    for (int i = 0; i < 200; ++i)
        deep += "</or>";
    // Each rule here must fail by itself, because one that passed would allow the move. The "and"
    // is the telling one: its single side is true for b1, yet the missing side makes it false. The
    // step of 5 leaves a board of three rows.
    GridControl* grid = threeByThree("<valid_move/><valid_move><piece_actions column=\"-1\"/></valid_move>"
                                     "<and><row space=\"+1\"/></and><or/><or><row space=\"+5\"/></or>"
                                     "<valid_move>" + deep + "</valid_move>");
    grid->placePiece(named("a1"), named("p"));
    EXPECT_FALSE(grid->isValidMove(named("p"), named("b1")));
    EXPECT_EQ(grid->countValidMoves(), 0) << "a tree cut below its depth limit tests false";
}

} // namespace
} // namespace kesto
