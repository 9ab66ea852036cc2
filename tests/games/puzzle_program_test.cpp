// Puzzles end to end: the real program on the null host with data built by
// kesto-pack, 16 ms frames. A pipe grid without a source is generated and
// scrambled from a reseeded default stream, then turned into place by a
// script; a combination board is dealt while its layer loads (the screen
// before reseeds the stream right before the change) and played through
// its actions; a beam is steered by a scripted mirror turn, sounding each
// cell it first reaches.

#include "core/angles.h"
#include "core/app_lifetime.h"
#include "core/clock.h"
#include "platform/audio/wave.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"
#include "tests/support/wave_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

std::string place(int x, int y)
{
    return std::to_string(x) + std::to_string(y);
}

DataFiles pipeGame()
{
    std::string sprites = "<layer version=\"2\">";
    std::string columns;
    for (int x = 0; x < 4; ++x) {
        columns += "<column>";
        for (int y = 0; y < 3; ++y) {
            sprites += "<test_picture name=\"b" + place(x, y) + "\" x=\"" + std::to_string(200 + 80 * x) + "\" y=\"" +
                       std::to_string(150 + 80 * y) + "\" right=\"39\" bottom=\"39\" blue=\"255\"/>";
            columns += "<block name=\"b" + place(x, y) + "\"/>";
        }
        columns += "</column>";
    }
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<new_profile first_available=\"1\"/><set_screen screen=\"pipes\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/pipes/pipes.kel", sprites + "</layer>"},
            {"kesto_win/pipes/pipes.kls",
             "<layer><solve_state><rotate_block_puzzle source=\"src\" destination=\"dst\" line=\"line\" "
             "angle=\"corner\" joint=\"tee\" level=\"0.7\" set_solved_actions=\"\" set_unsolved_actions=\"\" "
             "solve_actions=\"lit\" unsolve_actions=\"unlit\" complete_actions=\"done\">" +
                 columns +
                 "</rotate_block_puzzle></solve_state>"
                 "<action_list name=\"lit\"><test_mark tag=\"lit (sprite)\"/></action_list>"
                 "<action_list name=\"unlit\"><test_mark tag=\"unlit (sprite)\"/></action_list>"
                 "<action_list name=\"done\"><test_mark tag=\"done\"/></action_list>"
                 "<start_actions><reseed seed=\"12345\"/><check_solve_state/><test_mark tag=\"ready\"/>"
                 "</start_actions></layer>"}};
}

// The blocks' sprite names or quarter turns by row, rows split by " / ".
template <class Show>
std::string byRow(SpriteContainer* room, Show show)
{
    std::string text;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            text += show(room->findSprite("b" + place(x, y)));
            text += x < 3 ? " " : "";
        }
        text += y < 2 ? " / " : "";
    }
    return text;
}

std::string quarterTurns(Sprite* block)
{
    return std::to_string(static_cast<int>(std::lround(block->angle / (kPi / 2.0f))) % 4);
}

class PuzzleProgramTest : public ProgramFixture {
protected:
    PuzzleProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }
};

TEST_F(PuzzleProgramTest, AGeneratedPipeGridIsScrambledThenTurnedIntoPlace)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", pipeGame()));
    // Quarter turns that connect every block, by row.
    const int solving[3][4] = {{0, 0, 0, 1}, {3, 1, 2, 0}, {3, 2, 1, 1}};
    std::string kinds, scrambled, marks;
    bool solved = false;
    int enabled = -1;
    int readyAt = 0;
    for (int frame = 1; frame < 150; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* room = LayerStack::findByName("pipes");
            if (readyAt == 0 && room && !markLog().empty() && markLog().back() == "ready") {
                readyAt = frame;
                markLog().clear();
                kinds = byRow(room, [](Sprite* block) { return block->name; });
                scrambled = byRow(room, quarterTurns);
                std::string turning;
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 4; ++x)
                        turning += "<set_angle sprite=\"b" + place(x, y) + "\" angle=\"" +
                                   std::to_string(90 * solving[y][x]) + "\"/>";
                runActionList(Context{room}, nullptr, nullptr, listFromText(turning + "<check_solve_state/>"),
                              nullptr);
                solved = room->solveCount() == 1;
                marks.clear();
                for (const std::string& mark : std::exchange(markLog(), {}))
                    marks += mark + ",";
                enabled = 0;
                for (int x = 0; x < 4; ++x)
                    for (int y = 0; y < 3; ++y)
                        enabled += room->findSprite("b" + place(x, y))->enabled ? 1 : 0;
            }
        });
    }
    EXPECT_EQ(run(150), 0);
    EXPECT_EQ(kinds, "dst corner tee corner / tee tee dst src / corner tee line dst");
    EXPECT_EQ(scrambled, "3 2 3 2 / 2 2 3 3 / 3 2 3 2");
    EXPECT_TRUE(solved);
    // The blocks the scramble left unlit light up in grid order (x, then
    // y), then the grid completes once.
    EXPECT_EQ(marks, "lit dst,lit tee,lit corner,lit corner,lit tee,lit tee,lit tee,lit line,lit corner,lit dst,done,");
    EXPECT_EQ(enabled, 0);
}

DataFiles comboGame()
{
    std::string sprites = "<layer version=\"2\">";
    std::string board;
    for (int marker = 1; marker <= 5; ++marker) {
        std::string name = "k" + std::to_string(marker);
        sprites += "<marker name=\"" + name + "\" x=\"" + std::to_string(100 * marker) + "\" y=\"300\"/>";
        board += "<sprite name=\"" + name + "\"/>";
    }
    for (const char* piece : {"fire", "water", "earth", "air"})
        sprites += std::string("<test_picture name=\"") + piece + "\" right=\"39\" bottom=\"39\" red=\"255\"/>";
    sprites += "<test_picture name=\"h1\" x=\"300\" y=\"100\" right=\"39\" bottom=\"39\" green=\"255\"/>"
               "<test_picture name=\"h2\" x=\"400\" y=\"100\" right=\"39\" bottom=\"39\" green=\"255\"/>";
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<new_profile first_available=\"1\"/><reseed seed=\"9\"/>"
                                       "<set_screen screen=\"board\"/></start_actions></gamedata>"},
            {"kesto_win/board/board.kel", sprites + "</layer>"},
            {"kesto_win/board/board.kls",
             "<layer>"
             "<sprite_set name=\"pieces\"><sprite name=\"fire\"/><sprite name=\"water\"/><sprite name=\"earth\"/>"
             "<sprite name=\"air\"/></sprite_set>"
             "<sprite_set name=\"board\">" +
                 board +
                 "</sprite_set>"
                 "<sprite_set name=\"hud\"><sprite name=\"h1\"/><sprite name=\"h2\"/></sprite_set>"
                 "<sprite_set name=\"steam\"><sprite name=\"fire\"/><sprite name=\"water\"/></sprite_set>"
                 "<sprite_set name=\"mud\"><sprite name=\"earth\"/><sprite name=\"water\"/></sprite_set>"
                 // The puzzle resolves its lists when it is read.
                 "<action_list name=\"completed\"><test_mark tag=\"completed\"/><advance_combo_match_puzzle/>"
                 "</action_list>"
                 "<solve_state><combo_match_puzzle hud_sprites=\"hud\" advance_puzzle=\"1\" total_time=\"30\" "
                 "fast_time=\"12.5\" combo_completed=\"completed\">"
                 "<setup_match_pieces sprite_set=\"pieces\" marker_set=\"board\"/>"
                 "<combo_solutions><c name=\"steam\"/><c name=\"mud\"/></combo_solutions></combo_match_puzzle>"
                 "<solve_actions><test_mark tag=\"solved\"/></solve_actions></solve_state>"
                 "<start_actions><test_mark tag=\"ready\"/></start_actions></layer>"}};
}

TEST_F(PuzzleProgramTest, ACombinationBoardDealtAtLoadIsPlayedThroughItsActions)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", comboGame()));
    std::string board;
    std::vector<std::string> huds;
    std::string marks;
    int limit = -1;
    int fast = -1;
    bool started = false;
    bool ready = false;
    const std::string pick = "<add_combo_match><true><test_mark tag=\"match (sprite)\"/></true>"
                             "<false><test_mark tag=\"miss (sprite)\"/></false></add_combo_match><check_solve_state/>";
    for (int frame = 1; frame < 150; ++frame) {
        at(frame, [&] {
            SpriteContainer* room = LayerStack::findByName("board");
            if (!room || markLog().empty() || (!ready && markLog().back() != "ready"))
                return;
            if (!ready) {
                ready = true;
                markLog().clear();
                for (const char* marker : {"k1", "k2", "k3", "k4", "k5"})
                    board += room->findSprite(marker)->name + " ";
                limit = App::gameClock()->limit;
                fast = App::gameClock()->fast;
                started = App::gameClock()->isStarted();
            }
            std::string shown = room->findSprite("h1")->name + " " + room->findSprite("h2")->name;
            if (huds.empty() || huds.back() != shown)
                huds.push_back(shown);
            // One pick a frame: the board's marker of the first open element.
            for (const char* hud : {"h1", "h2"}) {
                const std::string& wanted = room->findSprite(hud)->name;
                if (wanted.find("_solved") != std::string::npos)
                    continue;
                for (const char* marker : {"k1", "k2", "k3", "k4", "k5"})
                    if (room->findSprite(marker)->name == wanted) {
                        runActionList(Context{room, room->findSprite(marker)}, nullptr, nullptr, listFromText(pick),
                                      nullptr);
                        return;
                    }
            }
        });
    }
    EXPECT_EQ(run(150), 0);
    for (const std::string& mark : markLog())
        marks += mark + ",";
    // Seed 9: the markers' shuffle, the two combinations' members, one random
    // piece, then the queue's shuffle, which puts "steam" last.
    EXPECT_EQ(board, "water air earth fire water ");
    // A completed combination leaves the queue before "completed" advances
    // the HUD to the next one.
    EXPECT_EQ(huds, (std::vector<std::string>{"fire water", "fire_solved water", "earth water",
                                              "earth_solved water", "earth_solved water_solved"}));
    EXPECT_EQ(marks, "match fire,match water,completed,match earth,match water,completed,solved,");
    EXPECT_EQ(limit, 30000);
    EXPECT_EQ(fast, 12500);
    EXPECT_TRUE(started) << "advance_puzzle starts the game clock";
}

// The cells' wave: 40 ms of a 1 kHz tone at half scale, far shorter than
// the 20 frames between the test's checks.
std::string pingWave()
{
    PcmFormat format;
    return wavFile(format, toneBytes(format, 1000.0, 48 * 40, 0.5 * 32767));
}

// A beam from the top left runs right over a cell with a wave into a
// mirror that faces up, which blocks it; turned to face right, the mirror
// sends it down over a second cell with the wave into its destination. The
// game data declares the wave. The default stream is reseeded though nothing
// draws from it.
DataFiles beamGame()
{
    std::string sprites = "<layer version=\"2\">"
                          "<test_picture name=\"full\" right=\"19\" bottom=\"19\" green=\"255\"/>"
                          "<test_picture name=\"half\" right=\"19\" bottom=\"9\" green=\"255\"/>";
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            sprites += "<marker name=\"c" + place(x, y) + "\" x=\"" + std::to_string(300 + 60 * x) + "\" y=\"" +
                       std::to_string(200 + 60 * y) + "\"/>";
    const char* cells[3][3] = {
        {"type=\"source\"><beam name=\"a\" direction=\"right\"/></cell>", "/>", "/>"},
        {"type=\"space\" wave=\"ping\"/>", "/>", "/>"},
        {"type=\"mirror\"/>", "type=\"space\" wave=\"ping\"/>", "type=\"destination\"><beam name=\"a\"/></cell>"},
    };
    std::string grid;
    for (int x = 0; x < 3; ++x) {
        grid += "<column>";
        for (int y = 0; y < 3; ++y)
            grid += "<cell name=\"c" + place(x, y) + "\" " + cells[x][y];
        grid += "</column>";
    }
    return {{"kesto_win/gamedata.kls", "<gamedata><wave name=\"ping\" file=\"ping\"/><start_actions>"
                                       "<new_profile first_available=\"1\"/><set_screen screen=\"beams\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/waves/ping.wav", pingWave()},
            {"kesto_win/beams/beams.kel", sprites + "</layer>"},
            {"kesto_win/beams/beams.kls",
             "<layer><action_set name=\"turn\"/>"
             "<action_list name=\"hit\"><test_mark tag=\"hit (sprite)\"/></action_list>"
             "<solve_state><light_puzzle full=\"full\" half=\"half\" source=\"half\" destination=\"half\" "
             "mirror=\"full\" mirror_action_set=\"turn\" solve_destination_actions=\"hit\">" +
                 grid +
                 "</light_puzzle></solve_state>"
                 "<start_actions><reseed seed=\"1\"/><test_mark tag=\"ready\"/></start_actions></layer>"}};
}

TEST_F(PuzzleProgramTest, ABeamSoundsEachCellItFirstReaches)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", beamGame()));
    compat::clearAudioCapture();
    int readyAt = 0;
    // The captured frames at the start of each window of 20 frames: three
    // checks, then the wave played once by the test itself.
    std::vector<std::size_t> windows;
    std::vector<int> solved;
    for (int frame = 1; frame < 200; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* room = LayerStack::findByName("beams");
            if (readyAt == 0 && room && !markLog().empty() && markLog().back() == "ready") {
                readyAt = frame;
                markLog().clear();
            }
            if (readyAt == 0 || !room)
                return;
            auto check = [&](const std::string& first) {
                runActionList(Context{room}, nullptr, nullptr, listFromText(first + "<check_solve_state/>"), nullptr);
                solved.push_back(room->solveCount());
            };
            int step = frame - readyAt;
            if (step % 20 == 0 && step <= 80)
                windows.push_back(capturedFrames());
            if (step == 0 || step == 20)
                check("");
            else if (step == 40)
                check("<set_angle sprite=\"c20\" angle=\"90\"/>");
            else if (step == 60)
                playWave("ping");
        });
    }
    EXPECT_EQ(run(200), 0);
    EXPECT_EQ(solved, (std::vector<int>{0, 0, 1})) << "blocked by the mirror until it is turned";
    EXPECT_EQ(markLog(), (std::vector<std::string>{"hit c22"}));

    // Each window holds as many onsets of the wave as cells were first lit
    // in it, and the sound of as many plays.
    ASSERT_EQ(windows.size(), 5u);
    std::vector<int> onsets;
    std::vector<double> energies;
    for (std::size_t window = 0; window + 1 < windows.size(); ++window) {
        onsets.push_back(countOnsets(capturedLeft(windows[window], windows[window + 1]), 300, 480));
        energies.push_back(leftEnergy(compat::audioCapture(), windows[window], windows[window + 1]));
    }
    EXPECT_EQ(onsets, (std::vector<int>{1, 0, 1, 1})) << "the first cell once, the second when first reached";
    double onePlay = energies[3];
    ASSERT_GT(onePlay, 0.0) << "the test's own play is heard";
    EXPECT_NEAR(energies[0] / onePlay, 1.0, 0.01);
    EXPECT_EQ(energies[1], 0.0);
    EXPECT_NEAR(energies[2] / onePlay, 1.0, 0.01);
}

} // namespace
} // namespace kesto::test
