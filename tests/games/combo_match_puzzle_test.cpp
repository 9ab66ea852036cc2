// Combination boards: the deal that keeps every combination possible, the
// HUD that names the current combination, matching, completing and the
// game clock set from the puzzle's times.

#include "core/app_lifetime.h"
#include "core/clock.h"
#include "core/random_stream.h"
#include "games/combo_match_puzzle.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/sprite_set.h"
#include "tests/games/puzzle_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kesto {
namespace {

using solveItems::ComboMatchPuzzle;
using Names = std::vector<std::string>;

// Builds combination puzzles from markup in a small room of four markers, four piece pictures and
// two HUD pictures, then checks them through sprite names, the puzzle's own fields and the tags
// its action lists log. The fixture loads the room first. A test then builds a puzzle, which deals
// pieces onto the markers, and drives it either by direct calls or by script actions. The mark log
// gathers tags from the deal as well as from matches, so it has to be emptied before a test looks
// for match marks alone.
constexpr const char* kBoard = "<marker name=\"k1\" x=\"10\"/><marker name=\"k2\" x=\"30\"/>"
                               "<marker name=\"k3\" x=\"50\"/><marker name=\"k4\" x=\"70\"/>"
                               "<test_picture name=\"fire\" right=\"9\" bottom=\"9\"/>"
                               "<test_picture name=\"water\" right=\"9\" bottom=\"9\"/>"
                               "<test_picture name=\"earth\" right=\"9\" bottom=\"9\"/>"
                               "<test_picture name=\"air\" right=\"9\" bottom=\"9\"/>"
                               "<test_picture name=\"h1\" y=\"100\" right=\"9\" bottom=\"9\"/>"
                               "<test_picture name=\"h2\" y=\"120\" right=\"9\" bottom=\"9\"/>";

// The names tie the parts together: "pieces" is dealt onto "board", "hud" shows the current
// combination, and "steam" and "single" are the combinations. Those two need three different
// pieces between them, which leaves one of the four markers to be filled freely.
constexpr const char* kSets =
    "<layer>"
    "<sprite_set name=\"pieces\"><sprite name=\"fire\"/><sprite name=\"water\"/><sprite name=\"earth\"/>"
    "<sprite name=\"air\"/></sprite_set>"
    "<sprite_set name=\"board\"><sprite name=\"k1\"/><sprite name=\"k2\"/><sprite name=\"k3\"/>"
    "<sprite name=\"k4\"/></sprite_set>"
    "<sprite_set name=\"hud\"><sprite name=\"h1\"/><sprite name=\"h2\"/></sprite_set>"
    "<sprite_set name=\"steam\"><sprite name=\"fire\"/><sprite name=\"water\"/></sprite_set>"
    "<sprite_set name=\"single\"><sprite name=\"earth\"/></sprite_set>"
    "<action_list name=\"completed\"><test_mark tag=\"completed\"/></action_list>"
    "<action_list name=\"matched\"><test_mark tag=\"matched (sprite)\"/></action_list>"
    "<action_list name=\"dealt\"><test_mark tag=\"dealt\"/></action_list>"
    "</layer>";

// Both arguments are pasted in as raw markup, so they must be well formed. An empty combinations
// string gives a puzzle with nothing queued, which is enough for the clock test.
std::string puzzle(const std::string& attributes, const std::string& combinations)
{
    return "<combo_match_puzzle hud_sprites=\"hud\" combo_completed=\"completed\" single_element_matched=\"matched\" " +
           attributes +
           "><setup_match_pieces sprite_set=\"pieces\" marker_set=\"board\" action_list=\"dealt\"/>"
           "<combo_solutions>" +
           combinations + "</combo_solutions></combo_match_puzzle>";
}

class ComboMatchPuzzleTest : public test::PuzzleRoom {
protected:
    ComboMatchPuzzleTest()
    {
        appLifetime().gameClock = &gameClock;
        loadRoom(kBoard, kSets);
        // A fixed seed makes the draws from this stream the same on each run.
        RandomStream::get("")->reseed(9);
    }
    // The application object outlives the fixture, so it must let go of the clock here, before the
    // member is destroyed.
    ~ComboMatchPuzzleTest() override { appLifetime().gameClock = nullptr; }

    // Sprites are looked up by the name they were loaded under, while the name field changes with
    // the deal: sprite("k1") may report "fire". Sorting lets a test compare the names without
    // knowing which marker got which piece.
    Names boardNames() const
    {
        Names names;
        for (const char* marker : {"k1", "k2", "k3", "k4"})
            names.push_back(sprite(marker)->name);
        std::sort(names.begin(), names.end());
        return names;
    }

    Timer gameClock;
};

TEST_F(ComboMatchPuzzleTest, TheDealPlacesEveryCombinationsMembersAndFillsTheRest)
{
    auto* board = build<ComboMatchPuzzle>(puzzle("", "<c name=\"steam\"/><c name=\"single\"/>"));
    ASSERT_NE(board, nullptr);
    Names names = boardNames();
    // "steam" needs fire and water, "single" needs earth. The fourth name is left open, since the
    // fill may be any piece.
    for (const char* needed : {"earth", "fire", "water"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    // The deal's action list runs once per marker, hence four marks for k1 to k4.
    EXPECT_EQ(test::takeMarks(), (Names{"dealt", "dealt", "dealt", "dealt"}));
    for (const char* marker : {"k1", "k2", "k3", "k4"}) {
        // The unchecked cast holds because kBoard declares k1 to k4 as marker elements.
        auto* shown = static_cast<MarkerSprite*>(sprite(marker));
        ASSERT_NE(shown->marked, nullptr);
        EXPECT_EQ(shown->marked->name, shown->name) << "a marker takes the name of the piece it shows";
    }
    EXPECT_EQ(board->combinationCount, 2);
    EXPECT_EQ(board->comboQueue.size(), 2u);
}

TEST_F(ComboMatchPuzzleTest, MatchingCompletesTheShownCombinationAndEmptiesTheQueue)
{
    // With advance_puzzle set, the build already shows the first combination, so h1 reads "earth"
    // without a further call.
    auto* board = build<ComboMatchPuzzle>(puzzle("advance_puzzle=\"1\"", "<c name=\"single\"/>"));
    ASSERT_NE(board, nullptr);
    test::markLog().clear();
    EXPECT_EQ(sprite("h1")->name, "earth");
    EXPECT_EQ(sprite("h2")->name, "h2") << "a HUD sprite past the combination keeps its name";
    // Starting from true, 7 and 7 tells overwriting from adding: added figures would come out as 9
    // and 7 instead of 2 and 0. The total of 2 comes from the two HUD sprites, not from the single
    // element of the combination.
    test::Figures figures{true, 7, 7};
    figures.solved = board->evaluate(room, figures.total, figures.solvedCount);
    EXPECT_EQ(figures, (test::Figures{false, 2, 0})) << "the figures are set, not added to";

    // A match renames the HUD sprite to "earth_solved". The second call then finds no HUD sprite
    // still named "earth" and returns false.
    EXPECT_TRUE(board->matchElement(sprite("earth")));
    EXPECT_FALSE(board->matchElement(sprite("earth"))) << "a matched element cannot match again";
    EXPECT_EQ(sprite("h1")->name, "earth_solved");
    EXPECT_EQ(test::takeMarks(), (Names{"matched earth"}));
    EXPECT_EQ(evaluate(board), (test::Figures{false, 2, 1}));
    // The combination has one element, so h2 is not part of it and holds the count at 1 of 2.
    // Renaming it by hand gives it the "_solved" ending that the count goes by.
    sprite("h2")->setName("air_solved");
    EXPECT_EQ(evaluate(board), (test::Figures{true, 2, 2}));
    // The evaluation that finds all HUD sprites solved is what runs the completion list. It also
    // empties the queue, so the next evaluation logs nothing.
    EXPECT_EQ(test::takeMarks(), (Names{"completed"}));
    EXPECT_EQ(evaluate(board), (test::Figures{true, 2, 2})) << "an empty queue is solved";
    EXPECT_TRUE(test::takeMarks().empty());
}

TEST_F(ComboMatchPuzzleTest, TheGameClockTakesThePuzzlesTimes)
{
    // The attributes are in seconds and the expected values in milliseconds: 2.5 becomes 2500 and
    // 0.75 becomes 750. The clock is expected to start only where advance_puzzle is set.
    struct Case {
        const char* attributes;
        int limit;
        int fast;
        bool started;
    };
    // A started timer has a start time past 0.
    Clock::get("")->setFixedTime(500);
    for (const Case& c : {Case{"total_time=\"2.5\"", 2500, 0, false},
                          Case{"total_time=\"2.5\" fast_time=\"0.75\" advance_puzzle=\"1\"", 2500, 750, true},
                          Case{"", 0, 0, false}}) {
        // The clock is made anew with ones, so a 0 expected for a missing attribute must have been
        // written by the build.
        gameClock = Timer(1, 1, nullptr, true);
        build<ComboMatchPuzzle>(puzzle(c.attributes, ""));
        EXPECT_EQ(gameClock.limit, c.limit) << c.attributes;
        EXPECT_EQ(gameClock.fast, c.fast) << c.attributes;
        EXPECT_EQ(gameClock.isStarted(), c.started) << c.attributes;
    }
    // The clock is shared beyond this test, so the fixed time must not stay behind.
    Clock::get("")->clearFixedTime();
}

TEST_F(ComboMatchPuzzleTest, APieceSetWithoutMembersLeavesItsMarkersAlone)
{
    // Written out in full because puzzle() names the real "pieces" set, while "nowhere" is not
    // among the sets in kSets.
    auto* board = build<ComboMatchPuzzle>(
        "<combo_match_puzzle hud_sprites=\"hud\"><setup_match_pieces sprite_set=\"nowhere\" marker_set=\"board\"/>"
        "<combo_solutions><c name=\"steam\"/><c name=\"unknown\"/></combo_solutions></combo_match_puzzle>");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(boardNames(), (Names{"k1", "k2", "k3", "k4"}));
    EXPECT_EQ(board->comboQueue.size(), 1u) << "a set the layer does not know is left out";
}

TEST_F(ComboMatchPuzzleTest, TheActionsAskAndAdvanceEveryLoadedPuzzle)
{
    const std::string ask = "<add_combo_match><true><test_mark tag=\"yes\"/></true>"
                            "<false><test_mark tag=\"no\"/></false></add_combo_match>";
    // The context's sprite is the element offered for matching. This runs before the build on
    // purpose, to take the false branch with no puzzle to ask.
    runActionList(Context{room, sprite("earth")}, nullptr, nullptr, test::listFromText(ask), nullptr);
    EXPECT_EQ(test::takeMarks(), (Names{"no"})) << "no puzzle loaded";

    build<ComboMatchPuzzle>(puzzle("", "<c name=\"single\"/>"));
    EXPECT_EQ(sprite("h1")->name, "h1") << "not shown before it is advanced";
    run("<advance_combo_match_puzzle/>");
    EXPECT_EQ(sprite("h1")->name, "earth");
    // Drops the four marks of the deal, so that the last check sees only what the two asks log.
    test::markLog().clear();
    runActionList(Context{room, sprite("earth")}, nullptr, nullptr, test::listFromText(ask), nullptr);
    runActionList(Context{room, sprite("earth")}, nullptr, nullptr, test::listFromText(ask), nullptr);
    // The first ask runs the matched list before its own true branch. The second finds h1 already
    // renamed and answers "no".
    EXPECT_EQ(test::takeMarks(), (Names{"matched earth", "yes", "no"}));
}

} // namespace
} // namespace kesto
