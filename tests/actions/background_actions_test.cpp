// The background actions run from documents on a layer whose animated
// background loads from loose files: switching it, its mode, page and rate,
// fading the rate, waiting for a mode, frame sources and the lock-step set.

#include "actions/background_actions.h"
#include "core/clock.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer.h"
#include "scene/sprites/background_sprite.h"
#include "scene/sprites/sprite_set.h"
#include "tests/support/action_scene.h"
#include "tests/support/background_data.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Eleven frames at ten a second, frame 7 named "door"; "beyond" names a
// frame past the last.
constexpr const char* kDusk =
    R"(<b frame_rate="10" frame_count="11"><f name="door" index="7"/><f name="beyond" index="20"/></b>)";

// A layer "room" with an animated background whose files are written to a temporary folder: "dusk"
// with 11 frames, "dawn" with 4 and "still" with one. Most tests load a background with show(),
// run actions about the room and then look at the player's mode, page and rate. Actions that wait
// go on with ActionScene::tick(), and fades also need advance() to move the virtual clock.
class BackgroundActionsTest : public test::ActionScene {
protected:
    BackgroundActionsTest()
    {
        compat::useVirtualTime(1000);
        // The folder is entered before any background is written or loaded, since the backgrounds
        // load from loose files in it.
        folder.enter();
        registerBackgroundActions();
        test::writeBackground(folder, "dusk", 11, kDusk);
        test::writeBackground(folder, "dawn", 4, R"(<b frame_rate="5" frame_count="4"/>)");
        test::writeBackground(folder, "still", 1, R"(<b frame_rate="5" frame_count="1"/>)");
        room = pushLayer("room");
        background = new BackgroundSprite(room, "room", document("<background/>"), room->clock);
        room->addSprite(background, nullptr);
        updateGlobalTime();
    }

    // Switches the background and loads it; the player then plays in `mode`.
    void show(const std::string& name, std::uint32_t mode = kPlayModeLoop)
    {
        // Loading takes several steps. The limit of 100 turns a load that never finishes into a
        // failed assertion instead of a test that hangs. The mode is set again afterwards because
        // the player stands in a still mode while it loads.
        background->setBackground(name, mode, easeLinear, false);
        for (int step = 0; step < 100 && background->loadStep(); ++step) {
        }
        ASSERT_FALSE(background->isLoadingFrames());
        background->setMode(mode, easeLinear);
    }

    // Runs the actions about the room; true when they ended at once.
    bool runInRoom(const std::string& actions) { return run("<list>" + actions + "</list>", Context{room}); }

    // Moves the clock but runs no actions: a waiting fade sees the new time at the next tick.
    static void advance(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }

    FlipbookPlayer& player() { return background->player; }

    test::TempFolder folder;
    Layer* room = nullptr;
    BackgroundSprite* background = nullptr;
};

// Attributes for the page action, and the page they must lead to when starting from page 3 of
// "dusk".
struct PageCase {
    const char* attributes;
    std::uint32_t page;
};

TEST_F(BackgroundActionsTest, SetBackgroundPageChoosesByNamePercentOrPageWithinTheBackground)
{
    show("dusk");
    // Percentages run over the last page, 10: =50 is page 5, and *2 doubles the 30 percent of page
    // 3 to reach page 6. Pages are limited to the background, so 3 - 5 becomes 0 and 3 + 20
    // becomes 10. A name wins over a page given with it, and an unknown name leads to page 0.
    const PageCase cases[] = {
        {R"(percent="=50")", 5},    {R"(percent="=100")", 10},     {R"(percent="+0")", 3},
        {R"(percent="*2")", 6},     {R"(percent="=-20")", 0},
        {R"(page="-5")", 0},        {R"(page="+20")", 10},         {R"(page="=4")", 4},
        {"", 3},                    {R"(name="door")", 7},         {R"(name="nowhere")", 0},
        {R"(name="door" page="=1")", 7},
    };
    for (const PageCase& c : cases) {
        // Every case starts again from page 3. Setting the page also puts the player in page mode,
        // so the mode is set back to loop to show that the action changes it.
        background->setPage(3);
        player().mode = kPlayModeLoop;
        EXPECT_TRUE(runInRoom(std::string("<set_background_page ") + c.attributes + "/>")) << c.attributes;
        EXPECT_EQ(player().current, c.page) << c.attributes;
        EXPECT_EQ(player().mode, kPlayModePage) << c.attributes;
    }
}

TEST_F(BackgroundActionsTest, ABackgroundOfOnePageKeepsItsPageAndMode)
{
    // The player loops after show(), so either action would be noticed by a change of mode.
    show("still");
    EXPECT_TRUE(runInRoom(R"(<set_background_page page="=0"/><play_background_to_page page="=0"/>)"));
    EXPECT_EQ(player().mode, kPlayModeLoop);
}

TEST_F(BackgroundActionsTest, PlayBackgroundToPageTravelsTowardThePageOrStandsOnTheCurrentOne)
{
    show("dusk");
    background->setPage(3);
    // "door" is frame 7, ahead of page 3, so the player travels forward; page 0 in the next step
    // lies behind it.
    runInRoom(R"(<play_background_to_page name="door"/>)");
    EXPECT_EQ(player().mode, kPlayModePlayToPage);
    EXPECT_EQ(player().target, 7u);
    EXPECT_TRUE(player().forward);

    background->setPage(3);
    runInRoom(R"(<play_background_to_page percent="=0" easing="in"/>)");
    EXPECT_EQ(player().target, 0u);
    EXPECT_TRUE(player().backward);
    EXPECT_EQ(player().easing, easeIn);

    background->setPage(3);
    // 3 + 50 is limited to the last page, 10.
    runInRoom(R"(<play_background_to_page page="+50"/>)");
    EXPECT_EQ(player().target, 10u) << "limited to the last page";

    background->setPage(3);
    runInRoom(R"(<play_background_to_page name="beyond"/>)");
    EXPECT_EQ(player().target, 10u) << "a named page past the last is limited too, or it is never reached";

    background->setPage(3);
    // A journey to the page already shown would have nowhere to go, so the player is put in page
    // mode and stands still.
    runInRoom(R"(<play_background_to_page page="=3"/>)");
    EXPECT_EQ(player().mode, kPlayModePage);
    EXPECT_FALSE(player().isMoving());
}

TEST_F(BackgroundActionsTest, SetBackgroundModeTakesOnlyThePlayingWordsAndEndsAHeldFrame)
{
    show("dusk");
    // "page" and "play_to_page" are modes of the player but are not accepted here. Like an unknown
    // or empty word they give 0, which is no mode at all.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"loop", kPlayModeLoop}, {"reverse", kPlayModeReverse}, {"pingpong", kPlayModePingpong},
        {"page", 0},             {"play_to_page", 0},           {"bogus", 0},
        {"", 0},
    };
    for (const auto& [word, mode] : cases) {
        // The first-frame mode is the result of no case, so a mode left unchanged would be
        // noticed, and the held frame is set anew each time.
        player().mode = kPlayModeFirst;
        background->holding = true;
        runInRoom(std::string(R"(<set_background_mode mode=")") + word + R"("/>)");
        EXPECT_EQ(player().mode, mode) << word;
        EXPECT_FALSE(background->holding) << word;
    }
}

TEST_F(BackgroundActionsTest, SetBackgroundWaitsForTheNewBackgroundAndThenPlaysItsMode)
{
    show("dawn");
    EXPECT_FALSE(runInRoom(R"(<set_background name="dusk"/><test_mark tag="shown"/>)"));
    EXPECT_EQ(player().mode, kPlayModeFirst) << "the still mode while it loads";
    EXPECT_TRUE(takeMarks().empty());
    // The number of ticks is bounded so that a load that never ends fails the test. The call names
    // its class because the loop variable hides the method tick().
    for (int tick = 0; tick < 20 && marks().empty(); ++tick)
        ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"shown"});
    EXPECT_EQ(background->backgroundName, "dusk");
    EXPECT_EQ(player().frameCount, 11u);
    EXPECT_EQ(player().mode, kPlayModePlay) << "no mode plays";
    EXPECT_TRUE(background->visible);
}

TEST_F(BackgroundActionsTest, SetBackgroundInAStillModeOrHoldingEndsOnTheStillPage)
{
    struct Case {
        const char* attributes;
        std::uint32_t mode;
    };
    // Without hold_frame the mode asked for is the one the player ends in, except "page", which is
    // not accepted and becomes play. A hold_frame of 1 ends on the first frame and 2 on the last,
    // whatever the mode; 0 holds nothing.
    const Case cases[] = {
        {R"(mode="loop")", kPlayModeLoop},
        {R"(mode="loop_reverse" easing="out")", kPlayModeLoopReverse},
        {R"(mode="first")", kPlayModeFirst},
        {R"(mode="last")", kPlayModeLast},
        {R"(mode="page")", kPlayModePlay},
        {R"(mode="loop" hold_frame="1")", kPlayModeFirst},
        {R"(mode="reverse" hold_frame="2")", kPlayModeLast},
        {R"(mode="loop" hold_frame="0")", kPlayModeLoop},
    };
    for (const Case& c : cases) {
        // Back to "dawn" before each case, so that "dusk" has to be loaded again and the action
        // has something to wait for.
        show("dawn");
        EXPECT_FALSE(runInRoom(std::string(R"(<set_background name="dusk" )") + c.attributes + "/>"))
            << "the document is still on its way";
        for (int tick = 0; tick < 20 && background->isLoadingFrames(); ++tick)
            ActionScene::tick();
        // One tick more than the loading takes: the waiting action has to run once after the last
        // frame has arrived to set the final mode.
        ActionScene::tick();
        EXPECT_EQ(player().mode, c.mode) << c.attributes;
    }
}

TEST_F(BackgroundActionsTest, SetBackgroundWithNothingToLoadEndsAtOnceInAStillMode)
{
    show("dawn");
    // The still mode is already in place and nothing is loading, so there is nothing to wait for.
    EXPECT_TRUE(runInRoom(R"(<set_background name="missing" mode="first"/>)"));
    EXPECT_FALSE(background->isLoadingFrames());
    EXPECT_EQ(player().mode, kPlayModeFirst);

    // A playing mode is put in place by the action's next run, so the list suspends for one tick
    // even though no file is found.
    EXPECT_FALSE(runInRoom(R"(<set_background name="missing" mode="loop"/><test_mark tag="looping"/>)"));
    EXPECT_EQ(player().mode, kPlayModeFirst);
    ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"looping"});
    EXPECT_EQ(player().mode, kPlayModeLoop);
}

TEST_F(BackgroundActionsTest, WaitBackgroundModeWaitsForTheModeAndThePageOfIdlePlayers)
{
    show("dusk");
    // The player loops at first, so the wait is not met. Page 2 stops it, but on the wrong page;
    // page 3 meets both conditions.
    EXPECT_FALSE(runInRoom(R"(<wait_background_mode mode="page" page="3"/><test_mark tag="page 3"/>)"));
    ActionScene::tick();
    background->setPage(2);
    ActionScene::tick();
    EXPECT_TRUE(marks().empty()) << "idle on another page";
    background->setPage(3);
    ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"page 3"});

    // Moved off "door" first, since a wait that is already met would end at once.
    background->setPage(3);
    EXPECT_FALSE(runInRoom(R"(<wait_background_mode mode="page" name="door"/><test_mark tag="door"/>)"));
    background->setPage(7);
    ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"door"});

    // "beyond" names frame 20, past the end, so page 10 has to satisfy the wait or the list would
    // never go on.
    EXPECT_FALSE(runInRoom(R"(<wait_background_mode mode="page" name="beyond"/><test_mark tag="beyond"/>)"));
    background->setPage(10);
    ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"beyond"}) << "a named page past the last is waited for as the last";

    player().mode = kPlayModeLoop;
    // Several modes can be joined with a bar, and any one of them ends the wait; the loop already
    // running does.
    EXPECT_TRUE(runInRoom(R"(<wait_background_mode mode="play|loop"/>)"));
    EXPECT_FALSE(runInRoom(R"(<wait_background_mode mode=""/><test_mark tag="never"/>)"));
    // Modes are single bits, so doubling goes through them one at a time up to the last. The empty
    // word gives a mask without bits, which none of them can match.
    for (std::uint32_t mode = 1; mode <= kPlayModePlayToPage; mode <<= 1) {
        player().mode = mode;
        ActionScene::tick();
    }
    EXPECT_TRUE(marks().empty()) << "an empty mode matches none";
}

TEST_F(BackgroundActionsTest, FadeBackgroundRatePassesThroughTheMiddleAndEndsOnTheExactRate)
{
    show("dusk");
    EXPECT_FLOAT_EQ(player().rate, 10.0f);
    // From 10 to 20 in two seconds passes 15 after the first. A record exists while the fade runs
    // and has to be gone once it ends.
    EXPECT_FALSE(runInRoom(R"(<fade_background_rate rate="=20" duration="2"/><test_mark tag="faded"/>)"));
    EXPECT_EQ(actions::backgroundFadeRecordCount(), 1u);
    advance(1000);
    ActionScene::tick();
    EXPECT_NEAR(player().rate, 15.0f, 0.01f);
    EXPECT_TRUE(marks().empty());
    advance(1000);
    ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"faded"});
    // Compared exactly, since the last step sets the target itself and not a sum of steps. At 20
    // frames a second a frame lasts 1000 / 20 = 50 milliseconds.
    EXPECT_EQ(player().rate, 20.0f);
    EXPECT_EQ(player().frameTime, 50u);
    EXPECT_EQ(actions::backgroundFadeRecordCount(), 0u);

    // No duration: the next step sets the rate, even in the same millisecond.
    EXPECT_FALSE(runInRoom(R"(<fade_background_rate rate="*0.5"/><test_mark tag="at once"/>)"));
    ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"at once"});
    // The factor applies to the background's own rate of 10 and not to the 20 just reached, hence
    // 5.
    EXPECT_EQ(player().rate, 5.0f);
    EXPECT_EQ(actions::backgroundFadeRecordCount(), 0u);
}

TEST_F(BackgroundActionsTest, SetBackgroundRateAppliesItsModifierToTheBackgroundsOwnRate)
{
    show("dusk");
    struct Case {
        const char* rate;
        std::uint32_t frameTime;
        const char* kept;
    };
    // Each rate starts from the background's own 10 and not from the case before it: *2 gives 20
    // and 50 milliseconds a frame, +15 gives 25 and 40. A rate of 0 or below, such as 10 - 20,
    // gives a frame time of 0 instead of a division by zero or a negative time.
    const Case cases[] = {
        {"=5", 200u, "="}, {"*2", 50u, "*"}, {"+15", 40u, "+"}, {"", 100u, " "}, {"=0", 0u, "="}, {"-20", 0u, "-"},
    };
    for (const Case& c : cases) {
        runInRoom(std::string(R"(<set_background_rate rate=")") + c.rate + R"("/>)");
        EXPECT_EQ(player().frameTime, c.frameTime) << c.rate;
        EXPECT_STREQ(player().rateModifier.operatorText(), c.kept) << c.rate;
    }
}

TEST_F(BackgroundActionsTest, SetBackgroundFrameWaitsUntilTheFrameSourceHasLoaded)
{
    show("dusk");
    // Without a frame attribute the last frame of the source is taken, which is frame 3 of "dawn".
    EXPECT_FALSE(runInRoom(R"(<set_background_frame name="dawn"/><test_mark tag="last"/>)"));
    for (int tick = 0; tick < 20 && marks().empty(); ++tick)
        ActionScene::tick();
    EXPECT_EQ(takeMarks(), Marks{"last"});
    EXPECT_TRUE(background->frameSource);
    EXPECT_EQ(background->frameSourceName, "dawn");
    EXPECT_TRUE(background->frameSourceHalf) << "its last frame, 3, is the lower half of its file";

    // Frame 2 shares its file with frame 3 but is the upper half, so the half flag has to be
    // cleared again.
    runInRoom(R"(<set_background_frame name="dawn" frame="2"/>)");
    for (int tick = 0; tick < 20 && background->isLoadingFrames(); ++tick)
        ActionScene::tick();
    EXPECT_EQ(background->frameSourceIndex, 2u);
    EXPECT_FALSE(background->frameSourceHalf);

    EXPECT_TRUE(runInRoom(R"(<set_background_frame/>)"));
    EXPECT_FALSE(background->frameSource) << "an empty name shows none";
}

TEST_F(BackgroundActionsTest, LockStepBindsTheResolvedSetOrNone)
{
    show("dusk");
    SpriteSet* followers = room->addSpriteSet("followers");
    runInRoom(R"(<lock_step sprite_set="followers"/>)");
    EXPECT_EQ(background->lockStepSet, followers);
    // A set that does not resolve unbinds the one bound before instead of leaving it in place.
    runInRoom(R"(<lock_step sprite_set="nobody"/>)");
    EXPECT_EQ(background->lockStepSet, nullptr);
    runInRoom(R"(<lock_step sprite_set="room:followers"/>)");
    EXPECT_EQ(background->lockStepSet, followers);
    runInRoom(R"(<lock_step/>)");
    EXPECT_EQ(background->lockStepSet, nullptr);
}

TEST_F(BackgroundActionsTest, ALayerThatIsNotThereOrHasNoBackgroundEndsEveryActionAtOnce)
{
    show("dusk");
    // Gives the player a page and a mode that the actions below would change if one of them
    // reached this background.
    background->setPage(3);
    room->addSpriteSet("followers");
    Layer* bare = pushLayer("bare");
    // The sprite set is named with its layer so that it resolves: a lock-step set that stays empty
    // is then due to the missing background alone.
    const char* actions = R"(<set_background name="dawn"/><set_background_mode mode="loop"/>
<set_background_page page="=1"/><play_background_to_page page="=1"/><set_background_rate rate="=1"/>
<fade_background_rate rate="=1" duration="1"/><wait_background_mode mode="loop"/>
<set_background_frame name="dawn"/><lock_step sprite_set="room:followers"/>)";
    for (const char* layer : {"nowhere", "bare"}) {
        std::string list = actions;
        const std::string attribute = std::string(" layer=\"") + layer + "\"";
        // Puts the layer attribute in front of each closing "/>". The search goes on behind the
        // inserted text and the two characters it was placed before; otherwise it would find the
        // same end again and never finish.
        for (std::size_t at = list.find("/>"); at != std::string::npos;
             at = list.find("/>", at + attribute.size() + 2))
            list.insert(at, attribute);
        EXPECT_TRUE(runInRoom(list)) << layer;
    }
    // The same actions without a layer attribute take the layer of the run, which has no
    // background either.
    EXPECT_TRUE(run("<list>" + std::string(actions) + "</list>", Context{bare}));
    EXPECT_EQ(background->backgroundName, "dusk");
    EXPECT_EQ(player().current, 3u);
    EXPECT_EQ(player().mode, kPlayModePage);
    EXPECT_EQ(player().frameTime, 100u);
    EXPECT_EQ(background->lockStepSet, nullptr);
    EXPECT_TRUE(background->frameSourceName.empty());
    EXPECT_EQ(actions::backgroundFadeRecordCount(), 0u);
}

TEST_F(BackgroundActionsTest, TheWaitingActionsReferToTheLayerTheyWaitOn)
{
    show("dusk");
    Layer* other = pushLayer("other");
    const char* waits[] = {
        R"(<set_background layer="room" name="dawn" mode="loop"/>)",
        R"(<set_background_frame layer="room" name="dawn"/>)",
        R"(<wait_background_mode layer="room" mode="page"/>)",
        R"(<fade_background_rate layer="room" rate="=1" duration="1"/>)",
    };
    for (const char* wait : waits) {
        SharedPtr<ActionList> list = listOf(std::string("<list>") + wait + "</list>");
        // Taken out of its list and run directly, because the test needs the state pointer that an
        // action keeps while it waits.
        Action* action = list->actions.front();
        // The run is about "other" while the action names "room". The action must report the layer
        // it waits on, so that removing that layer can find the run, and not the layer it was
        // started from.
        Context context{other};
        void* state = nullptr;
        ASSERT_EQ(action->run(&context, &state), kActionSuspend) << wait;
        EXPECT_TRUE(action->refersTo(&context, &state, room)) << wait;
        EXPECT_FALSE(action->refersTo(&context, &state, other)) << wait;
        // Cancelling has to release the state and clear the pointer. For the fade it also drops
        // the record, which the count after the loop checks.
        action->cancel(&context, &state);
        EXPECT_EQ(state, nullptr) << wait;
    }
    EXPECT_EQ(actions::backgroundFadeRecordCount(), 0u);
}

} // namespace
} // namespace kesto
