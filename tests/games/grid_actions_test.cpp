// The grid actions on a row of five holes: pieces put on and taken off,
// moved by direction, jumps whose rules act on the jumped piece, and the
// placement kept in the profile.

#include "games/puzzle_registration.h"
#include "scene/sprites/sprite.h"
#include "screen_items/grid_control.h"
#include "script/action_runs.h"
#include "state/grid_control_section.h"
#include "state/profile_manager.h"
#include "tests/state/state_action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using screenItems::GridControl;

// A piece jumps two holes right over an occupied one, which the rule's
// piece actions take off the board.
constexpr const char* kJumpRule =
    "<valid_move><piece_actions row=\"\" column=\"-1\" action_list=\"jumped\"/>"
    "<and><row space=\"\"/><and><column space=\"+2\"/><space column=\"-1\" occupied=\"1\"/></and></and>"
    "</valid_move>";

// Runs grid actions on a one-row board and checks the links between pieces and holes in both
// directions. "stone" is a sprite that the grid does not declare as a piece.
class GridActionsTest : public test::StateActionScene {
protected:
    GridActionsTest()
    {
        registerPuzzleNames();
        for (const char* name : {"grid", "h0", "h1", "h2", "h3", "h4", "p0", "p1", "p3", "stone"})
            addSprite(room, name);
        // The holes stand 100 apart, h2 at x 200. The piece sprites get no location, so a changed
        // x later shows that an action moved the picture.
        for (int hole = 0; hole < 5; ++hole)
            room->findSprite("h" + std::to_string(hole))->location = {100.0f * static_cast<float>(hole), 50.0f};
        // The rule only chooses the jumped piece and hands it over as (sprite). Taking it off the
        // board is the work of this list.
        room->actionLists["jumped"] =
            listOf("<l><test_mark tag=\"jumped (sprite)\"/><deoccupy_space grid=\"grid\" piece=\"(sprite)\"/></l>");
        // Logs without moving anything, which lets a test see that move_in_grid leaves the picture
        // to the list.
        room->actionLists["slide"] = listOf("<l><test_mark tag=\"slide (sprite)\"/></l>");
    }

    // The board of five holes with pegs declared on h0, h1 and h3, placed there.
    GridControl* make(const std::string& rules)
    {
        // create() hands the control back through an untyped slot, hence the cast below.
        void* slot = nullptr;
        GridControl::create(document("<grid_control sprite=\"grid\"><row><space sprite=\"h0\" piece=\"p0\"/>"
                                     "<space sprite=\"h1\" piece=\"p1\"/><space sprite=\"h2\"/>"
                                     "<space sprite=\"h3\" piece=\"p3\"/><space sprite=\"h4\"/></row><rules>" +
                                     rules + "</rules></grid_control>"),
                            room, nullptr, &slot);
        auto* grid = static_cast<GridControl*>(slot);
        // Each string is a hole followed by a piece, cut after two characters: "h0p0" gives "h0"
        // and "p0". placePiece() takes the hole first.
        for (const char* pair : {"h0p0", "h1p1", "h3p3"})
            grid->placePiece(sprite(std::string(pair, 2)), sprite(std::string(pair + 2, 2)));
        return grid;
    }
    Sprite* sprite(const std::string& name) const { return room->findSprite(name); }
    // The hole each piece stands on, "-" for none, then for each hole the
    // piece it holds, "-" for none.
    static std::string placement(const GridControl& grid)
    {
        // The two halves are read from separate pointers, so a link held on one side only becomes
        // visible. After make() the text is "h0 h1 h3 | p0 p1 - p3 -".
        std::string text;
        for (const auto& piece : grid.pieces)
            text += (piece->cell ? piece->cell->sprite->name : std::string("-")) + " ";
        text += "|";
        for (const auto& cell : grid.cells)
            text += " " + (cell->piece ? cell->piece->sprite->name : std::string("-"));
        return text;
    }
    bool runToMark(const std::string& actions)
    {
        // The loop stops at the first mark and the result must be exactly "done", so the actions
        // passed in must not log marks of their own.
        runActions(actions + "<test_mark tag=\"done\"/>", Context{room});
        // Saving and loading finish over several ticks, so the profile manager and the waiting
        // runs are both driven here. The bound of 20 turns a run that does not finish into a false
        // result instead of a hang.
        for (int ticks = 0; ticks < 20 && marks().empty(); ++ticks) {
            ProfileManager::poll();
            updateActionRuns();
        }
        return takeMarks() == std::vector<std::string>{"done"};
    }
};

TEST_F(GridActionsTest, AJumpRunsThePieceActionsOnTheJumpedPiece)
{
    GridControl* grid = make(kJumpRule);
    // Only p0 over p1 onto the empty h2 fits. p1 would cross the empty h2, and p3 would land
    // beyond h4.
    EXPECT_EQ(grid->countValidMoves(), 1);
    EXPECT_TRUE(grid->isValidMove(sprite("p0"), sprite("h2")));
    EXPECT_FALSE(grid->isValidMove(sprite("p1"), sprite("h2"))) << "one hole is no jump";
    // A quarter turn from up is right, and 1 is the number of holes to go.
    EXPECT_FALSE(grid->canMove(sprite("p1"), kPi / 2.0f, 1)) << "the rule refuses a step";

    runActions("<occupy_space grid=\"grid\" space=\"h2\" piece=\"p0\"/>", Context{room});
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"jumped p1"});
    EXPECT_EQ(placement(*grid), "h2 - h3 | - - p0 p3 -");
    // p1 lost its hole to the "jumped" list, which leaves p0 and p3.
    EXPECT_EQ(grid->countPlacedPieces(), 2);
    EXPECT_EQ(grid->countValidMoves(), 1) << "p0 over p3 onto h4";

    // move_in_grid asks the rules before it moves, so p3 stays. The occupy_space below makes the
    // same one-hole step without asking.
    runActions("<move_in_grid grid=\"grid\" sprite=\"p3\" direction=\"right\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h2 - h3 | - - p0 p3 -") << "a step is no jump";
    runActions("<occupy_space grid=\"grid\" space=\"h4\" piece=\"p3\"/>", Context{room});
    EXPECT_EQ(takeMarks(), std::vector<std::string>{}) << "no rule accepts: no piece actions";
    EXPECT_EQ(placement(*grid), "h2 - h4 | - - p0 - p3") << "occupy_space makes no validity test";
}

TEST_F(GridActionsTest, OccupyAndDeoccupyLinkAndUnlink)
{
    GridControl* grid = make("");
    // skip_deoccupy leaves the old hole's link alone: p0 points to h4 while both h0 and h4 point
    // to p0.
    runActions("<occupy_space grid=\"grid\" space=\"h4\" piece=\"p0\" skip_deoccupy=\"1\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h4 h1 h3 | p0 p1 - p3 p0") << "the old hole still holds the piece";
    EXPECT_FALSE(grid->isValidMove(sprite("stone"), sprite("h0"))) << "it still counts as occupied";
    // Pieces with a hole are counted, not filled holes: four holes hold something here, but only
    // three pieces do the filling.
    EXPECT_EQ(grid->countPlacedPieces(), 3);

    // Without skip_deoccupy h3 is cleared. h1 now points to p3, yet p1 still points to h1, so two
    // pieces name the same hole.
    runActions("<occupy_space grid=\"grid\" space=\"h1\" piece=\"p3\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h4 h1 h1 | p0 p3 - - p0") << "the displaced piece keeps its link";

    runActions("<deoccupy_space grid=\"grid\" piece=\"p1\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h4 - h1 | p0 p3 - - p0") << "the hole holding another piece keeps it";
    runActions("<deoccupy_space grid=\"grid\" space=\"h1\" piece=\"missing\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h4 - - | p0 - - - p0") << "a piece path that finds nothing: the space's";
    // p0 was linked to h4, so that pair is undone. h0 keeps its leftover link to p0 from the
    // skip_deoccupy move.
    runActions("<deoccupy_space grid=\"grid\" space=\"h4\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "- - - | p0 - - - -") << "both sides let go";
    // The first action names a sprite that carries no grid, the second gives no piece.
    runActions("<occupy_space grid=\"h0\" space=\"h2\" piece=\"p1\"/><occupy_space grid=\"grid\" space=\"h2\"/>",
               Context{room});
    EXPECT_EQ(placement(*grid), "- - - | p0 - - - -") << "no grid, or no piece: nothing";
}

TEST_F(GridActionsTest, MoveInGridStepsBindsAndHandsTheMoveToItsList)
{
    // With no rules declared, a step needs only a free hole on the board.
    GridControl* grid = make("");
    runActions("<move_in_grid grid=\"grid\" sprite=\"p0\" direction=\"left\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h0 h1 h3 | p0 p1 - p3 -") << "off the board";
    runActions("<move_in_grid grid=\"grid\" sprite=\"p0\" direction=\"right\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h0 h1 h3 | p0 p1 - p3 -") << "onto an occupied hole";

    runActions("<move_in_grid grid=\"grid\" sprite=\"p1\" direction=\"right\" bind_name=\"to\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h0 h2 h3 | p0 - p1 p3 -");
    EXPECT_EQ(sprite("p1")->location.x, 200.0f) << "without actions the piece snaps to its hole";
    // bind_name stores the destination hole on the moved sprite, where a later reference such as
    // "p1~to" finds it.
    EXPECT_EQ(ObjectRef("p1~to").resolve(Context{room}), sprite("h2"));

    runActions("<move_in_grid grid=\"grid\" sprite=\"p3\" direction=\"right\" actions=\"slide\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h0 h2 h4 | p0 - p1 - p3");
    EXPECT_EQ(takeMarks(), std::vector<std::string>{"slide p3"});
    // p3 has had no location set since the room was built, neither by make() nor by this move, so
    // x is still 0.
    EXPECT_EQ(sprite("p3")->location.x, 0.0f) << "the list moves the piece";
}

TEST_F(GridActionsTest, ThePlacementGoesThroughTheProfile)
{
    GridControl* grid = make("");
    // The saved placement lives in a section of the active profile, so one must exist before the
    // grid is saved.
    ASSERT_TRUE(ProfileManager::addProfile(0, u"Ann"));
    ProfileManager::setActiveProfile(0);
    runActions("<occupy_space grid=\"grid\" space=\"h2\" piece=\"p1\"/>", Context{room});
    runActions("<restore_grid grid=\"grid\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h0 h2 h3 | p0 - p1 p3 -") << "a grid never saved stays as it is";

    ASSERT_TRUE(runToMark("<save_grid grid=\"grid\"/><save_profile/>"));
    // Drops the copy in memory, so the section can know the grid again only by reading the file.
    activeProfile()->resetSections();
    ASSERT_TRUE(runToMark("<load_profile/>"));
    ASSERT_TRUE(activeSection<profileSections::GridControl>()->hasGrid(*grid)) << "read back from the file";
    // Moves the board away from the saved state, so that the restore has both a removed piece and
    // a shifted one to put right.
    runActions("<deoccupy_space grid=\"grid\" piece=\"p0\"/><occupy_space grid=\"grid\" space=\"h4\" piece=\"p3\"/>",
               Context{room});
    EXPECT_EQ(placement(*grid), "- h2 h4 | - - p1 - p3");
    runActions("<restore_grid grid=\"grid\"/>", Context{room});
    EXPECT_EQ(placement(*grid), "h0 h2 h3 | p0 - p1 p3 -");
}

} // namespace
} // namespace kesto
