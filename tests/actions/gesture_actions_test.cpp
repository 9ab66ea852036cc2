// The gesture actions run from documents: scripted gestures reach the action
// set of their one target, in the cursor mode, count and duration they
// carry; named handlers start in the pointer's tracking; pressed pointers'
// gestures are suppressed until the release.

#include "actions/gesture_actions.h"
#include "core/clock.h"
#include "core/startup_hooks.h"
#include "core/view_layout.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer.h"
#include "scene/input/action_set.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite_set.h"
#include "script/action.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Marks = std::vector<std::string>;

// The one button the tests use, passed to press and release. The suppression test also puts it
// straight into heldButtons, to have a held button without a press.
constexpr int kLeft = 1;

// Notes whether the "crowd" set of the run's container was busy.
std::vector<bool>& busyNotes()
{
    // Built on first use and kept from test to test, so a test that reads the notes must clear
    // them first. Being reachable from anywhere, it takes notes from actions created out of
    // documents, to which no test holds a pointer.
    static std::vector<bool> notes;
    return notes;
}

// Adds one note per run, in the order the handlers run. The set is busy only while the gesture is
// being handed round, so its state has to be sampled from inside a handler; a look after the run
// would find it idle.
class NoteBusyAction : public Action {
public:
    int run(Context* context, void**) override
    {
        // A run without a container, or in one without such a set, notes false, so a handler
        // started about the wrong container shows up as a wrong note.
        SpriteSet* crowd = context->container ? context->container->findSpriteSet("crowd") : nullptr;
        busyNotes().push_back(crowd && crowd->isBusy());
        return kActionDone;
    }
    void cancel(Context*, void**) override {}
};

SharedPtr<ActionSet> actionSetOf(const std::string& entries)
{
    // The wrapping element gives joined entries a single root. The returned set is used after both
    // locals are gone, so it must not depend on either.
    test::ParsedDocument document("<set>" + entries + "</set>");
    Context context;
    return ActionSet::create(document.get(), &context);
}

// A "click" entry that marks the tag in every cursor mode.
std::string clickEntry(const std::string& tag, const std::string& attributes = "")
{
    // The attributes are pasted in as raw XML, so they must be complete name and quoted value
    // pairs. The tag may hold a placeholder such as (sprite), which is filled in when the mark is
    // made.
    return R"(<e gesture="click" cursor_mode="any" )" + attributes + R"(><test_mark tag=")" + tag + R"("/></e>)";
}

// Each test gets a room with one ball and one mouse pointer. A test gives objects action sets,
// runs actions from text about a context it picks, and then reads from the shared mark log which
// handlers ran and about what.
class GestureActionsTest : public test::SceneTest {
protected:
    GestureActionsTest()
    {
        // Recognizers, hooks and actions come before everything else, as the sets and lists that
        // the tests build from text refer to them by name.
        test::registerTestActions();
        registerGestureRecognizers();
        connectPointerHooks();
        connectActionRunHooks();
        registerGestureActions();
        registerAction("test_note_busy", [](const XmlElement*) -> Action* { return new NoteBusyAction; });
        // The ranges run from 0 to 100 both ways, so the position 50, 50 used by the press test
        // lies well inside.
        viewLayout().letterbox = {0, 100, 0, 100};
        // Virtual time keeps the tests independent of the real clock. Two updates with 16 between
        // them give the global time a previous reading and a step that is not zero.
        compat::useVirtualTime(1000);
        updateGlobalTime();
        compat::advanceVirtualTime(16);
        updateGlobalTime();
        // The suppression test creates a second pointer beside the mouse, so the limit must allow
        // two.
        pointerLimit() = 2;
        room = loadedContainer("room");
        ball = addSprite(room, "ball");
        mouse = createPointer("mouse");
        markLog().clear();
    }
    ~GestureActionsTest() override
    {
        // Runs are stopped while the pointers they were given still exist, and the hooks are
        // disconnected last, so that both steps before still happen with them connected.
        stopAllActionRuns();
        destroyAllPointers();
        disconnectStartupHooks();
    }

    static void run(std::string_view actions, Context context)
    {
        runActionList(context, nullptr, nullptr, test::listFromText(std::string(actions)), nullptr);
    }
    static Marks takeMarks()
    {
        // The swap empties the log, so each expectation sees only the marks made since the last
        // take.
        Marks taken;
        taken.swap(markLog());
        return taken;
    }

    SpriteContainer* room = nullptr;
    Sprite* ball = nullptr;
    Pointer* mouse = nullptr;
};

TEST_F(GestureActionsTest, ALayerTakesTheGestureBeforeTheSpriteAndTheSpriteTakesItAlone)
{
    room->setActionSet(actionSetOf(clickEntry("room")));
    ball->setActionSet(actionSetOf(clickEntry("ball (sprite)")));
    // This context has no sprite, so a mark naming the ball can only come from the target the
    // action itself names.
    Context inRoom{room, nullptr, mouse};
    run(R"(<apply_gesture layer="room" sprite="ball" gesture="click"/>)", inRoom);
    EXPECT_EQ(takeMarks(), (Marks{"room"}));
    run(R"(<apply_gesture sprite="ball" gesture="click"/>)", inRoom);
    // The first word is the entry's fixed text and tells whose set answered; the second is the
    // sprite the handler ran about. With "shadow" as the context below, only the second word
    // changes.
    EXPECT_EQ(takeMarks(), (Marks{"ball ball"}));
    run(R"(<apply_gesture gesture="click"/>)", Context{room, ball, mouse});
    EXPECT_EQ(takeMarks(), (Marks{"ball ball"})) << "an empty sprite is the run's own";
    run(R"(<apply_gesture gesture="click"/><apply_gesture layer="elsewhere" gesture="click"/>)", inRoom);
    EXPECT_TRUE(takeMarks().empty()) << "no sprite to take it, and a layer that is not there";

    // The handler runs about the object "context" names from the target.
    addSprite(room, "shadow");
    run(R"(<apply_gesture sprite="ball" context="shadow" gesture="click"/>)", inRoom);
    EXPECT_EQ(takeMarks(), (Marks{"ball shadow"}));
}

TEST_F(GestureActionsTest, WithoutACursorModeTheGestureCarriesThePointersMode)
{
    // The entries differ only in cursor mode and neither takes every mode, so the mark tells which
    // mode the gesture carried, and a gesture without a mode finds no entry.
    ball->setActionSet(actionSetOf(R"(<e gesture="click" cursor_mode="arrow"><test_mark tag="arrow"/></e>)"
                                   R"(<e gesture="click" cursor_mode="hand"><test_mark tag="hand"/></e>)"));
    mouse->cursor.setDefaultCursor("hand");
    ASSERT_EQ(mouse->cursor.modeName(), "hand") << "pending while its document is missing";
    Context onBall{room, ball, mouse};
    run(R"(<apply_gesture gesture="click"/>)", onBall);
    EXPECT_EQ(takeMarks(), (Marks{"hand"}));
    run(R"(<apply_gesture gesture="click" cursor_mode="arrow"/>)", onBall);
    EXPECT_EQ(takeMarks(), (Marks{"arrow"}));
    run(R"(<apply_gesture gesture="click"/>)", Context{room, ball, nullptr});
    EXPECT_TRUE(takeMarks().empty()) << "no pointer: no mode";
}

TEST_F(GestureActionsTest, CountAndDurationReachOnlyTheEntriesTheyAreEnoughFor)
{
    // Each case leaves a single mark even where several entries would be satisfied: a count of 3
    // is enough for "two", "plain" and "any", yet only "two", the first listed, marks.
    ball->setActionSet(actionSetOf(clickEntry("two", R"(count="2")") + clickEntry("long", R"(duration="0.5")") +
                                   clickEntry("plain", R"(count="1")") + clickEntry("any")));
    struct Case {
        const char* attributes;
        const char* taken;
    };
    // A gesture without a count acts as a single one, since "plain", which asks for 1, takes it. A
    // count of 0 is too low for that and leaves only the entry that asks for nothing. A duration
    // of 0.4 falls short of the 0.5 that "long" wants.
    const Case cases[] = {
        {"", "plain"},
        {R"(count="3")", "two"},
        {R"(count="2")", "two"},
        {R"(duration="0.5")", "long"},
        {R"(duration="0.4")", "plain"},
        {R"(count="0")", "any"},
    };
    for (const Case& c : cases) {
        run(std::string(R"(<apply_gesture gesture="click" )") + c.attributes + "/>", Context{room, ball, mouse});
        EXPECT_EQ(takeMarks(), (Marks{c.taken})) << c.attributes;
    }
}

TEST_F(GestureActionsTest, EveryMemberOfASetGetsTheGestureWhileTheSetIsBusy)
{
    // Only layers keep sprite sets.
    test::TempFolder folder;
    folder.enter();
    auto* hall = new Layer("hall", false);
    LayerStack::state().stack.push_back(hall);
    // Each call does one part of the loading and returns false when nothing is left, so the hall
    // is fully loaded before sprites and a set are added.
    while (hall->loadStep()) {
    }
    Sprite* cup = addSprite(hall, "cup");
    Sprite* plate = addSprite(hall, "plate");
    SpriteSet* crowd = hall->addSpriteSet("crowd");
    ASSERT_NE(crowd, nullptr);
    crowd->addSprite(cup, hall);
    // The ball lives in the room but joins the set with the hall as its container. Its handler
    // must run about the hall, because the room has no "crowd" and the second note would then be
    // false.
    crowd->addSprite(ball, hall);
    // The raw string needs its own delimiter, as the bracket and quote after "(sprite" would end a
    // plain one.
    const std::string entry = R"X(<e gesture="click" cursor_mode="any"><test_mark tag="(sprite)"/><test_note_busy/></e>)X";
    cup->setActionSet(actionSetOf(entry));
    ball->setActionSet(actionSetOf(entry));
    busyNotes().clear();
    // The plate stays outside the set but could answer the same gesture, so a "plate" mark would
    // show that the sprite was served as well as the set.
    plate->setActionSet(actionSetOf(entry));
    run(R"(<apply_gesture sprite_set="crowd" sprite="plate" gesture="click"/>)", Context{hall, nullptr, mouse});
    EXPECT_EQ(takeMarks(), (Marks{"cup", "ball"})) << "the set before the sprite";
    EXPECT_EQ(busyNotes(), (std::vector<bool>{true, true}));
    EXPECT_FALSE(crowd->isBusy());
}

TEST_F(GestureActionsTest, SuppressingClearsTheFlagsOfPointersThatHoldNoButton)
{
    Pointer* touch = createPointer("touch");
    // Both flags are set by hand with no button down. Suppression is ended by a release, which
    // such a pointer has none of to come, so the action has to clear the flag.
    mouse->gesturesSuppressed = true;
    touch->gesturesSuppressed = true;
    run(R"(<suppress_gestures all="1"/>)", Context{});
    EXPECT_FALSE(mouse->gesturesSuppressed);
    EXPECT_FALSE(touch->gesturesSuppressed);

    touch->heldButtons.insert(kLeft);
    run(R"(<suppress_gestures pointer="touch"/><suppress_gestures/>)", Context{});
    EXPECT_TRUE(touch->gesturesSuppressed);
    EXPECT_FALSE(mouse->gesturesSuppressed) << "a run without a pointer of its own";
    touch->heldButtons.clear();
}

TEST_F(GestureActionsTest, ASuppressedPressDeliversNoGestureAndNoRelease)
{
    ball->location = {50.0f, 50.0f};
    ball->clickMode = 1;
    ball->maskRect = {-10, 10, -10, 10};
    ball->drawnTransform = {50.0f, 50.0f, 0.0f, -1.0f, 1.0f};
    ball->setActionSet(actionSetOf(R"(<e gesture="down" cursor_mode="any"><test_mark tag="down"/></e>)" +
                                   clickEntry("click") +
                                   R"(<e gesture="up" cursor_mode="any"><test_mark tag="up"/></e>)"));
    mouse->move(50, 50);
    // The press delivers "down" before the suppression runs, so that mark is expected; the click
    // and the "up" would only come with the release.
    mouse->press(kLeft);
    run("<suppress_gestures/>", Context{room, ball, mouse});
    EXPECT_TRUE(mouse->gesturesSuppressed);
    mouse->release(kLeft);
    EXPECT_EQ(takeMarks(), (Marks{"down"}));
    EXPECT_FALSE(mouse->gesturesSuppressed) << "the release ends it";

    // The next press is heard again.
    mouse->press(kLeft);
    mouse->release(kLeft);
    // Kept in a variable because both counts need the same marks, and a second take would be
    // empty.
    Marks heard = takeMarks();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "up"), 1);
    EXPECT_NE(std::count(heard.begin(), heard.end(), "click"), 0);
}

TEST_F(GestureActionsTest, AListenerStartsInThePointersTrackingOnlyByItsName)
{
    ball->setActionSet(actionSetOf(R"(<e name="spin" gesture="circle" cursor_mode="any"><test_mark tag="spun"/></e>)"));
    Context inRoom{room, nullptr, mouse};
    run(R"(<activate_listener sprite="ball" name="jump"/>)", inRoom);
    EXPECT_TRUE(mouse->spriteTracker.pendingEntries().empty());
    run(R"(<activate_listener sprite="ball" name="spin"/>)", Context{room, nullptr, nullptr});
    EXPECT_TRUE(mouse->spriteTracker.pendingEntries().empty()) << "no pointer to track it";
    // The run has no sprite of its own, so the ball in the pending entry's context comes from the
    // action's target. Activating only starts the tracking: the circle is still to be drawn, so
    // nothing is marked.
    run(R"(<activate_listener sprite="ball" name="spin"/>)", inRoom);
    ASSERT_EQ(mouse->spriteTracker.pendingEntries().size(), 1u);
    EXPECT_EQ(mouse->spriteTracker.pendingEntries()[0].context.sprite, ball);
    EXPECT_EQ(mouse->spriteTracker.pendingEntries()[0].context.container, room);
    EXPECT_TRUE(takeMarks().empty());
}

} // namespace
} // namespace kesto
