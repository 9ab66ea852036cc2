// Pipe grids of turning blocks: the openings at each quarter turn, the trace
// from the sources, the lists run on lighting and completion, the setup
// that scrambles (and, without a source, generates) the grid, and the
// bounds on generation and scrambling.

#include "core/angles.h"
#include "core/random_stream.h"
#include "games/rotate_block_network.h"
#include "games/rotate_block_puzzle.h"
#include "scene/sprites/sprite.h"
#include "tests/games/puzzle_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using solveItems::RotateBlockPuzzle;
using Names = std::vector<std::string>;

// Sprites b<x><y> for a grid of up to 4 x 3 blocks.
std::string blockSprites()
{
    std::string sprites;
    // Twelve sprites are laid out 40 apart, x first and then y. A smaller grid uses just the names
    // it lists, so every test can share this one room.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            sprites += "<test_picture name=\"b" + std::to_string(x) + std::to_string(y) + "\" x=\"" +
                       std::to_string(40 * x) + "\" y=\"" + std::to_string(40 * y) + "\" right=\"30\" bottom=\"30\"/>";
    return sprites;
}

constexpr const char* kLists = "<layer>"
                               "<action_list name=\"lit\"><test_mark tag=\"lit\"/></action_list>"
                               "<action_list name=\"unlit\"><test_mark tag=\"unlit\"/></action_list>"
                               "<action_list name=\"done\"><test_mark tag=\"done\"/></action_list>"
                               "</layer>";

// A puzzle element over the blocks given column by column, "kind:sprite".
std::string puzzle(const std::vector<std::vector<std::string>>& columns, const std::string& extra = "")
{
    // The first five attributes give the names that blocks take for their kind: a "destination"
    // block's sprite ends up named "dst". The other three name lists from kLists. `extra` lands
    // inside the opening tag, so it must be written as attributes.
    std::string text = "<rotate_block_puzzle source=\"src\" destination=\"dst\" line=\"line\" angle=\"corner\" "
                       "joint=\"tee\" solve_actions=\"lit\" "
                       "unsolve_actions=\"unlit\" complete_actions=\"done\" " +
                       extra + ">";
    for (const auto& column : columns) {
        text += "<column>";
        for (const std::string& block : column) {
            // "destination:b00" splits into type "destination" and sprite "b00". Each entry needs
            // its colon: without one, npos + 1 wraps to 0 and the whole text becomes both type and
            // name.
            auto colon = block.find(':');
            text += "<block type=\"" + block.substr(0, colon) + "\" name=\"" + block.substr(colon + 1) + "\"/>";
        }
        text += "</column>";
    }
    return text + "</rotate_block_puzzle>";
}

class RotateBlockPuzzleTest : public test::PuzzleRoom {
protected:
    RotateBlockPuzzleTest() { loadRoom(blockSprites(), kLists); }

    // Turns the block sprites to the quarter turns given column by column.
    void turn(RotateBlockPuzzle* grid, const std::vector<std::vector<int>>& turns)
    {
        // Columns missing from `turns`, and blocks past the end of a short column, keep their
        // angle, so {{1}} turns b00 alone. Columns beyond the grid's width are ignored, but a
        // column's list must not be longer than the grid's column.
        for (std::size_t x = 0; x < turns.size() && x < grid->columns.size(); ++x)
            for (std::size_t y = 0; y < turns[x].size(); ++y)
                if (Sprite* block = grid->columns[x][y].sprite)
                    block->angle = static_cast<float>(turns[x][y]) * (kPi / 2.0f);
    }
};

TEST_F(RotateBlockPuzzleTest, TheFirstEvaluationSetsUpAndNeverLeavesTheGridComplete)
{
    // At angle 0 the destination opens down and the source below it opens up, so this grid starts
    // out connected. That forces the setup to scramble it before the player could be handed a
    // finished puzzle.
    auto* grid = build<RotateBlockPuzzle>(puzzle({{"destination:b00", "source:b01"}}));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(evaluate(grid), (test::Figures{false, 1, 0})) << "solved at angle 0, still counted unsolved";
    EXPECT_EQ(sprite("b00")->name, "dst") << "blocks take their kind names";
    EXPECT_EQ(sprite("b01")->name, "src");
    EXPECT_EQ(evaluate(grid), (test::Figures{false, 1, 0})) << "the scramble left it incomplete";
    EXPECT_EQ(grid->scrambleRounds, 1);

    // Setting both blocks back to angle 0 restores the connection. The log is cleared first so
    // that marks left by the setup do not mix with those of the completion.
    turn(grid, {{0, 0}});
    test::markLog().clear();
    EXPECT_EQ(evaluate(grid), (test::Figures{true, 1, 1}));
    EXPECT_EQ(test::takeMarks(), (Names{"lit", "done"})) << "the destination lit, then the completion";
    EXPECT_FALSE(sprite("b00")->enabled);
    EXPECT_FALSE(sprite("b01")->enabled);
    EXPECT_EQ(evaluate(grid), (test::Figures{true, 1, 1}));
    EXPECT_TRUE(test::takeMarks().empty()) << "the complete list runs once";
}

TEST_F(RotateBlockPuzzleTest, OpeningsFollowTheQuarterTurnsClockwise)
{
    auto* grid = build<RotateBlockPuzzle>(puzzle({{"line:b00", "source:b01", "line:b02"},
                                                  {"line:b10", "angle:b11", "line:b12"},
                                                  {"line:b20", "line:b21", "line:b22"}}));
    // This evaluation runs the setup, whose scramble changes the angles. It has to come before
    // turn(), or the scramble would overwrite the angles under test.
    evaluate(grid);
    turn(grid, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(grid->opens(0, 1, 0, 0)) << "a source opens up";
    EXPECT_TRUE(grid->opens(0, 0, 0, 1)) << "and the line above opens back";
    turn(grid, {{1}});
    EXPECT_FALSE(grid->opens(0, 0, 0, 1)) << "a line across does not";
    EXPECT_TRUE(grid->opens(0, 0, 1, 0));

    struct Case {
        int turns;
        bool up, right, down, left;
    };
    // Unturned, the angle opens right and down. Each quarter turn moves both openings one step
    // clockwise: one turn gives down and left, two give left and up, three give up and right.
    for (const Case& c : {Case{0, false, true, true, false}, Case{2, true, false, false, true},
                          Case{1, false, false, true, true}, Case{3, true, true, false, false}}) {
        // The empty first column leaves b00 to b02 alone; the second sets b10 upright and gives
        // b11 the turn under test.
        turn(grid, {{}, {0, c.turns}});
        EXPECT_EQ(grid->opens(1, 1, 1, 0), c.up) << c.turns;
        EXPECT_EQ(grid->opens(1, 1, 2, 1), c.right) << c.turns;
        EXPECT_EQ(grid->opens(1, 1, 1, 2), c.down) << c.turns;
        EXPECT_EQ(grid->opens(1, 1, 0, 1), c.left) << c.turns;
    }
    grid->columns[1][1].sprite->angle = kTwoPi;
    EXPECT_TRUE(grid->opens(1, 1, 2, 1)) << "a full turn counts as none";
    // 0.3 radians is about 17 degrees, well away from any quarter turn, so even the right opening
    // that the block has at angle 0 is gone.
    grid->columns[1][1].sprite->angle = 0.3f;
    EXPECT_FALSE(grid->opens(1, 1, 2, 1)) << "a block in mid-turn has no openings";
    EXPECT_FALSE(grid->opens(1, 1, 1, 5)) << "outside the grid";
}

TEST_F(RotateBlockPuzzleTest, SolveAllBlocksWantsEveryReachedOpeningAnswered)
{
    // A lit T-joint whose right opening faces a line that opens up and down.
    const auto facingLine = std::vector<std::vector<std::string>>{
        {"destination:b00", "none:b01"}, {"joint:b10", "source:b11"}, {"line:b20", "source:b21"}};
    // Three quarter turns make the destination face right, into the joint. The joint at angle 0
    // opens left, right and down, so it joins the destination to the source beneath it.
    const std::vector<std::vector<int>> turns = {{3, 0}, {0, 0}, {0, 0}};
    struct Case {
        std::vector<std::vector<std::string>> columns;
        const char* extra;
        bool complete;
    };
    // The two facingLine cases differ only in the attribute, which shows that the unanswered
    // opening matters just under solve_all_blocks. In the last two, the joint's right opening
    // meets a "none" block or the edge of the grid, and neither counts against completion.
    const Case cases[] = {
        {facingLine, "solve_all_blocks=\"1\"", false},
        {facingLine, "", true},
        {{{"destination:b00", "none:b01"}, {"joint:b10", "source:b11"}, {"none:b20", "none:b21"}},
         "solve_all_blocks=\"1\"",
         true},
        {{{"destination:b00", "none:b01"}, {"joint:b10", "source:b11"}}, "solve_all_blocks=\"1\"", true},
    };
    for (const Case& c : cases) {
        auto* grid = build<RotateBlockPuzzle>(puzzle(c.columns, c.extra));
        // Setup comes first because it scrambles; the wanted angles are then set and trace() is
        // called directly to refresh which blocks are lit. The last case is two columns wide, so
        // turn() drops the third column of `turns`.
        evaluate(grid);
        turn(grid, turns);
        grid->trace();
        EXPECT_TRUE(grid->columns[0][0].lit);
        EXPECT_EQ(grid->isComplete(), c.complete) << c.extra << " width " << c.columns.size();
    }
}

TEST_F(RotateBlockPuzzleTest, LightingChangesRunTheirListsOncePerChange)
{
    auto* grid = build<RotateBlockPuzzle>(
        puzzle({{"destination:b00", "line:b01", "source:b02"}}, "set_solved_actions=\"lit\""));
    evaluate(grid);
    EXPECT_TRUE(test::wasMarked("lit")) << "the source is lit at setup";
    // With the line lying across, only the source stays lit. This gives a known starting state
    // whatever the scramble left, and the marks it causes are cleared before counting begins.
    turn(grid, {{1, 1, 0}});
    evaluate(grid);
    test::markLog().clear();
    turn(grid, {{1, 0, 0}});
    evaluate(grid);
    EXPECT_EQ(test::takeMarks(), (Names{"lit"})) << "the line lit; the destination still faces away";
    turn(grid, {{1, 1, 0}});
    // The second evaluation changes nothing and must add no mark. Turning the line away and back
    // therefore gives exactly one "unlit" and one "lit".
    evaluate(grid);
    evaluate(grid);
    turn(grid, {{1, 0, 0}});
    evaluate(grid);
    EXPECT_EQ(test::takeMarks(), (Names{"unlit", "lit"}));
    // The line is already lit here, so the single "lit" comes from the destination turning down to
    // meet it, and "done" follows.
    turn(grid, {{0, 0, 0}});
    EXPECT_EQ(evaluate(grid), (test::Figures{true, 1, 1}));
    EXPECT_EQ(test::takeMarks(), (Names{"lit", "done"}));
}

// Values computed from the generation rules by a model of their own, with
// the stream's full-width step.
TEST(RotateBlockNetwork, AGridWithoutSourceIsGeneratedFromTheDefaultStream)
{
    RandomStream stream;
    stream.reseed(12345);
    // The size, level and seed match those of the pipe grid in the program test, which expects the
    // same kinds there. A change to the generation rules or to the order of draws shows up in
    // both.
    GeneratedNetwork network = generateBlockNetwork(4, 3, 0.7f, NetworkAllowance{true, false, false}, stream);
    EXPECT_EQ(network.rejected, 6);
    EXPECT_FALSE(network.fallback);
    // Rows y = 0..2 of "destination angle joint angle / joint joint
    // destination source / angle joint line destination", stored by column.
    using K = BlockKind;
    const std::vector<BlockKind> expected = {
        K::Destination, K::Joint,       K::Angle,  K::Angle,       K::Joint,  K::Joint,
        K::Joint,       K::Destination, K::Line,   K::Angle,       K::Source, K::Destination,
    };
    EXPECT_EQ(network.kinds, expected);
    RandomStream again;
    again.reseed(12345);
    // A 4 x 3 grid has 4 * 2 = 8 vertical and 3 * 3 = 9 horizontal links, 17 in all. Six rejected
    // networks and the accepted one draw 7 * 17 = 119 numbers, and choosing the source takes one
    // more, giving 120.
    for (int draw = 0; draw < 120; ++draw)
        again.step();
    EXPECT_EQ(stream.state(), again.state()) << "seven networks of 17 links, then the source choice";
}

TEST(RotateBlockNetwork, GridsThatNoNetworkFitsTakeASerpentineAfterTheBound)
{
    struct Case {
        int width, height;
        std::vector<BlockKind> kinds;
    };
    using K = BlockKind;
    // Kinds are stored column by column. In the 2 x 3 case the path runs down the first column
    // from the source, crosses at the bottom through two angles and climbs to the destination at
    // the top of the second. A single cell has no room for both ends and stays None.
    const Case cases[] = {
        {1, 1, {K::None}},
        {3, 1, {K::Source, K::Line, K::Destination}},
        {2, 2, {K::Source, K::Angle, K::Destination, K::Angle}},
        {2, 3, {K::Source, K::Line, K::Angle, K::Destination, K::Line, K::Angle}},
    };
    for (const Case& c : cases) {
        RandomStream stream;
        stream.reseed(7);
        // The copy is taken before generation so that it can be stepped separately to the expected
        // state.
        RandomStream counted = stream;
        GeneratedNetwork network = generateBlockNetwork(c.width, c.height, 0.0f, NetworkAllowance{}, stream);
        EXPECT_TRUE(network.fallback);
        EXPECT_EQ(network.rejected, kMaxRejectedNetworks);
        EXPECT_EQ(network.kinds, c.kinds) << c.width << "x" << c.height;
        // The 2 x 3 grid has 2 * 2 + 3 * 1 = 7 links, while the single cell has none and so leaves
        // the stream untouched. Equal states also show that the serpentine itself draws nothing.
        int links = c.width * (c.height - 1) + c.height * (c.width - 1);
        for (int draw = 0; draw < kMaxRejectedNetworks * links; ++draw)
            counted.step();
        EXPECT_EQ(stream.state(), counted.state()) << "one draw per link of each rejected network";
    }
}

TEST_F(RotateBlockPuzzleTest, ALayoutCompleteAtEveryAngleKeepsItsLastScramble)
{
    // With no destination to reach, turning the blocks can never make this grid incomplete. The
    // round limit is what ends the setup; the first evaluation still reports unsolved, and the
    // next one reports the completion.
    auto* grid = build<RotateBlockPuzzle>(puzzle({{"source:b00", "line:b01"}}));
    EXPECT_EQ(evaluate(grid), (test::Figures{false, 1, 0}));
    EXPECT_EQ(grid->scrambleRounds, RotateBlockPuzzle::kMaxScrambleRounds);
    EXPECT_EQ(evaluate(grid), (test::Figures{true, 1, 1})) << "no destination: complete once set up";
}

} // namespace
} // namespace kesto
