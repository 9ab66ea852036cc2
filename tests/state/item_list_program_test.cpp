// A saved hidden-object list end to end: the real program on the null host
// with data built by kesto-pack and the mouse injected. Two items found by
// clicks, the profile saved and loaded again, and the screen visited again:
// the same list in the same order, the found items run their found lists at
// the block's start and no longer take clicks.

#include "core/app_lifetime.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "script/action_runs.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/game_time_display.h"
#include "script/context.h"
#include "state/item_list_section.h"
#include "state/profile.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/profile_files.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

DataFiles huntGame()
{
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<new_profile first_available=\"1\"/><set_screen screen=\"room\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/room/room.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\""
             " red=\"32\" green=\"64\" blue=\"96\"/>"
             "<test_picture name=\"a\" x=\"100\" y=\"150\" right=\"39\" bottom=\"39\" blue=\"255\"/>"
             "<test_picture name=\"b\" x=\"300\" y=\"150\" right=\"39\" bottom=\"39\" green=\"255\"/>"
             "<test_picture name=\"c\" x=\"500\" y=\"150\" right=\"39\" bottom=\"39\" red=\"255\"/>"
             "</layer>"},
            {"kesto_win/room/room.kls",
             "<layer>"
             "<action_set name=\"pick\"><entry gesture=\"up\" cursor_mode=\"any\">"
             "<test_mark tag=\"click (sprite)\"/><find_item/></entry></action_set>"
             "<action_list name=\"found\"><test_mark tag=\"found (sprite)\"/></action_list>"
             "<solve_state><solve_block name=\"hunt\" item_count=\"all\" save=\"1\">"
             "<item_list action_set=\"pick\" found=\"found\">"
             "<item sprite=\"a\"/><item sprite=\"b\"/><item sprite=\"c\"/>"
             "</item_list></solve_block></solve_state>"
             "<start_actions><check_solve_state/></start_actions>"
             "</layer>"}};
}

// The drawn items of the current list, in order.
Names currentItems()
{
    Names names;
    const auto* itemList = activeSection<profileSections::ItemList>();
    if (itemList && itemList->currentList())
        for (const ItemListEntry& entry : itemList->currentList()->entries)
            names.push_back(entry.head().name);
    return names;
}

void runInRoom(const std::string& actions)
{
    runActionList(Context{LayerStack::findByName("room")}, nullptr, nullptr, listFromText(actions), nullptr);
}

class ItemListProgramTest : public ProgramFixture {
protected:
    ItemListProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }
};

TEST_F(ItemListProgramTest, ASavedListComesBackWithItsFindsAfterTheProfileIsLoaded)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", huntGame()));
    Names firstList;
    Names secondList;
    std::vector<Names> marks;
    // Steps counted from the frame at which the room's list is current; the
    // second visit counts again from its own start.
    int readyAt = 0;
    int visit = 0;
    auto click = [](int step, int at, int x, int y) {
        if (step == at)
            compat::injectMouseMove(x, y);
        if (step == at + 2)
            compat::injectMouseButton(0, true);
        if (step == at + 3)
            compat::injectMouseButton(0, false);
    };
    for (int frame = 1; frame < 600; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && !currentItems().empty()) {
                readyAt = frame;
                ++visit;
                (visit == 1 ? firstList : secondList) = currentItems();
                marks.push_back(std::exchange(markLog(), {}));
            }
            if (readyAt == 0)
                return;
            int step = frame - readyAt;
            if (visit == 1) {
                click(step, 2, 100, 150);
                click(step, 8, 300, 150);
                if (step == 15) {
                    marks.push_back(std::exchange(markLog(), {}));
                    runInRoom("<save_profile/>");
                }
                if (step == 30)
                    runInRoom("<load_profile/>");
                if (step == 50) {
                    runInRoom("<set_screen screen=\"room\"/>");
                    readyAt = 0;
                }
            } else if (visit == 2) {
                click(step, 2, 100, 150);
                click(step, 8, 500, 150);
                if (step == 15) {
                    marks.push_back(std::exchange(markLog(), {}));
                    ++visit;
                }
            }
        });
    }
    EXPECT_EQ(run(600), 0);

    ASSERT_EQ(firstList.size(), 3u) << "the room has loaded and its block started";
    EXPECT_EQ(secondList, firstList) << "the same list in the same order";
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[1], (Names{"click a", "found a", "click b", "found b"}));
    Names foundAtStart;
    for (const std::string& name : firstList)
        if (name != "c")
            foundAtStart.push_back("found " + name);
    EXPECT_EQ(marks[2], foundAtStart) << "found lists at the block's start, in list order";
    EXPECT_EQ(marks[3], (Names{"click c", "found c"})) << "a found item takes no click";
    std::string saved = unscrambledProfiles(folder());
    EXPECT_NE(saved.find("<block name=\"hunt\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<item name=\"a\" found=\"1\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<item name=\"c\" found=\"0\"/>"), std::string::npos) << saved;
}

// The hunt with a game time display of minutes and seconds over the items,
// and the game clock started with the room.
DataFiles timedHuntGame()
{
    DataFiles files = huntGame();
    for (auto& [path, text] : files) {
        std::size_t end = text.rfind("</layer>");
        if (path == "kesto_win/room/room.kel")
            text.insert(end, "<string name=\"clock\" left=\"300\" right=\"500\" top=\"20\" bottom=\"60\"/>");
        if (path == "kesto_win/room/room.kls") {
            text.insert(end, "<game_time_display digital=\"clock\"/>");
            std::size_t start = text.find("<check_solve_state/>");
            text.insert(start, "<start_game_clock/>");
        }
    }
    return files;
}

// At one step: the display's minutes and seconds, and the game clock's
// reading then. Virtual time moves on as a frame is presented, before its
// step runs, so a step reads the time at which the next frame is drawn.
struct ClockDigits {
    std::u16string shown;
    std::u16string nextFrame;
};

TEST_F(ItemListProgramTest, AGameTimeDisplayReadsTheGameClockAtEachStepOfTheHunt)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", timedHuntGame()));
    int readyAt = 0;
    std::vector<ClockDigits> steps;
    std::vector<Names> marks;
    for (int frame = 1; frame < 200; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && !currentItems().empty())
                readyAt = frame;
            if (readyAt == 0)
                return;
            int step = frame - readyAt;
            SpriteContainer* room = LayerStack::findByName("room");
            auto* clock = dynamic_cast<StringSprite*>(room->findSprite("clock"));
            std::uint32_t seconds = screenItems::readGameClock(App::gameClock(), false).shown / 1000;
            std::string reading = std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60 / 10) +
                                  std::to_string(seconds % 10);
            if (clock)
                steps.push_back({clock->prefix + u":" + clock->suffix, std::u16string(reading.begin(), reading.end())});
            // Two finds, a minute and five seconds of thinking, a third.
            if (step == 2)
                compat::injectMouseMove(100, 150);
            if (step == 4)
                compat::injectMouseButton(0, true);
            if (step == 5)
                compat::injectMouseButton(0, false);
            if (step == 8)
                compat::injectMouseMove(300, 150);
            if (step == 10)
                compat::injectMouseButton(0, true);
            if (step == 11) {
                compat::injectMouseButton(0, false);
                compat::advanceVirtualTime(65000);
            }
            if (step == 20)
                compat::injectMouseMove(500, 150);
            if (step == 22)
                compat::injectMouseButton(0, true);
            if (step == 23)
                compat::injectMouseButton(0, false);
            if (step == 30)
                marks.push_back(std::exchange(markLog(), {}));
        });
    }
    EXPECT_EQ(run(200), 0);
    ASSERT_NE(readyAt, 0) << "the room has loaded and its block started";
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], (Names{"click a", "found a", "click b", "found b", "click c", "found c"}));
    ASSERT_GE(steps.size(), 30u) << "the clock sprite stands in the room";
    for (std::size_t step = 1; step < steps.size(); ++step)
        EXPECT_EQ(steps[step].shown, steps[step - 1].nextFrame) << "step " << step;
    EXPECT_EQ(steps[1].shown, u"0:00") << "the clock starts with the room";
    // The time jumps after step 11's reading; step 12 reads it, frame 13 shows it.
    EXPECT_EQ(steps[13].shown, u"1:05");
}

} // namespace
} // namespace kesto::test
