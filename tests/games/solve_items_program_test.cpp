// A layer's solve states end to end: the real program on the null host with
// data built by kesto-pack. The layer's start list hides a sprite and checks
// its solve state; later changes are checked the same way. The main state's
// display plays toward the share of its count past its baseline, and the
// secondary display toward that of the secondary state's.

#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

std::string tenPages()
{
    std::string pages = "<pages>";
    for (int page = 0; page < 10; ++page)
        pages += "<page/>";
    return pages + "</pages>";
}

DataFiles roomGame()
{
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<new_profile first_available=\"1\"/><set_screen screen=\"room\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/room/room.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"a\" x=\"100\" y=\"150\" right=\"39\" bottom=\"39\" blue=\"255\"/>"
             "<test_picture name=\"b\" x=\"300\" y=\"150\" right=\"39\" bottom=\"39\" green=\"255\"/>"
             "<test_picture name=\"c\" x=\"500\" y=\"150\" right=\"39\" bottom=\"39\" red=\"255\"/>"
             "<flipbook name=\"main\" path=\"room\" object=\"counter\" x=\"100\" y=\"400\" mode=\"first\"/>"
             "<flipbook name=\"extra\" path=\"room\" object=\"counter\" x=\"300\" y=\"400\" mode=\"first\"/>"
             "</layer>"},
            {"kesto_win/room/counter.kfp", tenPages()},
            {"kesto_win/room/room.kls",
             "<layer>"
             "<solve_state><hidden sprite=\"a\"/><hidden sprite=\"b\"/><hidden sprite=\"c\"/><flag_set flag=\"F\"/>"
             "<solve_actions><test_mark tag=\"solved\"/></solve_actions></solve_state>"
             "<secondary_solve_state name=\"extra\"><shown sprite=\"a\"/><flag_cleared flag=\"F\"/>"
             "</secondary_solve_state>"
             "<start_actions>"
             "<set_solve_display layer=\"room\" flipbook=\"main\"/>"
             "<set_solve_display layer=\"room\" flipbook=\"extra\" secondary=\"1\"/>"
             "<hide sprite=\"a\"/><clear_flag flag=\"F\"/><check_solve_state/><test_mark tag=\"checked\"/>"
             "</start_actions></layer>"}};
}

// What the layer and its two displays showed after one check.
struct Seen {
    int total = 0;
    int count = 0;
    int baseline = 0;
    int blockTotal = 0;
    int blockCount = 0;
    int blockBaseline = 0;
    // The page each display stands on or plays toward.
    std::uint32_t mainPage = 0;
    std::uint32_t extraPage = 0;
    Names marks;
};

std::uint32_t pageOf(SpriteContainer* room, const char* name)
{
    auto* display = dynamic_cast<FlipbookSprite*>(room->findSprite(name));
    if (!display)
        return 99;
    const FlipbookPlayer& player = display->player;
    return player.mode == kPlayModePlayToPage ? player.target : player.current;
}

Seen see(SpriteContainer* room)
{
    return Seen{room->solveTotal(),  room->solveCount(), room->solveBaseline(), room->blockTotal(),
                room->blockCount(),  room->blockBaseline(), pageOf(room, "main"), pageOf(room, "extra"),
                std::exchange(markLog(), {})};
}

class SolveItemsProgramTest : public ProgramFixture {
protected:
    SolveItemsProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }
};

TEST_F(SolveItemsProgramTest, ChecksAfterScriptedChangesShowTheStatesFigures)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", roomGame()));
    std::vector<Seen> seen;
    int readyAt = 0;
    const std::vector<std::string> changes = {
        "<hide sprite=\"b\"/><check_solve_state/>",
        "<show sprite=\"a\"/><hide sprite=\"c\"/><set_flag flag=\"F\"/><check_solve_state/>",
        "<hide sprite=\"a\"/><check_solve_state/>",
    };
    for (int frame = 1; frame < 200; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* room = LayerStack::findByName("room");
            if (readyAt == 0 && room && !markLog().empty() && markLog().back() == "checked") {
                readyAt = frame;
                seen.push_back(see(room));
            }
            if (readyAt == 0)
                return;
            std::size_t change = static_cast<std::size_t>(frame - readyAt) / 5;
            if ((frame - readyAt) % 5 == 1 && change < changes.size()) {
                runActionList(Context{room}, nullptr, nullptr, listFromText(changes[change]), nullptr);
                seen.push_back(see(room));
            }
        });
    }
    EXPECT_EQ(run(200), 0);

    ASSERT_EQ(seen.size(), 4u) << "the room loaded and checked its state";
    // The start list's check: a is hidden and F clear; the baselines are the
    // counts seen then.
    EXPECT_EQ(seen[0].total, 4);
    EXPECT_EQ(seen[0].count, 1);
    EXPECT_EQ(seen[0].baseline, 1);
    EXPECT_EQ(seen[0].blockTotal, 2);
    EXPECT_EQ(seen[0].blockCount, 1);
    EXPECT_EQ(seen[0].blockBaseline, 1);
    EXPECT_EQ(seen[0].mainPage, 0u);
    EXPECT_EQ(seen[0].extraPage, 0u);
    EXPECT_EQ(seen[0].marks, (Names{"checked"}));
    // b hidden too: one of the three past the baseline, a third of ten pages.
    EXPECT_EQ(seen[1].count, 2);
    EXPECT_EQ(seen[1].mainPage, 3u);
    EXPECT_EQ(seen[1].extraPage, 0u);
    EXPECT_TRUE(seen[1].marks.empty());
    // a shown again, c hidden and F set: the main state has three of four;
    // the secondary state has a shown but F set.
    EXPECT_EQ(seen[2].count, 3) << "b, c and F";
    EXPECT_EQ(seen[2].mainPage, 6u);
    EXPECT_EQ(seen[2].blockCount, 1);
    EXPECT_EQ(seen[2].extraPage, 0u);
    EXPECT_TRUE(seen[2].marks.empty());
    // Everything of the main state: its solve list runs and its display plays
    // to the last page; the secondary state has neither of its two.
    EXPECT_EQ(seen[3].count, 4);
    EXPECT_EQ(seen[3].mainPage, 9u);
    EXPECT_EQ(seen[3].blockCount, 0);
    EXPECT_EQ(seen[3].extraPage, 0u);
    EXPECT_EQ(seen[3].marks, (Names{"solved"}));
}

} // namespace
} // namespace kesto::test
