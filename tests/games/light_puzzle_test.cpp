// Beam puzzles: the pieces painted along each beam, the mirrors' turns, the
// waves of first-lit cells, the destination lists and a missing piece
// sprite.

#include "core/angles.h"
#include "games/light_puzzle.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/sprite_attachments.h"
#include "tests/games/puzzle_room.h"
#include "tests/support/recording_wave.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kesto {
namespace {

using solveItems::LightPuzzle;
using Names = std::vector<std::string>;

// Marker cells c<x><y> of a 4 x 3 grid and the pictures.
std::string cellSprites()
{
    // "full" and "half" must differ in height, 9 against 4, because piecesOf() tells them apart by
    // that alone.
    std::string sprites = "<test_picture name=\"full\" right=\"9\" bottom=\"9\"/>"
                          "<test_picture name=\"half\" right=\"9\" bottom=\"4\"/>"
                          "<test_picture name=\"src\" right=\"9\" bottom=\"9\"/>"
                          "<test_picture name=\"dst\" right=\"9\" bottom=\"9\"/>"
                          "<test_picture name=\"mir\" right=\"9\" bottom=\"9\"/>";
    // The name is the column followed by the row, one digit each: c21 stands at x 40, y 20.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            sprites += "<marker name=\"c" + std::to_string(x) + std::to_string(y) + "\" x=\"" + std::to_string(20 * x) +
                       "\" y=\"" + std::to_string(20 * y) + "\"/>";
    return sprites;
}

// "hit" and "miss" log the destination they run on. "turn" is empty because the tests turn mirrors
// by setting the angle themselves.
constexpr const char* kLists = "<layer>"
                               "<action_list name=\"hit\"><test_mark tag=\"hit (sprite)\"/></action_list>"
                               "<action_list name=\"miss\"><test_mark tag=\"miss (sprite)\"/></action_list>"
                               "<action_set name=\"turn\"/>"
                               "</layer>";

// A grid given column by column; each cell "type" or "type:children", the
// sprite named after its place.
std::string grid(const std::vector<std::vector<std::string>>& columns, const char* full = "full")
{
    // The full picture's name is a parameter so that a test can name one that does not exist.
    std::string text = std::string("<light_puzzle full=\"") + full +
                       "\" half=\"half\" source=\"src\" destination=\"dst\" mirror=\"mir\" mirror_action_set=\"turn\" "
                       "solve_destination_actions=\"hit\" unsolve_destination_actions=\"miss\">";
    for (std::size_t x = 0; x < columns.size(); ++x) {
        text += "<column>";
        for (std::size_t y = 0; y < columns[x].size(); ++y) {
            const std::string& cell = columns[x][y];
            // Only the first colon splits, so the attributes must not contain one. Without a colon
            // the whole text is taken as attributes, and an empty string gives a cell with no
            // type.
            auto colon = cell.find(':');
            std::string children = colon == std::string::npos ? "" : cell.substr(colon + 1);
            text += "<cell name=\"c" + std::to_string(x) + std::to_string(y) + "\" " + cell.substr(0, colon) + ">" +
                    children + "</cell>";
        }
        text += "</column>";
    }
    return text + "</light_puzzle>";
}

// One painted piece: the cell, the picture cloned and its angle.
struct Piece {
    std::string cell;
    std::string picture;
    float angle = 0.0f;
    std::uint32_t color = 0;
    // Angles are compared with a small tolerance because they come from floating-point arithmetic.
    // The cell, picture and colour must match exactly.
    bool operator==(const Piece& other) const
    {
        return cell == other.cell && picture == other.picture && std::abs(angle - other.angle) < 1e-4f &&
               color == other.color;
    }
};

std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    return out << piece.cell << " " << piece.picture << " " << piece.angle << " " << std::hex << piece.color;
}

// Keeps the order in which the puzzle stores its painted pieces, and the tests compare against
// that order. A record whose sprite is gone shows as "?" with angle -1, so it cannot pass for a
// real piece.
std::vector<Piece> piecesOf(const LightPuzzle& puzzle)
{
    std::vector<Piece> pieces;
    for (const auto& [cell, record] : puzzle.painted) {
        Sprite* clone = boundSpriteOf(record, nullptr);
        // The two pictures differ in height only.
        const char* picture = !clone ? "?" : clone->bounds.bottom - clone->bounds.top > 6 ? "full" : "half";
        pieces.push_back(Piece{cell->name, picture, clone ? clone->angle : -1.0f,
                               clone ? clone->color : 0u});
    }
    return pieces;
}

// Angles start at 0 for up and grow clockwise, a quarter turn for each direction.
constexpr float kRight = kPi / 2.0f;
constexpr float kDown = kPi;
constexpr float kLeft = 3.0f * kPi / 2.0f;
// Alpha is the highest byte, then red, green and blue. A beam declared without colours is expected
// to be white.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class LightPuzzleTest : public test::PuzzleRoom {
protected:
    LightPuzzleTest() { loadRoom(cellSprites(), kLists); }
};

TEST_F(LightPuzzleTest, ABeamAcrossSpaceIsPaintedFromSourceToDestination)
{
    // Each inner list is a column, so this is a single row of four cells. The third cell has no
    // type and lets the beam through just as "space" does.
    auto* puzzle = build<LightPuzzle>(grid({{"type=\"source\":<beam name=\"r\" direction=\"right\" red=\"255\"/>"},
                                            {"type=\"space\""},
                                            {""},
                                            {"type=\"destination\":<beam name=\"r\"/>"}}));
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(evaluate(puzzle), (test::Figures{true, 1, 1}));
    // A half piece points from the middle of its cell to the side the beam uses. The source's
    // points along the beam, while the destination's points left, back to where the beam came in.
    EXPECT_EQ(piecesOf(*puzzle), (std::vector<Piece>{{"c00", "half", kRight, kRed},
                                                     {"c10", "full", kRight, kRed},
                                                     {"c20", "full", kRight, kRed},
                                                     {"c30", "half", kLeft, kRed}}));
    EXPECT_EQ(static_cast<MarkerSprite*>(sprite("c00"))->marked, sprite("src"));
    EXPECT_EQ(static_cast<MarkerSprite*>(sprite("c30"))->marked, sprite("dst"));
    EXPECT_EQ(test::takeMarks(), (Names{"hit c30"}));
    // The destination was already lit, so this evaluation paints the beam again but does not run
    // the "hit" list a second time.
    EXPECT_EQ(evaluate(puzzle), (test::Figures{true, 1, 1}));
    EXPECT_EQ(piecesOf(*puzzle).size(), 4u) << "the pieces are painted anew, not added";
    EXPECT_TRUE(test::takeMarks().empty());
}

TEST_F(LightPuzzleTest, AMirrorFacingUpTurnsBeamsFromTheLeftAndBelowAndBlocksTheOthers)
{
    // Facing up, the mirror joins its right and lower sides. A beam travelling left comes in on
    // the right and leaves below, and one travelling up takes the same path in reverse. Beams
    // travelling right or down meet the other two sides and stop.
    const std::string mirror = "type=\"mirror\" direction=\"up\"";
    struct Case {
        const char* label;
        std::vector<std::vector<std::string>> columns;
        bool connected;
        // Pieces expected on c11: first the half towards the side the beam enters by, then the
        // half towards the side it leaves by. A blocked beam paints nothing there.
        std::vector<Piece> onMirror;
    };
    const std::string toDown = "type=\"destination\":<beam name=\"b\"/>";
    const Case cases[] = {
        {"travelling left turns down",
         {{"", "", ""}, {"", mirror, toDown}, {"", "type=\"source\":<beam name=\"b\" direction=\"left\"/>", ""}},
         true,
         {{"c11", "half", kRight, kWhite}, {"c11", "half", kDown, kWhite}}},
        {"travelling up turns right",
         {{"", "", ""},
          {"", mirror, "type=\"source\":<beam name=\"b\" direction=\"up\"/>"},
          {"", "type=\"destination\":<beam name=\"b\"/>", ""}},
         true,
         {{"c11", "half", kDown, kWhite}, {"c11", "half", kRight, kWhite}}},
        {"travelling right is blocked",
         {{"", "type=\"source\":<beam name=\"b\" direction=\"right\"/>", ""}, {"", mirror, toDown}, {"", "", ""}},
         false,
         {}},
        {"travelling down is blocked",
         {{"", "", ""}, {"type=\"source\":<beam name=\"b\" direction=\"down\"/>", mirror, toDown}, {"", "", ""}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        // Each case builds a new puzzle on the same marker sprites, so the mirror's angle is
        // checked again every time.
        auto* puzzle = build<LightPuzzle>(grid(c.columns));
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(evaluate(puzzle).solved, c.connected) << c.label;
        EXPECT_FLOAT_EQ(sprite("c11")->angle, 0.0f) << "a mirror facing up stands at angle 0";
        std::vector<Piece> onMirror;
        for (const Piece& piece : piecesOf(*puzzle))
            if (piece.cell == "c11")
                onMirror.push_back(piece);
        EXPECT_EQ(onMirror, c.onMirror) << c.label;
    }
}

TEST_F(LightPuzzleTest, CrossingBeamsPaintTwoPiecesInNameOrderAndPlayTheCellsWaveOnce)
{
    std::vector<test::RecordingWave::Play> plays;
    test::registerRecordingWave("ping", &plays);
    // Beam a runs down the middle column and beam b across the middle row, and they cross in c11.
    // The source of b stands in an earlier column, so tracing by place instead of by name would
    // put b first.
    auto* puzzle = build<LightPuzzle>(grid({{"", "type=\"source\":<beam name=\"b\" direction=\"right\"/>", ""},
                                            {"type=\"source\":<beam name=\"a\" direction=\"down\"/>",
                                             "type=\"space\" wave=\"ping\"", "type=\"destination\":<beam name=\"a\"/>"},
                                            {"", "type=\"destination\":<beam name=\"b\"/>", ""}}));
    // Two destinations are lit, yet the figures read 1 of 1: the puzzle counts as one item, not
    // one per destination.
    EXPECT_EQ(evaluate(puzzle), (test::Figures{true, 1, 1}));
    std::vector<Piece> pieces = piecesOf(*puzzle);
    // Three pieces for each beam: 0 to 2 are a's in c10, c11 and c12, and 3 to 5 are b's in c01,
    // c11 and c21. The crossing therefore appears at 1 and 4.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces.front().cell, "c10") << "beam a is traced first";
    EXPECT_EQ(pieces[1], (Piece{"c11", "full", kDown, kWhite}));
    EXPECT_EQ(pieces[4], (Piece{"c11", "full", kRight, kWhite}));
    // Both beams light c11 in the same evaluation, but its wave plays a single time.
    EXPECT_EQ(plays.size(), 1u);
    evaluate(puzzle);
    EXPECT_EQ(plays.size(), 1u) << "not again while the cell stays lit";
    EXPECT_EQ(test::takeMarks(), (Names{"hit c12", "hit c21"}));
    // The wave was registered with the address of the local vector, so it has to leave the shared
    // map before that vector goes away.
    waveMap().erase("ping");
}

TEST_F(LightPuzzleTest, TurningAMirrorAwayRunsTheUnsolveListOnItsDestination)
{
    // The mirror has no direction and behaves as one facing up, turning the beam from the right
    // down to c12.
    auto* puzzle = build<LightPuzzle>(grid({{"", "", ""},
                                            {"", "type=\"mirror\"", "type=\"destination\":<beam name=\"b\"/>"},
                                            {"", "type=\"source\":<beam name=\"b\" direction=\"left\"/>", ""}}));
    EXPECT_TRUE(evaluate(puzzle).solved);
    // Evaluation reads the mirror's current angle, so setting it is enough to turn the mirror.
    // Half a turn round, it no longer joins the right side, and the beam stops.
    sprite("c11")->angle = kPi;
    EXPECT_EQ(evaluate(puzzle), (test::Figures{false, 1, 0}));
    sprite("c11")->angle = 0.5f;
    EXPECT_FALSE(evaluate(puzzle).solved) << "a mirror in mid-turn blocks";
    // One "miss" for two failing evaluations: the list runs when the destination goes dark, not
    // while it stays dark.
    EXPECT_EQ(test::takeMarks(), (Names{"hit c12", "miss c12"}));
}

TEST_F(LightPuzzleTest, WithoutAFullPieceItSetsUpOnceAndStillTraces)
{
    // The beam goes from the source into the mirror and straight down to the destination. With no
    // open cell between them, the path needs no full piece.
    auto* puzzle = build<LightPuzzle>(grid({{"type=\"source\":<beam name=\"r\" direction=\"right\"/>", ""},
                                            {"type=\"mirror\" direction=\"right\"",
                                             "type=\"destination\":<beam name=\"r\"/>"}},
                                           "nothing"));
    EXPECT_EQ(evaluate(puzzle), (test::Figures{true, 1, 1}));
    // One half each on the source and the destination, and two on the mirror.
    EXPECT_EQ(piecesOf(*puzzle).size(), 4u) << "the half pieces only";
    EXPECT_FLOAT_EQ(sprite("c10")->angle, kRight);
    // Facing up, the mirror blocks a beam travelling right. Had the evaluation applied the
    // declared direction again, the puzzle would still be solved.
    sprite("c10")->angle = 0.0f;
    EXPECT_FALSE(evaluate(puzzle).solved) << "set up once: the mirror is not turned back";
    EXPECT_EQ(test::takeMarks(), (Names{"hit c11", "miss c11"}));
}

} // namespace
} // namespace kesto
