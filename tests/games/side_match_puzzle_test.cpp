// Tiles whose sides turn with the piece: the turn order, the placing of the
// contents at the markers, links to other pieces and to the fixed border,
// and the rotate action that turns pieces at the next tick.

#include "games/side_match_puzzle.h"
#include "scene/sprites/marker_sprite.h"
#include "tests/games/puzzle_room.h"
#include "tests/support/packed_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using solveItems::SideMatchPuzzle;
using Names = std::vector<std::string>;

// The markers m1 to m4 are the corners of a square, with bm apart at x 90. A to D and X are given
// no position of their own, so wherever a test finds them, the puzzle has put them there.
constexpr const char* kTiles = "<marker name=\"m1\" x=\"10\" y=\"10\"/><marker name=\"m2\" x=\"50\" y=\"10\"/>"
                               "<marker name=\"m3\" x=\"50\" y=\"50\"/><marker name=\"m4\" x=\"10\" y=\"50\"/>"
                               "<marker name=\"bm\" x=\"90\" y=\"10\"/>"
                               "<test_picture name=\"p\" x=\"30\" y=\"30\" right=\"9\" bottom=\"9\"/>"
                               "<test_picture name=\"A\" right=\"4\" bottom=\"4\"/>"
                               "<test_picture name=\"B\" right=\"4\" bottom=\"4\"/>"
                               "<test_picture name=\"C\" right=\"4\" bottom=\"4\"/>"
                               "<test_picture name=\"D\" right=\"4\" bottom=\"4\"/>"
                               "<test_picture name=\"X\" right=\"4\" bottom=\"4\"/>";

// Each type is the lower-case letter of its sprite, so a list of types also tells which sprite
// each side holds.
constexpr const char* kFourSides = "<side_match_puzzle><pieces><piece sprite=\"p\">"
                                   "<side mark=\"m1\" sprite=\"A\" type=\"a\"/>"
                                   "<side mark=\"m2\" sprite=\"B\" type=\"b\"/>"
                                   "<side mark=\"m3\" sprite=\"C\" type=\"c\"/>"
                                   "<side mark=\"m4\" sprite=\"D\" type=\"d\"/>"
                                   "</piece></pieces></side_match_puzzle>";

class SideMatchPuzzleTest : public test::PuzzleRoom {
protected:
    SideMatchPuzzleTest() { loadRoom(kTiles); }

    // Reads the types in the order of the sides. The sides keep their places and only their
    // contents move, so a turn shows up as a shifted list.
    static Names types(const SideMatchPuzzle::Piece& piece)
    {
        Names shown;
        for (const SideMatchPuzzle::Side& side : piece.sides)
            shown.push_back(side.content.type);
        return shown;
    }
};

// One turn moves the content of side i to side i + 1 and the last one round to the first, so a b c
// d becomes d a b c. The sprites have to follow, which is why locations are checked as well as
// types.
TEST_F(SideMatchPuzzleTest, ATurnMovesEachContentToTheNextSideAndItsMarker)
{
    auto* tile = build<SideMatchPuzzle>(kFourSides);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->pieces.size(), 1u);
    SideMatchPuzzle::Piece& piece = tile->pieces.front();
    SideMatchPuzzle::turn(piece);
    EXPECT_EQ(types(piece), (Names{"d", "a", "b", "c"}));
    // One axis is enough here: A goes from m1 to m2, which differ only in x (10 and 50), and D
    // from m4 to m1, which differ only in y (50 and 10).
    EXPECT_EQ(sprite("A")->location.x, sprite("m2")->location.x);
    EXPECT_EQ(sprite("D")->location.y, sprite("m1")->location.y);
    // Three more turns make four, a full round for four sides, so each content must be back at its
    // first marker.
    for (int more = 0; more < 3; ++more)
        SideMatchPuzzle::turn(piece);
    EXPECT_EQ(types(piece), (Names{"a", "b", "c", "d"}));
    const char* markers[] = {"m1", "m2", "m3", "m4"};
    const char* contents[] = {"A", "B", "C", "D"};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(sprite(contents[side])->location.x, sprite(markers[side])->location.x) << contents[side];
        EXPECT_EQ(sprite(contents[side])->location.y, sprite(markers[side])->location.y) << contents[side];
    }
}

// Only the side at m1 has a partner to meet, the border's d. It holds a at first, d after one turn
// and c after two, so the answer goes unsolved, solved, unsolved.
TEST_F(SideMatchPuzzleTest, LinkedSidesCompareWithTheirPartnersAndTheFixedBorder)
{
    auto* tile = build<SideMatchPuzzle>("<side_match_puzzle><border><side mark=\"bm\" sprite=\"X\" type=\"d\"/></border>"
                                        "<pieces><piece sprite=\"p\">"
                                        "<side mark=\"m1\" sprite=\"A\" type=\"a\" link=\"bm\"/>"
                                        "<side mark=\"m2\" sprite=\"B\" type=\"b\" link=\"nowhere\"/>"
                                        "<side mark=\"m3\" sprite=\"C\" type=\"c\"/>"
                                        "<side mark=\"m4\" sprite=\"D\" type=\"d\"/>"
                                        "</piece></pieces></side_match_puzzle>");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(static_cast<MarkerSprite*>(sprite("bm"))->marked, sprite("X")) << "a border marker shows its side";
    // If an unresolved link counted as a mismatch, the puzzle could not be solved after the first
    // turn below.
    EXPECT_EQ(tile->pieces[0].sides[1].linked, nullptr) << "a link to no side plays no part";
    EXPECT_EQ(evaluate(tile), (test::Figures{false, 0, 0}));
    SideMatchPuzzle::turn(tile->pieces[0]);
    EXPECT_EQ(evaluate(tile), (test::Figures{true, 0, 0})) << "d meets the border's d; the counts stay";
    SideMatchPuzzle::turn(tile->pieces[0]);
    EXPECT_EQ(evaluate(tile), (test::Figures{false, 0, 0})) << "the border's content never moves";

    auto* empty = build<SideMatchPuzzle>("<side_match_puzzle/>");
    EXPECT_EQ(evaluate(empty), (test::Figures{true, 0, 0})) << "no pieces: solved";
}

// Both puzzles are built from the same text in one room, so their pieces name the same sprite p
// and one action has to reach both.
TEST_F(SideMatchPuzzleTest, RotateActionsTurnEveryPieceOfTheSpriteAtTheNextTick)
{
    auto* first = build<SideMatchPuzzle>(kFourSides);
    auto* second = build<SideMatchPuzzle>(kFourSides);
    // The two requests for p must both count: a b c d turns to d a b c and then to c d a b. Merged
    // into one they would stop at d a b c. The third names a sprite of no piece and changes
    // nothing.
    run("<rotate_side_match_piece sprite=\"p\"/><rotate_side_match_piece sprite=\"p\"/>"
        "<rotate_side_match_piece sprite=\"nowhere\"/>");
    EXPECT_EQ(types(first->pieces[0]), (Names{"a", "b", "c", "d"})) << "not before the next tick";
    test::tickScene();
    EXPECT_EQ(types(first->pieces[0]), (Names{"c", "d", "a", "b"})) << "turned twice";
    EXPECT_EQ(types(second->pieces[0]), (Names{"c", "d", "a", "b"})) << "every puzzle hears the event";
}

} // namespace
} // namespace kesto
