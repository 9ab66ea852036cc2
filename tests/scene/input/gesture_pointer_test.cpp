// Gestures made with the mouse pointer: clicks and holds, swipes and drags,
// and the recognisers every pointer gets.

#include "scene/input/gesture_circle.h"
#include "scene/input/gesture_click_hold.h"
#include "scene/input/gesture_reversals.h"
#include "scene/input/gesture_sequence.h"
#include "scene/input/gesture_settings.h"
#include "scene/input/gesture_sweep.h"
#include "scene/input/gesture_swipe_drag.h"
#include "tests/scene/input/gesture_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Marks = std::vector<std::string>;

// Plays mouse strokes on virtual time and checks which gestures the recognisers fire. Moves,
// presses and releases go to the pointer's handlers, and the gestures they fire reach the global
// tracker, where a test reads them as statistics or as marks in a log. A lasting gesture such as a
// hold or a drag counts 1 when it starts and is taken back when it ends, so a count of 1 means it
// is still running. Time passes only through advance, and a hold is noticed at the following
// update, so the two calls belong together.
class GesturePointerTest : public test::GestureSceneTest {};

TEST_F(GesturePointerTest, RegistrationGivesTheGesturesTheirIdsAndEveryPointerItsRecognisersInOrder)
{
    const char* const names[] = {"circle",      "any",        "click",      "hold",       "side_side",
                                 "infinity",    "sweep_left", "sweep_right", "swipe_down", "swipe_left",
                                 "swipe_right", "swipe_up",   "drag_down",  "drag_left",  "drag_right",
                                 "drag_up",     "up_down",    "figure8"};
    // Ids follow the order of the names without gaps, from 8 for circle to 25 for figure8, so a
    // gesture registered in between shifts all those after it.
    int id = 8;
    for (const char* name : names)
        EXPECT_EQ(gestureIdByName(name), id++) << name;

    const std::vector<const std::type_info*> expected = {
        &typeid(CircleRecognizer),        &typeid(GestureSequenceRecognizer), &typeid(SideSideInfinityRecognizer),
        &typeid(SweepRecognizer),         &typeid(SwipeDragRecognizer),       &typeid(UpDownFigure8Recognizer),
        &typeid(ClickHoldRecognizer),     &typeid(ClickHoldRecognizer),       &typeid(ClickHoldRecognizer),
        &typeid(ClickHoldRecognizer)};
    ASSERT_EQ(mouse->handlers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Binding a reference matters: typeid of a reference to a polymorphic object gives the
        // type of the real recogniser, while typeid of the pointer would give just the pointer's
        // type.
        const PointerHandler& handler = *mouse->handlers[i];
        EXPECT_EQ(typeid(handler), *expected[i]) << "handler " << i;
    }
}

TEST_F(GesturePointerTest, APressAndReleaseIsAClickThenAnyOfItsButton)
{
    // The hold pattern is marked too, so its absence from the log proves that a quick press fires
    // none.
    markGestures({"click[mouse_left]", "any[mouse_left]", "click[mouse_right]", "any[mouse_right]", "hold"});
    mouse->move(100, 100);
    mouse->press(kLeftButton);
    mouse->release(kLeftButton);
    EXPECT_EQ(markLog(), (Marks{"click[mouse_left]", "any[mouse_left]"}));

    markLog().clear();
    mouse->press(kRightButton);
    mouse->release(kRightButton);
    EXPECT_EQ(markLog(), (Marks{"click[mouse_right]", "any[mouse_right]"}));
}

// The threshold is 400 ms by default, tried at 399 and then 400. Once a hold has fired, the
// release gives no click but still gives the gesture for any button.
TEST_F(GesturePointerTest, APressHeldStillForTheThresholdIsAHoldInsteadOfAClick)
{
    markGestures({"click", "any", "hold[mouse_left]"});
    mouse->move(100, 100);
    mouse->press(kLeftButton);
    advance(399);
    mouse->update();
    EXPECT_TRUE(markLog().empty()) << "399 ms is not yet a hold";
    advance(1);
    mouse->update();
    EXPECT_EQ(markLog(), (Marks{"hold[mouse_left]"}));
    advance(1000);
    mouse->update();
    EXPECT_EQ(countOf("hold"), 1) << "one hold per press";
    mouse->release(kLeftButton);
    // The end of the hold is fired as well, which brings its count from 1 to 0, but it leaves no
    // second mark in the log.
    EXPECT_EQ(markLog(), (Marks{"hold[mouse_left]", "any"}));
    EXPECT_EQ(countOf("hold"), 0) << "the release ends the hold";
}

// Distance is the sum of both axes. A move of 2,2 makes 4 and goes unseen, while 3,2 makes 5 and
// is seen, although its straight length is only about 3.6. A press with an unseen move is still a
// click, even where the move is longer than the click limit of 2.
TEST_F(GesturePointerTest, AMoveTheStrokeSeesTurnsAPressIntoANonClick)
{
    markGestures({"click", "any"});
    struct Case {
        int dx;
        int dy;
        bool click;
    };
    // Moves of 4 pixels or less are not seen; 5 is beyond the limit of 2.
    const Case cases[] = {{4, 0, true}, {2, 2, true}, {5, 0, false}, {0, -3, true}, {3, 2, false}};
    int x = 100;
    for (const Case& c : cases) {
        markLog().clear();
        x += 100;
        mouse->move(x, 100);
        mouse->press(kLeftButton);
        mouse->move(x + c.dx, 100 + c.dy);
        mouse->release(kLeftButton);
        Marks expected = c.click ? Marks{"click", "any"} : Marks{"any"};
        EXPECT_EQ(markLog(), expected) << c.dx << "," << c.dy;
    }
}

TEST_F(GesturePointerTest, AHoldEndsWhenThePointerMovesBeyondTheHoldLimit)
{
    ClickGestureSettings& settings = clickGestureSettings();
    settings.clickMoveLimit = 2;
    // The hold limit is set wider than the click limit to show that a running hold is judged by
    // its own limit: 8 pixels would already be too far for a click.
    settings.holdMoveLimit = 10;
    mouse->move(100, 100);
    mouse->press(kLeftButton);
    advance(400);
    mouse->update();
    EXPECT_EQ(countOf("hold"), 1);
    mouse->move(108, 100);
    EXPECT_EQ(countOf("hold"), 1) << "within the hold limit";
    // The distance is taken from where the hold rests, not from the last move: 116 is 16 pixels
    // from 100, beyond 10, though only 8 from 108.
    mouse->move(116, 100);
    EXPECT_EQ(countOf("hold"), 0) << "beyond it: the hold ends";
    // The wait starts over at the move that ended the hold. No time has passed since then, so the
    // new hold comes after a full 400 ms at 116, without a new press.
    advance(399);
    mouse->update();
    EXPECT_EQ(countOf("hold"), 0) << "a new hold needs the pointer to rest again";
    advance(1);
    mouse->update();
    EXPECT_EQ(countOf("hold"), 1);
}

// The drag is fired during the stroke and the swipe at its release. The width runs from the press,
// so steps of 7 pixels give 7, 14, 21 and 28.
TEST_F(GesturePointerTest, ADragToTheRightIsADragRightThenASwipeRight)
{
    mouse->move(100, 100);
    mouse->press(kLeftButton);
    mouse->move(107, 100);
    EXPECT_EQ(countOf("drag_right"), 1) << "one candidate is left at the first move";
    EXPECT_EQ(widthOf("drag_right"), 7.0f);
    for (int x : {114, 121, 128}) {
        mouse->move(x, 100);
        EXPECT_EQ(countOf("drag_right"), 1) << "continuing moves count 0";
        EXPECT_EQ(widthOf("drag_right"), static_cast<float>(x - 100));
    }
    // The swipe below also reports 28 and not 30, because its width comes from the last move that
    // was seen.
    mouse->move(130, 100);
    EXPECT_EQ(widthOf("drag_right"), 28.0f) << "2 pixels are not a move";
    EXPECT_EQ(countOf("swipe_right"), 0);
    mouse->release(kLeftButton);
    EXPECT_EQ(countOf("swipe_right"), 1);
    EXPECT_EQ(widthOf("swipe_right"), 28.0f);
    EXPECT_EQ(countOf("drag_right"), 0) << "the release ends the drag";
    // Null is stronger than a count of 0: it shows that these gestures were never fired, not that
    // they started and ended.
    for (const char* other : {"drag_left", "drag_up", "drag_down", "swipe_left", "swipe_up", "swipe_down"})
        EXPECT_EQ(statsOf(other), nullptr) << other;
}

TEST_F(GesturePointerTest, SwipesAreReportedWithButtonOneWhicheverButtonMadeThem)
{
    // Both buttons are marked so that the log tells which one was reported; a stroke of the right
    // button must leave the left one's mark alone.
    markGestures({"swipe_up[mouse_left]", "swipe_up[mouse_right]"});
    mouse->move(100, 100);
    mouse->press(kRightButton);
    mouse->move(100, 90);
    mouse->release(kRightButton);
    EXPECT_EQ(markLog(), (Marks{"swipe_up[mouse_left]"}));
}

// Windows of 72 degrees leave gaps of 18 degrees around the diagonals, where no drag starts. Y
// grows downwards, so a negative dy heads up. For example, 6,-8 lies 36.9 degrees from up and
// falls in a gap, while -3,9 is 18.4 degrees from down and counts.
TEST_F(GesturePointerTest, EachDirectionHasItsWindowAndADragBehindItsStartCountsNothingOnItsAxis)
{
    struct Case {
        int dx;
        int dy;
        const char* drag;
    };
    // 36 degrees either side of each direction; the first move decides.
    // Each window edge is tried a quarter or half a degree inside and
    // outside: 5,-7 heads 35.5 degrees, 11,-15 36.3 degrees.
    const Case cases[] = {
        {0, 10, "drag_down"}, {-10, 0, "drag_left"}, {10, 0, "drag_right"}, {0, -10, "drag_up"},
        {6, -8, nullptr},     {-3, 9, "drag_down"},
        {5, -7, "drag_up"},   {11, -15, nullptr},    {-5, -7, "drag_up"},   {-11, -15, nullptr},
        {7, -5, "drag_right"}, {15, -11, nullptr},   {7, 5, "drag_right"},  {15, 11, nullptr},
        {5, 7, "drag_down"},  {11, 15, nullptr},     {-5, 7, "drag_down"},  {-11, 15, nullptr},
        {-7, 5, "drag_left"}, {-15, 11, nullptr},    {-7, -5, "drag_left"}, {-15, -11, nullptr},
    };
    int step = 0;
    for (const Case& c : cases) {
        int x = 60 + 40 * (step % 8);
        int y = 60 + 60 * (step / 8);
        ++step;
        mouse->move(x, y);
        mouse->press(kLeftButton);
        mouse->move(x + c.dx, y + c.dy);
        // All four directions are checked while the button is down. The release then takes the
        // drag's count back to 0, so the next case starts level although the statistics are never
        // cleared.
        for (const char* name : {"drag_down", "drag_left", "drag_right", "drag_up"}) {
            // The null test must come first, since comparing a string with a null pointer is
            // undefined.
            bool expected = c.drag && std::string(name) == c.drag;
            EXPECT_EQ(countOf(name), expected ? 1 : 0) << name << " of " << c.dx << "," << c.dy;
        }
        mouse->release(kLeftButton);
    }

    // Earlier cases have already made swipes to the left and swipe counts are not taken back, so
    // the end of this stroke is compared with the count before it.
    int swipesBefore = countOf("swipe_left");
    mouse->move(200, 200);
    mouse->press(kLeftButton);
    mouse->move(190, 200);
    mouse->move(190, 210);
    EXPECT_EQ(statsOf("drag_left")->lastHeight, 10.0f) << "the other axis counts either way";
    // From the start at 200, a drag to the left measures how far the pointer is to the left. At
    // 205 it is 5 pixels on the wrong side, which gives 0 and not a negative or absolute width.
    mouse->move(205, 210);
    EXPECT_EQ(widthOf("drag_left"), 0.0f) << "back beyond the start on its own axis";
    mouse->release(kLeftButton);
    EXPECT_EQ(countOf("swipe_left"), swipesBefore) << "the stroke left every window";
}

// A long single move is treated as a break and not as part of the stroke, so the release that
// follows has no swipe left to complete. The drag's end is not fired either, which is why its
// count stays at 1.
TEST_F(GesturePointerTest, AJumpResetsTheRecognisers)
{
    mouse->move(100, 100);
    mouse->press(kLeftButton);
    mouse->move(110, 100);
    EXPECT_EQ(countOf("drag_right"), 1);
    mouse->move(190, 100);
    mouse->release(kLeftButton);
    EXPECT_EQ(countOf("swipe_right"), 0) << "the jump of 80 forgot the candidates";
    EXPECT_EQ(countOf("drag_right"), 1) << "and the drag, which nothing ends";
}

TEST_F(GesturePointerTest, TheGesturesSectionSetsTheClickLimits)
{
    struct Case {
        const char* section;
        int click;
        int hold;
        std::uint32_t threshold;
    };
    // Without a hold limit of its own the section gives the hold the click limit, so 6 alone
    // yields 6 and 6. The threshold is given in seconds and cut to whole milliseconds: 0.25
    // becomes 250 and 1.9999 becomes 1999, not 2000.
    const Case cases[] = {
        {R"(<gestures/>)", 2, 2, 400},
        {R"(<gestures click_move_limit="6"/>)", 6, 6, 400},
        {R"(<gestures click_move_limit="6" hold_move_limit="1" hold_threshold="0.25"/>)", 6, 1, 250},
        {R"(<gestures hold_threshold="1.9999"/>)", 2, 2, 1999},
    };
    for (const Case& c : cases) {
        clickGestureSettings() = ClickGestureSettings{};
        // The value 30 matches no expected result, so a hold limit left untouched by the reader
        // would show up even for the empty section.
        clickGestureSettings().holdMoveLimit = 30;
        test::ParsedDocument section(c.section);
        readClickGestureSettings(*section);
        EXPECT_EQ(clickGestureSettings().clickMoveLimit, c.click) << c.section;
        EXPECT_EQ(clickGestureSettings().holdMoveLimit, c.hold) << c.section;
        EXPECT_EQ(clickGestureSettings().holdThreshold, c.threshold) << c.section;
    }
}

} // namespace
} // namespace kesto
