// The cursor and pointer actions end to end: the real program on the null
// host with data built by kesto-pack and the mouse injected. The scripts'
// wish for the system cursor switches the drawn cursor off and the host's
// cursor on; a pickup cursor shows while its sprite is held; a blocked
// pointer runs no list; a cancelled drag stops following the pointer.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

// These are the fills from the data below as alpha, red, green, blue: 32, 64 and 96 are 0x20, 0x40
// and 0x60. A change to the pictures' colours must be made here too.
constexpr std::uint32_t kBackdrop = 0xFF204060;
constexpr std::uint32_t kArrow = 0xFFFF0000;
constexpr std::uint32_t kGrab = 0xFF00FF00;

// Two cursors of one colour each, the arrow on every pointer; a screen with a
// backdrop, a coin that gives the pointer over it the grab cursor, and a sun
// that marks its releases.
DataFiles pointerGame()
{
    // Builds an 8 x 8 cursor of a single colour, so that reading one pixel is enough to tell which
    // cursor is drawn.
    auto cursor = [](const char* red, const char* green) {
        return std::string("<cursor><test_picture right=\"7\" bottom=\"7\" red=\"") + red + "\" green=\"" + green +
               "\" blue=\"0\"/></cursor>";
    };
    // The coin's "over" list names the pickup cursor when the pointer arrives, before any press.
    // That lets a test see that the name alone does not change what is drawn.
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<set_cursor_mode mode=\"arrow\" default=\"1\" all=\"1\"/>"
                                       "<set_screen screen=\"room\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/cursors/arrow.kcu", cursor("255", "0")},
            {"kesto_win/cursors/grab.kcu", cursor("0", "255")},
            {"kesto_win/room/room.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\""
             " red=\"32\" green=\"64\" blue=\"96\"/>"
             "<test_picture name=\"coin\" x=\"200\" y=\"150\" right=\"59\" bottom=\"59\" blue=\"255\"/>"
             "<test_picture name=\"sun\" x=\"600\" y=\"150\" right=\"59\" bottom=\"59\" red=\"255\" green=\"255\"/>"
             "</layer>"},
            {"kesto_win/room/room.kls",
             "<layer>"
             "<sprite name=\"coin\"><entry gesture=\"over\" cursor_mode=\"any\">"
             "<set_pickup_cursor cursor=\"grab\"/></entry></sprite>"
             "<sprite name=\"sun\"><entry gesture=\"up\" cursor_mode=\"any\"><test_mark tag=\"sun up\"/></entry>"
             "</sprite></layer>"}};
}

// Tests wait for roomShown, then act at fixed distances from that frame and collect what they see;
// the expectations follow after run has returned.
class PointerActionsProgramTest : public ProgramFixture {
protected:
    PointerActionsProgramTest()
    {
        registerTestActions();
        TestPicture::registerKind();
        markLog().clear();
    }

    // Runs the actions at once, as a list started by the mouse would.
    static void runActions(const std::string& actions)
    {
        // The first pointer stands in for the one that started the list, because actions such as
        // cancel_drag work on the run's pointer. Before any pointer exists the run simply has
        // none.
        Context context{LayerStack::findByName("room"), nullptr, pointerList().empty() ? nullptr : pointerList()[0].get()};
        runActionList(context, nullptr, nullptr, listFromText(actions), nullptr);
    }
    // Whether the room has loaded and been drawn with the arrow ready.
    static bool roomShown()
    {
        // The base cursor is checked as well, since a room that has loaded before the arrow is in
        // place would give the pixel tests a bare backdrop.
        SpriteContainer* room = LayerStack::findByName("room");
        return room && !room->isLoading() && !pointerList().empty() && pointerList()[0]->cursor.baseCursor;
    }
    // Reads the last finished frame, so an action run in one callback shows in the pixels from the
    // next frame's callback on.
    static std::uint32_t pixel(int x, int y) { return compat::lastFrame().at(x, y); }
};

// After hide_system_cursor the host's cursor is on and the drawn arrow is gone; show_system_cursor
// brings the arrow back and turns the host's cursor off. The four notes are taken one frame apart,
// each before the action of that frame.
TEST_F(PointerActionsProgramTest, TheScriptsSystemCursorReplacesTheDrawnOneAndTheHostIsToldOfChangesOnly)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", pointerGame()));
    int readyAt = 0;
    std::uint64_t withArrow = 0;
    std::vector<int> calls;
    std::vector<bool> shown;
    std::vector<std::uint32_t> atPointer;
    // Fills the three lists together, so the same index in each belongs to the same moment. The
    // pixel lies two to the right of and below the pointer, inside the drawn cursor and away from
    // the coin and the sun.
    auto note = [&] {
        calls.push_back(compat::systemCursorDisplayCalls());
        shown.push_back(compat::systemCursorShown());
        atPointer.push_back(pixel(402, 402));
    };
    for (int frame = 1; frame < 300; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && roomShown()) {
                readyAt = frame;
                compat::injectMouseMove(400, 400);
            }
            if (readyAt == 0)
                return;
            if (frame == readyAt + 3) {
                // The hash covers the whole frame. Comparing it at the end shows that the arrow
                // returns without any other trace of the switch.
                withArrow = compat::lastFrame().hash();
                note();
                runActions("<hide_system_cursor/>");
            } else if (frame == readyAt + 4) {
                note();
                // Asks for the state that already holds; the host must not be called a second
                // time.
                runActions("<hide_system_cursor/>");
            } else if (frame == readyAt + 5) {
                note();
                runActions("<show_system_cursor/>");
            } else if (frame == readyAt + 6) {
                note();
                EXPECT_EQ(compat::lastFrame().hash(), withArrow);
            }
        });
    }
    EXPECT_EQ(run(300), 0);
    ASSERT_NE(readyAt, 0) << "the room loads";
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(atPointer, (std::vector<std::uint32_t>{kArrow, kBackdrop, kBackdrop, kArrow}));
    // The counts are compared with one another and not with fixed numbers, because the program may
    // have called the host before the first note.
    EXPECT_EQ(calls[1], calls[0] + 1);
    EXPECT_EQ(calls[2], calls[1]) << "hiding again changes nothing";
    EXPECT_EQ(calls[3], calls[2] + 1);
}

// The pixel is read before the press, while the button is held and after the release. The first
// reading is the arrow even though the pointer is already over the coin and the pickup cursor has
// been set.
TEST_F(PointerActionsProgramTest, APickupCursorShowsWhileItsSpriteIsHeld)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", pointerGame()));
    int readyAt = 0;
    std::vector<std::uint32_t> atPointer;
    for (int frame = 1; frame < 300; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && roomShown()) {
                readyAt = frame;
                compat::injectMouseMove(200, 150);
            }
            if (readyAt == 0)
                return;
            if (frame == readyAt + 3) {
                atPointer.push_back(pixel(202, 152));
                compat::injectMouseButton(0, true);
            } else if (frame == readyAt + 5) {
                atPointer.push_back(pixel(202, 152));
                compat::injectMouseButton(0, false);
            } else if (frame == readyAt + 7) {
                atPointer.push_back(pixel(202, 152));
            }
        });
    }
    EXPECT_EQ(run(300), 0);
    ASSERT_NE(readyAt, 0);
    EXPECT_EQ(atPointer, (std::vector<std::uint32_t>{kArrow, kGrab, kArrow}));
}

// The sun is clicked twice, first while every pointer is blocked and then after the block is
// lifted, and the log is read two frames after each release.
TEST_F(PointerActionsProgramTest, ABlockedPointerRunsNoListUntilUnblocked)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", pointerGame()));
    int readyAt = 0;
    std::vector<std::vector<std::string>> marksAfterClicks;
    // Step 0 presses the button and any other value releases it.
    auto click = [](int step) {
        if (step == 0)
            compat::injectMouseButton(0, true);
        else
            compat::injectMouseButton(0, false);
    };
    for (int frame = 1; frame < 300; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && roomShown()) {
                readyAt = frame;
                compat::injectMouseMove(600, 150);
                // Blocking starts in the same frame as the move, two frames before the first
                // press, so the first click falls wholly within it.
                runActions("<block_pointer all=\"1\"/>");
            }
            if (readyAt == 0)
                return;
            if (frame == readyAt + 2 || frame == readyAt + 8)
                click(0);
            if (frame == readyAt + 3 || frame == readyAt + 9)
                click(1);
            if (frame == readyAt + 5) {
                // The log is not cleared between the readings. A single "sun up" at the end
                // therefore also shows that the blocked click was dropped and not run later.
                marksAfterClicks.push_back(markLog());
                runActions("<unblock_pointer all=\"1\"/>");
            }
            if (frame == readyAt + 11)
                marksAfterClicks.push_back(markLog());
        });
    }
    EXPECT_EQ(run(300), 0);
    ASSERT_EQ(marksAfterClicks.size(), 2u);
    EXPECT_TRUE(marksAfterClicks[0].empty());
    EXPECT_EQ(marksAfterClicks[1], (std::vector<std::string>{"sun up"}));
}

// The sun is taken at its centre (600, 150) and dragged by 20 in both directions to (620, 170).
// After the cancel it must stay there although the pointer goes on to (660, 200) with the button
// still down.
TEST_F(PointerActionsProgramTest, ACancelledDragStopsFollowingThePointer)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", pointerGame()));
    int readyAt = 0;
    Sprite* sun = nullptr;
    std::vector<KestoPoint> places;
    for (int frame = 1; frame < 300; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && roomShown()) {
                readyAt = frame;
                // The sprite exists only once the room has loaded, so it is looked up here and not
                // before the run.
                sun = LayerStack::findByName("room")->findSprite("sun");
                DragLimits limits;
                // The sides are left, right, top, bottom. The area spans the 800 x 600 screen, so
                // it is the cancel and not a limit that stops the sun.
                limits.dragArea = {0, 799, 0, 599};
                sun->setDraggable(kDragMove, limits, nullptr, nullptr, nullptr);
                compat::injectMouseMove(600, 150);
            }
            if (readyAt == 0)
                return;
            if (frame == readyAt + 2)
                compat::injectMouseButton(0, true);
            if (frame == readyAt + 3)
                compat::injectMouseMove(620, 170);
            if (frame == readyAt + 5) {
                places.push_back(sun->location);
                // The cancel comes before the next move in the same callback, so that move finds
                // no drag to carry on.
                runActions("<cancel_drag/>");
                compat::injectMouseMove(660, 200);
            }
            // Two frames pass before the place is read, giving a drag that was still alive time to
            // show itself. The button is released only after the reading.
            if (frame == readyAt + 7) {
                places.push_back(sun->location);
                compat::injectMouseButton(0, false);
            }
        });
    }
    EXPECT_EQ(run(300), 0);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_FLOAT_EQ(places[0].x, 620.0f) << "dragged under way";
    EXPECT_FLOAT_EQ(places[1].x, 620.0f) << "no longer following";
    EXPECT_FLOAT_EQ(places[1].y, 170.0f);
}

} // namespace
} // namespace kesto::test
