// Peg solitaire end to end: the real program on the null host with data built
// by kesto-pack. A cross of nine holes holds eight pegs; four jump rules
// take the jumped peg off and hide it. Scripted jumps, and a step the rules
// refuse, are checked against the figures and condition branches recorded
// here; then the placement goes through the profiles file and comes back.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "screen_items/grid_control.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "state/grid_control_section.h"
#include "state/profile.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/profile_files.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kesto::test {
namespace {

using screenItems::GridControl;

// A jump of two holes over an occupied one, by the change of row and column
// of the piece; the jumped hole is the one between.
std::string jumpRule(const char* row, const char* column, const char* pastRow, const char* pastColumn)
{
    return std::string("<valid_move><piece_actions row=\"") + pastRow + "\" column=\"" + pastColumn +
           "\" action_list=\"jumped\"/><and><row space=\"" + row + "\"/><and><column space=\"" + column +
           "\"/><space row=\"" + pastRow + "\" column=\"" + pastColumn + "\" occupied=\"1\"/></and></and></valid_move>";
}

// Rows 0, 1, 3 and 4 hold one hole in the middle; row 2 holds five. The
// corners are spaces without sprites, so that every row has five columns.
std::string board()
{
    std::string sprites = "<layer version=\"2\"><test_picture name=\"grid\" right=\"1\" bottom=\"1\"/>";
    std::string rows;
    for (int row = 0; row < 5; ++row) {
        rows += "<row>";
        for (int column = 0; column < 5; ++column) {
            if (row != 2 && column != 2) {
                rows += "<space sprite=\"none\"/>";
                continue;
            }
            std::string place = std::to_string(row) + std::to_string(column);
            std::string at = " x=\"" + std::to_string(200 + 80 * column) + "\" y=\"" + std::to_string(100 + 80 * row) +
                             "\" right=\"39\" bottom=\"39\"";
            sprites += "<test_picture name=\"h" + place + "\"" + at + " blue=\"255\"/>";
            rows += "<space sprite=\"h" + place + "\"";
            if (place != "22") {
                sprites += "<test_picture name=\"p" + place + "\"" + at + " red=\"255\"/>";
                rows += " piece=\"p" + place + "\"";
            }
            rows += "/>";
        }
        rows += "</row>";
    }
    std::string placing;
    for (const char* place : {"02", "12", "20", "21", "23", "24", "32", "42"})
        placing += std::string("<occupy_space grid=\"grid\" space=\"h") + place + "\" piece=\"p" + place +
                   "\" skip_deoccupy=\"1\"/>";
    return sprites + "</layer>\n" + "<layer><grid_control sprite=\"grid\">" + rows + "<rules>" +
           jumpRule("", "+2", "", "-1") + jumpRule("", "-2", "", "+1") + jumpRule("+2", "", "-1", "") +
           jumpRule("-2", "", "+1", "") + "</rules></grid_control>"
           "<action_list name=\"jumped\"><deoccupy_space grid=\"grid\" piece=\"(sprite)\"/>"
           "<hide sprite=\"(sprite)\"/></action_list>"
           "<start_actions>" + placing + "<test_mark tag=\"ready\"/></start_actions></layer>";
}

DataFiles pegGame()
{
    std::string layers = board();
    std::size_t split = layers.find('\n');
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions><reseed seed=\"7\"/>"
                                       "<new_profile first_available=\"1\"/><set_screen screen=\"board\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/board/board.kel", layers.substr(0, split)},
            {"kesto_win/board/board.kls", layers.substr(split + 1)}};
}

// After each move: the pegs placed, the moves the rules allow, and the
// branches of if_grid_has_pieces (four or more) and if_grid_has_move.
struct Figures {
    int placed;
    int moves;
    std::vector<std::string> marks;
    bool operator==(const Figures&) const = default;
};

void PrintTo(const Figures& figures, std::ostream* out)
{
    *out << figures.placed << " placed, " << figures.moves << " moves:";
    for (const std::string& mark : figures.marks)
        *out << " " << mark;
}

const char* const kConditions =
    "<if_grid_has_pieces grid=\"grid\" amount=\"4\"><true><test_mark tag=\"pieces\"/></true>"
    "<false><test_mark tag=\"few\"/></false></if_grid_has_pieces>"
    "<if_grid_has_move grid=\"grid\"><true><test_mark tag=\"moves\"/></true>"
    "<false><test_mark tag=\"stuck\"/></false></if_grid_has_move>";

std::string jump(const char* piece, const char* space)
{
    return std::string("<occupy_space grid=\"grid\" space=\"") + space + "\" piece=\"" + piece + "\"/>";
}

// The hole of every peg still placed, in declaration order.
std::string placement(const GridControl& grid)
{
    std::string text;
    for (const auto& piece : grid.pieces)
        if (piece->cell)
            text += piece->sprite->name + "@" + piece->cell->sprite->name + " ";
    return text;
}

class PegSolitaireProgramTest : public ProgramFixture {
protected:
    PegSolitaireProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }
};

TEST_F(PegSolitaireProgramTest, JumpsCountAndThePlacementComesBackFromTheProfile)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", pegGame()));
    const std::vector<std::string> moves = {
        jump("p20", "h22"),
        jump("p23", "h21"),
        "<move_in_grid grid=\"grid\" sprite=\"p24\" direction=\"left\"/>",
        jump("p02", "h22"),
        jump("p23", "h23"),
        jump("p42", "h22"),
        jump("p23", "h21"),
    };
    std::vector<Figures> seen;
    std::vector<std::string> hidden;
    std::string saved;
    std::string restored;
    std::string savedFile;
    int readyAt = 0;
    auto runIn = [](SpriteContainer* room, const std::string& actions) {
        runActionList(Context{room}, nullptr, nullptr, listFromText(actions), nullptr);
    };
    for (int frame = 1; frame < 120; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* room = LayerStack::findByName("board");
            GridControl* grid = room ? GridControl::fromSprite(room->findSprite("grid")) : nullptr;
            if (readyAt == 0 && grid && !markLog().empty() && markLog().back() == "ready") {
                readyAt = frame;
                markLog().clear();
                seen.push_back({grid->countPlacedPieces(), grid->countValidMoves(), {}});
            }
            if (readyAt == 0 || !grid)
                return;
            int step = frame - readyAt;
            if (step >= 1 && step <= static_cast<int>(moves.size())) {
                runIn(room, moves[static_cast<std::size_t>(step - 1)] + kConditions);
                seen.push_back({grid->countPlacedPieces(), grid->countValidMoves(), std::exchange(markLog(), {})});
            } else if (step == static_cast<int>(moves.size()) + 1) {
                for (const char* peg : {"p02", "p12", "p20", "p21", "p23", "p24", "p32", "p42"})
                    if (!room->findSprite(peg)->visible)
                        hidden.push_back(peg);
                saved = placement(*grid);
                runIn(room, "<save_grid grid=\"grid\"/><save_profile/><test_mark tag=\"saved\"/>");
            } else if (!markLog().empty() && markLog().back() == "saved") {
                // The placement is forgotten on the board and in the profile:
                // only the file can give it back.
                markLog().clear();
                savedFile = unscrambledProfiles(folder());
                grid->clearPlacement();
                activeSection<profileSections::GridControl>()->grids.clear();
                runIn(room, "<load_profile/><restore_grid grid=\"grid\"/><test_mark tag=\"restored\"/>");
            } else if (!markLog().empty() && markLog().back() == "restored") {
                markLog().clear();
                restored = placement(*grid);
            }
        });
    }
    EXPECT_EQ(run(120), 0);

    const std::vector<Figures> recorded = {
        {8, 4, {}},
        {7, 1, {"pieces", "moves"}},
        {6, 2, {"pieces", "moves"}},
        {6, 2, {"pieces", "moves"}},
        {5, 3, {"pieces", "moves"}},
        {4, 2, {"pieces", "moves"}},
        {3, 1, {"few", "moves"}},
        {2, 0, {"few", "stuck"}},
    };
    EXPECT_EQ(seen, recorded);
    EXPECT_EQ(hidden, (std::vector<std::string>{"p02", "p12", "p20", "p21", "p32", "p42"}));
    EXPECT_EQ(saved, "p23@h21 p24@h24 ");
    EXPECT_NE(savedFile.find("board:grid"), std::string::npos) << savedFile;
    EXPECT_EQ(restored, saved);
}

} // namespace
} // namespace kesto::test
