// Pointers over a scene: hovering, pressing, dragging and dropping, the
// pointer events they fire and where "missed" goes, the stroke their
// recognisers see, the trackers they drive, and the pointer list.

#include "core/angles.h"
#include "core/config_events.h"
#include "core/event.h"
#include "scene/input/action_set.h"
#include "scene/input/pointer.h"
#include "script/context.h"
#include "script/scene_events.h"
#include "tests/support/pointer_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using test::marking;
using Marks = std::vector<std::string>;

// Moves, presses and releases pointers over a room of test sprites and compares what comes out.
// Action sets leave marks in markLog for the pointer events they receive, and RecordingHandler
// writes the calls a pointer makes to its handlers into handlerCalls. Both logs keep growing, so
// tests clear them before the part they measure. Marks and calls are compared in order, since the
// sequence of events is part of what is checked. The button numbers below are the ids of
// mouse_left, mouse_right and touch.
constexpr int kLeft = 1;
constexpr int kRight = 3;
constexpr int kTouch = 4;

// What the pointer's recognisers were told.
std::vector<std::string>& handlerCalls()
{
    // A static that outlives each test, so calls from earlier tests or from the setup are still in
    // it until a test clears it.
    static std::vector<std::string> calls;
    return calls;
}

// Records moves with their point, but presses and releases with the button only. A reset has its
// own entry, which lets a test tell a restarted stroke from a move.
class RecordingHandler : public PointerHandler {
public:
    void pointerMoved(const PointerMotion& at) override
    {
        handlerCalls().push_back("moved " + std::to_string(at.point.x) + "," + std::to_string(at.point.y));
    }
    void pointerPressed(const PointerMotion&, int button) override
    {
        handlerCalls().push_back("pressed " + std::to_string(button));
    }
    void pointerReleased(const PointerMotion&, int button) override
    {
        handlerCalls().push_back("released " + std::to_string(button));
    }
    void reset() override { handlerCalls().push_back("reset"); }
};

const std::initializer_list<const char*> kAllEvents = {"over", "out", "down", "up", "drag_over", "drag_out",
                                                       "missed"};

class PointerTest : public test::PointerScene {
protected:
    // The base is given a factory for the recording handler. It returns a plain new object, so
    // whoever receives it has to take ownership.
    PointerTest() : PointerScene([](Pointer*) -> PointerHandler* { return new RecordingHandler; }) {}

    // A sprite of the room hit within 10 pixels of the point, marking every
    // pointer event.
    test::TestSprite* spriteAt(const std::string& name, int x, int y)
    {
        // The qualification is needed: this function hides the base's one of the same name, so an
        // unqualified call with four arguments would not compile.
        return PointerScene::spriteAt(name, x, y, kAllEvents);
    }
};

TEST_F(PointerTest, AClickWithoutMovingFiresDownUpAndMissed)
{
    test::TestSprite* ball = spriteAt("ball", 50, 50);
    click(mouse, 50, 50);
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball down", "ball up", "ball missed"}));
    // The pressed sprite and container are remembered after the release, while the press count has
    // already gone back to 0. The pointer is still over the ball, so the hover count stays at 1.
    EXPECT_EQ(mouse->pressedSprite, ball);
    EXPECT_EQ(mouse->pressedContainer, room);
    EXPECT_EQ(ball->pressCount, 0);
    EXPECT_EQ(ball->hoverCount, 1);
}

TEST_F(PointerTest, DraggingASpriteMovesItAndSuppressesMissed)
{
    test::TestSprite* ball = spriteAt("ball", 50, 50);
    DragLimits limits;
    limits.dragArea = {0, 100, 0, 100};
    ball->setDraggable(kDragMove, limits, nullptr, nullptr, nullptr);
    // Grabs the ball 2 pixels to the right of its centre at 50. The offset is kept during the
    // drag, so moving the pointer to (58, 55) puts the ball at (56, 55).
    mouse->move(52, 50);
    mouse->press(kLeft);
    mouse->move(58, 55);
    mouse->release(kLeft);
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball down", "ball up"}));
    EXPECT_FLOAT_EQ(ball->location.x, 56.0f) << "held where it was grabbed";
    EXPECT_FLOAT_EQ(ball->location.y, 55.0f);

    markLog().clear();
    mouse->press(kLeft);
    // Cancelling does not end the press: the button is still held and the move to 80 arrives, but
    // the ball stays at 56.
    mouse->cancelDrag();
    mouse->move(80, 55);
    mouse->release(kLeft);
    EXPECT_FLOAT_EQ(ball->location.x, 56.0f) << "a cancelled drag stops following";
    EXPECT_FALSE(mouse->dragCancelled) << "until the release";
}

TEST_F(PointerTest, MissedGoesToTheFirstOfSpriteLayerOwnAndGlobalSetsThatRunsAnEntry)
{
    test::TestSprite* ball = spriteAt("ball", 50, 50);
    room->setActionSet(marking("room", {"missed"}));
    mouse->setActionSet(marking("own", {"missed"}));
    setGlobalPointerActionSet(marking("global", {"missed"}));
    struct Case {
        bool sprite;
        bool room;
        bool own;
        const char* expected;
    };
    const Case cases[] = {{true, true, true, "ball missed"},
                          {false, true, true, "room missed"},
                          {false, false, true, "own missed"},
                          {false, false, false, "global missed"}};
    // The rows must stay in this order. A set that a row removes is not put back by a later one,
    // so each row takes away one more level.
    for (const Case& c : cases) {
        // The ball keeps a set even when it should not take "missed". Its entry for "down" shows
        // that having a set is not enough to stop the event from travelling on.
        ball->setActionSet(marking("ball", c.sprite ? kAllEvents : std::initializer_list<const char*>{"down"}));
        if (!c.room)
            room->setActionSet(SharedPtr<ActionSet>());
        if (!c.own)
            mouse->setActionSet(SharedPtr<ActionSet>());
        markLog().clear();
        click(mouse, 50, 50);
        EXPECT_EQ(markLog().back(), c.expected);
        // Counting the marks makes sure that the event stopped at the first taker and was not
        // passed to the levels behind it as well.
        EXPECT_EQ(std::count_if(markLog().begin(), markLog().end(),
                                [](const std::string& mark) { return mark.find("missed") != std::string::npos; }),
                  1);
    }

    markLog().clear();
    // The loop ended with the pointer's own set and the room's set removed, so the own set is
    // given again, and nothing comes before it when the click hits no sprite.
    mouse->setActionSet(marking("own", {"missed"}));
    click(mouse, 5, 5);
    EXPECT_EQ(markLog(), (Marks{"own missed"})) << "a click on nothing";
    EXPECT_EQ(mouse->pressedSprite, nullptr);
}

TEST_F(PointerTest, ASecondButtonDuringAPressIsCountedButSilent)
{
    spriteAt("ball", 50, 50);
    mouse->move(50, 50);
    handlerCalls().clear();
    mouse->press(kLeft);
    mouse->press(kRight);
    EXPECT_EQ(mouse->heldButtons, (std::set<int>{kLeft, kRight}));
    // The right button is still held, so the press is not over. Only the release that empties
    // heldButtons fires "up" and "missed".
    mouse->release(kLeft);
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball down"})) << "the press goes on";
    mouse->release(kRight);
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball down", "ball up", "ball missed"}));
    // The handlers hear of the first press only, but of both releases.
    EXPECT_EQ(handlerCalls(), (Marks{"pressed 1", "released 1", "released 3"}));
    mouse->release(kRight);
    EXPECT_EQ(markLog().size(), 4u) << "a button not held";
}

TEST_F(PointerTest, SmallMovesAreIgnoredAndJumpsRestartTheStroke)
{
    mouse->move(40, 40);
    handlerCalls().clear();
    // The refused point is not stored, so small moves add up: the next one is measured from (40,
    // 40) again.
    mouse->move(40, 44);
    EXPECT_TRUE(handlerCalls().empty()) << "4 pixels";
    EXPECT_EQ(mouse->motion.point, (IntPoint{40, 40}));
    // Distance is the sum of both axes: 2 + 3 makes the 5 that is needed, whereas the straight
    // line would be only about 3.6.
    mouse->move(42, 43);
    EXPECT_EQ(handlerCalls(), (Marks{"moved 42,43"})) << "5 pixels from the last accepted point";
    // The heading is the arctangent of dx over -dy, so 0 points up and angles grow clockwise. Here
    // dx is 2 and dy is 3.
    EXPECT_FLOAT_EQ(mouse->motion.heading, std::atan2(2.0f, -3.0f));

    handlerCalls().clear();
    mouse->move(42, 43 + 75);
    EXPECT_EQ(handlerCalls(), (Marks{"moved 42,118"})) << "75 pixels is a move";
    handlerCalls().clear();
    // A jump takes over the new point but empties the box and sets the heading to 0, and the
    // handlers get a reset in place of a move.
    mouse->move(42 + 76, 118);
    EXPECT_EQ(handlerCalls(), (Marks{"reset"})) << "76 is a jump";
    EXPECT_EQ(mouse->motion.point, (IntPoint{118, 118}));
    EXPECT_FLOAT_EQ(mouse->motion.recentWidth(), 0.0f);
    EXPECT_FLOAT_EQ(mouse->motion.heading, 0.0f);
}

TEST_F(PointerTest, TheStrokeKeepsADecayingBoxAndTheTurn)
{
    mouse->move(10, 10);
    // Empties the box at the start point, so the move that brought the pointer here has no part in
    // the numbers below.
    mouse->motion.reset(IntPoint{10, 10});
    mouse->move(30, 10);
    // The box first stretches to 10..30, then each edge is drawn in by half a pixel: 10.5 to 29.5
    // is a width of 19.
    EXPECT_FLOAT_EQ(mouse->motion.recentWidth(), 19.0f);
    EXPECT_FLOAT_EQ(mouse->motion.minX, 10.5f);
    EXPECT_FLOAT_EQ(mouse->motion.heading, kPi / 2);
    // The heading goes from pi / 2, right, to pi, down, so the turn is pi / 2.
    mouse->move(30, 30);
    EXPECT_FLOAT_EQ(mouse->motion.turn, kPi / 2);
    // Left is -pi / 2, so the plain difference from pi would be -3 pi / 2. The turn has to be
    // brought back into range, and the move up that follows goes from -pi / 2 to 0.
    mouse->move(10, 30);
    mouse->move(10, 10);
    EXPECT_FLOAT_EQ(mouse->motion.heading, 0.0f);
    EXPECT_FLOAT_EQ(mouse->motion.turn, kPi / 2) << "from left to up, within -pi..pi";
    EXPECT_FALSE(mouse->motion.movedWhilePressed);
    mouse->press(kLeft);
    mouse->move(20, 10);
    EXPECT_TRUE(mouse->motion.movedWhilePressed);
}

TEST_F(PointerTest, HoveringFiresOverAndOutToEnabledSprites)
{
    test::TestSprite* ball = spriteAt("ball", 30, 50);
    test::TestSprite* box = spriteAt("box", 70, 50);
    // A disabled sprite still takes part in the pick and in the hover count; it only goes without
    // events.
    box->enabled = false;
    mouse->move(30, 50);
    mouse->move(70, 50);
    mouse->move(70, 90);
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball out"})) << "a disabled sprite gets no events";
    EXPECT_EQ(ball->hoverCount, 0);
    EXPECT_EQ(box->hoverCount, 0);
    EXPECT_EQ(mouse->hoveredSprite, nullptr);

    mouse->move(70, 50);
    EXPECT_EQ(box->hoverCount, 1) << "but it is hovered";
    // The grab point is relative to the sprite, and the pointer is exactly on its centre.
    EXPECT_EQ(mouse->grabPoint, (IntPoint{0, 0}));
}

TEST_F(PointerTest, APopupMenusHeadKeepsItsOverWhileItsItemsGetTheirOwn)
{
    test::TestSprite* head = spriteAt("head", 20, 50);
    test::TestSprite* item = spriteAt("item", 50, 50);
    spriteAt("other", 80, 50);
    // The head is its own menuHead, which puts it in the same menu as its items.
    head->menuHead = head;
    item->menuHead = head;
    mouse->move(20, 50);
    mouse->move(50, 50);
    mouse->move(80, 50);
    // Going from the head to the item gives no "head out". Leaving the menu for another sprite
    // gives both outs, the item's first, before the new sprite's "over".
    EXPECT_EQ(markLog(), (Marks{"head over", "item over", "item out", "head out", "other over"}));

    markLog().clear();
    mouse->move(50, 50);
    mouse->move(50, 90);
    mouse->move(20, 50);
    mouse->move(20, 90);
    // The head had no "over" when the item was entered from outside, so at (50, 90) only the item
    // gets an "out". The head's "out" comes after its own "over".
    EXPECT_EQ(markLog(), (Marks{"other out", "item over", "item out", "head over", "head out"}))
        << "an item entered from outside leaves the head alone; off every sprite the head gets its out too";
}

TEST_F(PointerTest, DraggingOverAnotherSpriteMakesItTheDropTarget)
{
    test::TestSprite* ball = spriteAt("ball", 30, 50);
    test::TestSprite* box = spriteAt("box", 70, 50);
    mouse->move(30, 50);
    mouse->press(kLeft);
    mouse->move(70, 50);
    EXPECT_EQ(mouse->dropTarget, box);
    EXPECT_EQ(mouse->hoveredSprite, ball) << "the grabbed sprite stays hovered";
    mouse->move(70, 90);
    mouse->move(70, 50);
    mouse->release(kLeft);
    // The release first takes leave of the drop target, then finishes the press on the ball, and
    // only then updates the hover, which had been fixed on the ball. "missed" still fires, because
    // the ball itself was not dragged.
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball down", "box drag_over", "box drag_out", "box drag_over",
                                "box drag_out", "ball up", "ball missed", "ball out", "box over"}));
    EXPECT_EQ(mouse->dropTarget, nullptr);
}

TEST_F(PointerTest, PressingAnotherSpriteOfTheSameActionGroupFiresToThePressedOne)
{
    test::TestSprite* ball = spriteAt("ball", 30, 50);
    test::TestSprite* box = spriteAt("box", 70, 50);
    // Both sprites name the ball as head, so a press on the box counts as one on the sprite
    // pressed before. Hovering is not shared: the box still gets its own "over".
    ball->actionGroupHead = ball;
    box->actionGroupHead = ball;
    click(mouse, 30, 50);
    markLog().clear();
    click(mouse, 70, 50);
    EXPECT_EQ(markLog(), (Marks{"ball out", "box over", "ball down", "ball up", "ball missed"}));
    EXPECT_EQ(mouse->pressedSprite, ball);
}

TEST_F(PointerTest, ABlockedPointerHitsNothingAndFiresNothing)
{
    spriteAt("ball", 50, 50);
    mouse->setActionSet(marking("own", {"missed"}));
    // The block applies to all pointers and stays until it is lifted, so the test has to switch it
    // off itself.
    setPointersBlocked(true);
    click(mouse, 50, 50);
    mouse->update();
    EXPECT_TRUE(markLog().empty());
    EXPECT_EQ(mouse->hoveredSprite, nullptr);
    setPointersBlocked(false);
    // The pointer has not moved since the block was lifted. The update alone makes the pick again,
    // at the position taken while blocked.
    mouse->update();
    EXPECT_EQ(markLog(), (Marks{"ball over"}));
}

TEST_F(PointerTest, DestroyingTheGrabbedSpriteEndsTheDrag)
{
    test::TestSprite* ball = spriteAt("ball", 50, 50);
    ball->setDraggable(kDragMove, DragLimits{{0, 100, 0, 100}}, nullptr, nullptr, nullptr);
    mouse->move(50, 50);
    mouse->press(kLeft);
    // The sprite leaves the room before it is deleted, so that the room does not keep a pointer to
    // it.
    room->removeSprite(ball);
    delete ball;
    EXPECT_EQ(mouse->hoveredSprite, nullptr);
    EXPECT_EQ(mouse->pressedSprite, nullptr);
    // The button is still held. These calls must work without the deleted sprite, and the release
    // finds no pressed sprite to send "up" or "missed" to.
    mouse->move(60, 60);
    mouse->release(kLeft);
    mouse->update();
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball down"}));
}

TEST_F(PointerTest, AnEndedTouchContactGivesBackItsCountsAndStaysQuiet)
{
    // The mouse already takes the one place of the default limit, so a touch pointer needs a limit
    // of 2.
    pointerLimit() = 2;
    test::TestSprite* ball = spriteAt("ball", 50, 50);
    Pointer* touch = createPointer("touch");
    ASSERT_NE(touch, nullptr);
    touch->move(50, 50);
    touch->press(kTouch);
    EXPECT_EQ(ball->pressCount, 1);
    touch->release(kTouch);
    // The release gives back the press count, and the cancel then gives back the hover count and
    // frees the pointer for reuse.
    touch->cancel();
    EXPECT_EQ(ball->pressCount, 0);
    EXPECT_EQ(ball->hoverCount, 0);
    EXPECT_FALSE(touch->active);
    EXPECT_TRUE(touch->kind.empty());

    markLog().clear();
    // The contact's last position is still over the ball, so an update that did not pass over
    // inactive pointers would hover it again.
    updatePointers();
    EXPECT_TRUE(markLog().empty());
    EXPECT_EQ(ball->hoverCount, 0);

    EXPECT_EQ(createPointer("touch"), touch) << "the next contact reuses it";
    // The coordinates are those of the ended contact, so the minimum distance for a move must not
    // hold back the first one of a new contact.
    touch->move(50, 50);
    EXPECT_EQ(markLog(), (Marks{"ball over"})) << "even at the same place";
}

TEST_F(PointerTest, TheListHoldsAtMostTheLimit)
{
    EXPECT_EQ(createPointer("touch"), nullptr) << "the default limit of 1";
    test::ParsedDocument config(R"(<sysconfig><pointer limit="2" ignore_buttons="mouse_right|pen"/></sysconfig>)");
    fireEvent<EventLoadSysConfigArgListType>(const_cast<XmlElement*>(config.get()));
    Pointer* touch = createPointer("touch");
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(createPointer("touch"), nullptr);
    EXPECT_EQ(findPointer("t*"), touch);
    // "pen" is no known button and reads as 0, which goes into the set next to 3 for the right
    // button.
    EXPECT_EQ(ignoredPointerButtons(), (std::set<int>{0, kRight}));

    mouse->press(kRight);
    EXPECT_TRUE(mouse->heldButtons.empty()) << "an ignored button";
    mouse->release(kRight);

    // An element without attributes treats the two settings differently: the limit stays at 2, but
    // the ignored buttons are cleared.
    test::ParsedDocument bare("<sysconfig><pointer/></sysconfig>");
    fireEvent<EventLoadSysConfigArgListType>(const_cast<XmlElement*>(bare.get()));
    EXPECT_EQ(pointerLimit(), 2u);
    EXPECT_TRUE(ignoredPointerButtons().empty());
}

TEST_F(PointerTest, TakenGesturesConsumeTheClick)
{
    test::TestSprite* ball = spriteAt("ball", 50, 50);
    test::ParsedDocument document(R"(<set>
        <e gesture="click" cursor_mode="any"><test_mark tag="ball click"/></e>
        <e gesture="missed" cursor_mode="any"><test_mark tag="ball missed"/></e>
    </set>)");
    Context context;
    ball->setActionSet(ActionSet::create(document.get(), &context));
    // This local hides the click() helper, so the test presses and releases by hand.
    int click = gestureIdByName("click");

    mouse->move(50, 50);
    mouse->press(kLeft);
    ASSERT_EQ(mouse->spriteTracker.pendingEntries().size(), 1u) << "the click entry, for the pressed sprite";
    // Entries started by a press wait in the pending list until an update makes them running.
    mouse->update();
    mouse->release(kLeft);
    // The click was taken by the entry, so no "missed" follows.
    EXPECT_EQ(markLog(), (Marks{"ball click"})) << "the click recogniser's click at the release";

    markLog().clear();
    mouse->press(kLeft);
    // Fires the click by hand while the button is down, to show that the press remembers it until
    // the release.
    mouse->fireGestureWithExtent(click, kLeft);
    EXPECT_EQ(markLog(), (Marks{"ball click"}));
    // Beyond the click limit the release is no click; the gestures fired
    // instead (any, drag_right, swipe_right) are taken by nobody.
    mouse->move(56, 50);
    mouse->release(kLeft);
    EXPECT_EQ(markLog(), (Marks{"ball click"})) << "a click taken during the press consumes the click";

    markLog().clear();
    mouse->press(kLeft);
    // The pointer goes 6 pixels from 56 back to 50, again too far for a click, and this time no
    // entry takes a gesture during the press.
    mouse->move(50, 50);
    mouse->release(kLeft);
    EXPECT_EQ(markLog(), (Marks{"ball missed"})) << "gestures nobody took leave the click";
}

// An entry that needs two holds, and marks "<who> no hold" when abandoned.
SharedPtr<ActionSet> holdSet(const std::string& who)
{
    // The document and the context end with this function, so the returned set has to stand
    // without them.
    test::ParsedDocument document("<set><e gesture=\"hold\" count=\"2\"><false><test_mark tag=\"" + who +
                                  " no hold\"/></false></e></set>");
    Context context;
    return ActionSet::create(document.get(), &context);
}

TEST_F(PointerTest, TrackersFollowPressesAndLayerTransitions)
{
    test::TestSprite* ball = spriteAt("ball", 30, 50);
    spriteAt("box", 70, 50);
    ball->setActionSet(holdSet("ball"));
    room->setActionSet(holdSet("room"));
    mouse->setActionSet(holdSet("own"));
    setGlobalPointerActionSet(holdSet("global"));

    click(mouse, 30, 50);
    // The update turns the entries that the click left pending into running ones, one for each of
    // the four levels.
    updatePointers();
    EXPECT_EQ(mouse->spriteTracker.runningEntries().size(), 1u);
    EXPECT_EQ(mouse->containerTracker.runningEntries().size(), 1u);
    EXPECT_EQ(mouse->ownTracker.runningEntries().size(), 1u);
    EXPECT_EQ(globalPointerTracker().runningEntries().size(), 1u);
    const float extent[2] = {0, 0};
    // The entry needs two holds, so one starts it without finishing it. A start time other than 0
    // shows which tracker took the gesture; the container's stays 0 because the sprite's came
    // first.
    mouse->fireGesture(gestureIdByName("hold"), extent, kLeft, 1);
    EXPECT_NE(mouse->spriteTracker.runningEntries()[0].startTime, 0u) << "the pressed sprite's tracker took it";
    EXPECT_EQ(mouse->containerTracker.runningEntries()[0].startTime, 0u);

    markLog().clear();
    click(mouse, 70, 50);
    // The room's entry is abandoned along with the ball's, although the new sprite is in the same
    // room. The own and global entries are not tied to the pressed sprite and leave no mark.
    EXPECT_EQ(markLog(), (Marks{"box over", "ball no hold", "room no hold", "box down", "box up", "box missed"}))
        << "a press elsewhere abandons the old trackers' entries";
    EXPECT_TRUE(mouse->spriteTracker.runningEntries().empty());

    // The setter is used here and not the field, because the change back to enabled has to restart
    // the tracking.
    ball->setEnabled(false);
    click(mouse, 30, 50);
    EXPECT_TRUE(mouse->spriteTracker.pendingEntries().empty()) << "a disabled sprite starts nothing";
    ball->setEnabled(true);
    EXPECT_EQ(mouse->spriteTracker.pendingEntries().size(), 1u) << "enabling it restarts its tracking";

    updatePointers();
    markLog().clear();
    // A layer transition drops the sprite's and the container's entries without running their
    // "false" actions, and leaves the pointer's own and the global ones running.
    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_TRUE(mouse->spriteTracker.runningEntries().empty());
    EXPECT_TRUE(mouse->containerTracker.runningEntries().empty());
    EXPECT_EQ(mouse->ownTracker.runningEntries().size(), 1u);
    EXPECT_EQ(globalPointerTracker().runningEntries().size(), 1u);
    EXPECT_TRUE(markLog().empty()) << "cleared silently";
}

TEST_F(PointerTest, AListenerStartsTheNamedEntryAndASurrogateLendsItsContext)
{
    test::TestSprite* ball = spriteAt("ball", 30, 50);
    test::TestSprite* stand = spriteAt("stand", 70, 50);
    test::ParsedDocument document(R"(<set>
        <e name="later" gesture="hold" count="1"/>
        <e gesture="click"/>
    </set>)");
    Context context;
    ball->setActionSet(ActionSet::create(document.get(), &context));

    ball->activateListener(mouse, room, "later");
    // Neither a name the set does not have nor a null pointer adds an entry, so only the first
    // call counts.
    ball->activateListener(mouse, room, "sooner");
    ball->activateListener(nullptr, room, "later");
    // A reference to the live list, so the later size checks see entries come and go.
    const std::vector<TrackedEntry>& pending = mouse->spriteTracker.pendingEntries();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].patterns[0].id, gestureIdByName("hold"));
    EXPECT_EQ(pending[0].context.sprite, ball);
    EXPECT_EQ(pending[0].context.pointer, mouse);

    ball->setSurrogate(room, stand);
    // Starting the set passes over the entry named "later", which has to be started by a listener,
    // and adds only the click.
    ball->startActionSet(mouse, room);
    ASSERT_EQ(pending.size(), 2u) << "only the unnamed entry";
    EXPECT_EQ(pending[1].patterns[0].id, gestureIdByName("click"));
    EXPECT_EQ(pending[1].context.sprite, stand);
    EXPECT_EQ(pending[1].context.container, room);

    room->removeSprite(stand);
    // The entry sits in the ball's tracker but has the stand as its context sprite, which is
    // enough to drop it. The entry for "later" has the ball in its context and remains.
    delete stand;
    EXPECT_EQ(pending.size(), 1u) << "an entry about a destroyed sprite is dropped";
    // Makes the remaining entry running, so that deleting the ball is checked against the running
    // list too.
    mouse->update();
    room->removeSprite(ball);
    delete ball;
    EXPECT_TRUE(mouse->spriteTracker.runningEntries().empty());
}

TEST_F(PointerTest, NewPointersTakeTheNewPointerActionSet)
{
    pointerLimit() = 2;
    SharedPtr<ActionSet> given = holdSet("new");
    // The set is taken when a pointer is made, so the mouse, which already exists, stays without
    // one.
    newPointerActionSet() = given;
    Pointer* touch = createPointer("touch");
    EXPECT_EQ(touch->actionSet, given);
    EXPECT_EQ(touch->ownTracker.pendingEntries().size(), 1u);
    EXPECT_FALSE(mouse->actionSet);

    SharedPtr<ActionSet> all = holdSet("all");
    setActionSetAllPointers(all);
    EXPECT_EQ(mouse->actionSet, all);
    EXPECT_EQ(touch->actionSet, all);
    // A count of 1 and not 2 shows that the new set's entry replaced the old one.
    EXPECT_EQ(touch->ownTracker.pendingEntries().size(), 1u) << "the entries of the set it replaces are dropped";
}

TEST_F(PointerTest, PanningHidesMovesFromTheRecognisersAndSuppressesGesturesUntilTheRelease)
{
    room->enablePan(false, IntRect{0, 100, 0, 100});
    room->setActionSet(marking("room", kAllEvents));
    mouse->move(50, 50);
    handlerCalls().clear();
    mouse->press(kLeft);
    EXPECT_EQ(mouse->hoveredContainer, room) << "a pannable container stops the pick";
    EXPECT_TRUE(mouse->panning);
    EXPECT_EQ(room->panPointers[0], mouse);
    mouse->move(60, 50);
    // The pan begins to suppress gestures once the pointer moves, and the release clears the flag.
    EXPECT_TRUE(mouse->gesturesSuppressed);
    mouse->release(kLeft);
    EXPECT_FALSE(mouse->panning);
    EXPECT_FALSE(mouse->gesturesSuppressed);
    EXPECT_EQ(room->panPointers[0], nullptr);
    // The move of 10 pixels is long enough to be accepted but is used up by the pan, so the
    // handlers see just the press and the release.
    EXPECT_EQ(handlerCalls(), (Marks{"pressed 1", "released 1"}));
    EXPECT_EQ(markLog(), (Marks{"room down", "room drag_over", "room drag_out"})) << "no up or missed while suppressed";
}

TEST_F(PointerTest, DestroyingTheHoveredSpriteDuringAPanLeavesThePan)
{
    room->enablePan(false, IntRect{0, 100, 0, 100});
    test::TestSprite* ball = spriteAt("ball", 50, 50);
    mouse->move(50, 50);
    mouse->press(kLeft);
    ASSERT_EQ(mouse->hoveredSprite, ball);
    ASSERT_EQ(room->panPointers[0], mouse);
    room->removeSprite(ball);
    // Deleting the sprite gives up the pan although the button is still held, and the room's slot
    // becomes free at once.
    delete ball;
    EXPECT_FALSE(mouse->panning);
    EXPECT_EQ(room->panPointers[0], nullptr);
    // Ends the interrupted press, so that the next one counts as a first press.
    mouse->release(kLeft);

    mouse->press(kLeft);
    // Getting slot 0 again shows that the first pan left nothing behind. With the old entry still
    // in place, the pointer would be taken for a second finger.
    EXPECT_EQ(room->panPointers[0], mouse);
    EXPECT_EQ(room->panPointers[1], nullptr) << "a one-finger drag pans instead of zooming and turning";
    mouse->release(kLeft);
    EXPECT_EQ(room->panPointers[0], nullptr);
}

TEST_F(PointerTest, GesturesCanBeSuppressedForTheRestOfAPress)
{
    spriteAt("ball", 50, 50);
    // The pointer holds no button yet, so this call has no effect and must not linger until the
    // press below.
    suppressAllGestures();
    EXPECT_FALSE(mouse->gesturesSuppressed) << "only pointers that hold a button";
    mouse->move(50, 50);
    mouse->press(kLeft);
    // From here on the press is silent: the release fires neither "up" nor "missed", and it also
    // lifts the suppression for the next press.
    suppressAllGestures();
    mouse->release(kLeft);
    EXPECT_EQ(markLog(), (Marks{"ball over", "ball down"}));
    EXPECT_FALSE(mouse->gesturesSuppressed);
}

} // namespace
} // namespace kesto
