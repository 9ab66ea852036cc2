// The delayed and waiting actions: lists started at the next tick, a list run
// as one step of a sprite's lock-step queue, and waits for a sprite's queue
// or a flipbook's mode.

#include "core/deferred_call_queue.h"
#include "core/startup_hooks.h"
#include "scene/input/pointer.h"
#include "scene/script/delayed_actions.h"
#include "scene/script/run_sprite_action_list.h"
#include "scene/script/waiting_actions.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_list.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "script/step_barrier.h"
#include "script/watched.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_latent_action.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Log = std::vector<std::string>;

// Tests share this scene: resources is a cache, hall and room are layers with room pushed last,
// and key and door both live in room. Nothing moves by itself after run(); a test calls tick() for
// each step it wants to see, and reads the results from the mark log or from seen.
class DelayedActionsTest : public test::SceneTest {
protected:
    DelayedActionsTest()
    {
        // The lists in these tests are built from element names, so the actions behind those names
        // are registered before the first list is parsed.
        registerSpriteKinds();
        test::registerTestActions();
        test::registerTestLatentAction();
        registerDelayedActions();
        // The destructor disconnects these hooks again, so each test starts from its own
        // connections.
        connectWatchedHooks();
        connectActionRunHooks();
        connectDelayedActionHooks();
        // The mark log is reached through a free function and outlives the fixture, so marks left
        // by an earlier test would otherwise show up in this one.
        markLog().clear();
        resources = cache("resources");
        hall = push("hall");
        room = push("room");
        key = addSprite(room, "key");
        door = addSprite(room, "door");
    }
    ~DelayedActionsTest() override
    {
        // Runs are stopped while the hooks are still connected and the members still exist: a
        // probe list's action holds this fixture's address and writes to seen.
        stopAllActionRuns();
        disconnectStartupHooks();
    }

    // A list of the container that records the context of each of its runs.
    void addProbe(SpriteContainer* container, const std::string& listName)
    {
        // The context is copied into seen, so it can be compared after the run has ended. The
        // action reports itself done at once, so a probe list does not wait.
        container->actionLists[listName] = makeSingleActionList(new test::FunctionAction([this](Context* context, void**) {
            seen.push_back(*context);
            return kActionDone;
        }));
    }

    // Runs the list about the room and the key, with a pointer.
    void run(const std::string& children, void* owner = nullptr)
    {
        // The pointer is passed in so that a test can tell whether an action hands the caller's
        // context on: a delayed list sees null there, a sprite's list sees this pointer. The owner
        // serves as an identity for cancelOwnerRuns, so the address of a local int is enough.
        runActionList(Context{room, key, pointer}, owner, nullptr, test::listFromText(children), nullptr);
    }

    // The posted events, then the runs step: a tick's part for these actions.
    static void tick()
    {
        // The queue goes first, so a list posted before the tick starts within it, ahead of the
        // update of the waiting runs.
        DeferredCallQueue::instance().run();
        updateActionRuns();
    }

    // Lets the remaining runs finish, then checks that no run, wait, sprite list state, latent
    // state or step barrier is still recorded. A record left behind here means that some way of
    // ending an action does not release it.
    static void expectNothingHeld()
    {
        // A run may need further ticks before it leaves the lists. The limit of ten keeps a run
        // that does not end from hanging the test; the counts below then report it.
        for (int i = 0; i < 10 && !(newRuns().empty() && activeRuns().empty()); ++i)
            tick();
        EXPECT_EQ(actionRunRecordCount(), 0u);
        EXPECT_EQ(actions::waitRecordCount(), 0u);
        EXPECT_EQ(actions::RunSpriteActionList::stateCount(), 0u);
        EXPECT_EQ(test::TestLatentAction::statesHeld(), 0u);
        EXPECT_EQ(stepBarrierRecordCount(), 0u);
    }

    SpriteContainer* resources = nullptr;
    SpriteContainer* hall = nullptr;
    SpriteContainer* room = nullptr;
    test::TestSprite* key = nullptr;
    test::TestSprite* door = nullptr;
    Pointer mouse;
    Pointer* pointer = &mouse;
    // One entry for each run of a probe list, in the order of the runs; a test with several cases
    // clears it between them.
    std::vector<Context> seen;
};

TEST_F(DelayedActionsTest, TwoQueuedListsBothStartNextTickInPostingOrder)
{
    resources->actionLists["one"] = test::listFromText("<test_mark tag=\"one\"/>");
    resources->actionLists["two"] = test::listFromText("<test_mark tag=\"two\"/>");
    room->actionLists["three"] = test::listFromText("<test_mark tag=\"three\"/>");
    // With this name "t(sprite)" gives "two". The sprite is renamed before the tick, when the same
    // text would give "tkey", so finding the list "two" proves that the name was evaluated at
    // posting.
    key->setName("wo");
    run("<queue_delayed_actions action_list=\"one\"/><queue_delayed_actions action_list=\"t(sprite)\"/>"
        "<queue_delayed_actions action_list=\"three\"/><test_mark tag=\"posted\"/>");
    key->setName("key");
    // The posting list has already gone on to its own mark while the lists it queued have not
    // begun.
    EXPECT_EQ(test::takeMarks(), (Log{"posted"}));
    tick();
    // The names were evaluated when posted; without a context a bare name is
    // found only among the resident containers.
    EXPECT_EQ(test::takeMarks(), (Log{"one", "two"}));
    // A second tick shows that a posted list runs once and that the name not found, "three", is
    // not tried again later.
    tick();
    EXPECT_EQ(test::takeMarks(), Log{});
    expectNothingHeld();
}

TEST_F(DelayedActionsTest, AQueuedNameFindsListsAnywhereOrInOneLayerByItsForm)
{
    // Each list exists in just one layer. ":three" has no layer before the colon and is still
    // found in room, while "room:four" finds nothing, because four is in hall and a named layer is
    // the only one searched.
    room->actionLists["three"] = test::listFromText("<test_mark tag=\"three\"/>");
    hall->actionLists["four"] = test::listFromText("<test_mark tag=\"four\"/>");
    room->actionLists[""] = test::listFromText("<test_mark tag=\"unnamed\"/>");
    run("<queue_delayed_actions action_list=\":three\"/><queue_delayed_actions action_list=\"hall:four\"/>"
        "<queue_delayed_actions action_list=\"room:four\"/><queue_delayed_actions/>"
        "<run_delayed_actions action_list=\"\"/><run_sprite_action_list queue_sprite=\"key\"/>");
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"three", "four"}));
    // An element without a list name takes no turn in the sprite's queue, so later steps for key
    // have nothing to wait for.
    EXPECT_EQ(key->issued, 0u);
    expectNothingHeld();
}

TEST_F(DelayedActionsTest, DelayedListsRunAboutTheLayerTheSpriteOrNothingButNeverThePostingContext)
{
    // Bare names queued without a context are not found in room, so finding this list shows that
    // run_delayed_actions looks it up when posting, in the poster's context. The context of the
    // later run is built from the attributes alone.
    addProbe(room, "probe");
    // A sprite brings its own container along, so "door" gives room and door. A sprite or layer
    // that cannot be found does not stop the list: "hall:door" names no sprite, as door is in
    // room, and the list runs about nothing.
    struct Case {
        const char* attributes;
        Context expected;
    } cases[] = {
        {"sprite=\"hall:door\"", {nullptr, nullptr, nullptr}},
        {"sprite=\"door\"", {room, door, nullptr}},
        {"layer=\"hall\"", {hall, nullptr, nullptr}},
        {"layer=\"cellar\"", {nullptr, nullptr, nullptr}},
        {"", {nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        seen.clear();
        run(std::string("<run_delayed_actions action_list=\"probe\" ") + c.attributes + "/>");
        // Still empty after run() returns: the list waits for the tick even though its name was
        // already resolved.
        EXPECT_TRUE(seen.empty()) << c.attributes;
        tick();
        ASSERT_EQ(seen.size(), 1u) << c.attributes;
        EXPECT_EQ(seen[0].container, c.expected.container) << c.attributes;
        EXPECT_EQ(seen[0].sprite, c.expected.sprite) << c.attributes;
        EXPECT_EQ(seen[0].pointer, nullptr) << c.attributes;
    }
    // The other name builds the same action; a list that does not resolve
    // posts nothing.
    seen.clear();
    run("<delayed_actions action_list=\"probe\" sprite=\"key\"/><run_delayed_actions action_list=\"none\"/>");
    tick();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sprite, key);
}

TEST_F(DelayedActionsTest, ADelayedRunWhoseSpriteIsDestroyedBeforeItStartsIsDropped)
{
    addProbe(room, "probe");
    run("<run_delayed_actions action_list=\"probe\" sprite=\"door\"/>");
    // The sprite is taken out of its container before it is deleted, so room keeps no address of
    // it. Unlike a sprite that was not found at posting, one lost afterwards drops the whole run
    // instead of letting it run about nothing.
    room->removeSprite(door);
    delete door;
    door = nullptr;
    tick();
    EXPECT_TRUE(seen.empty());
}

TEST_F(DelayedActionsTest, WaitForSpriteWaitsUntilTheSpritesQueueHasDrained)
{
    // Nothing is queued for door yet, so the wait passes without a tick.
    run("<wait_for_sprite sprite=\"door\"/><test_mark tag=\"idle door\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"idle door"}));

    // Both latent actions join door's queue without holding this list, which stops at the wait.
    // The first tick runs one of a's two steps; the second runs the other, finishes a, lets b
    // start and finish, and releases the wait, all within that tick.
    run("<test_latent tag=\"a\" sprite=\"door\" steps=\"2\"/><test_latent tag=\"b\" sprite=\"door\"/>"
        "<wait_for_sprite sprite=\"door\"/><test_mark tag=\"drained\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"a start"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a step"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a step", "a finish", "b start", "b finish", "drained"}));
    expectNothingHeld();
}

TEST_F(DelayedActionsTest, AWaitEndsWhenItsSpriteIsDestroyed)
{
    auto* book = new FlipbookSprite(Clock::get(""));
    book->setName("book");
    room->addSprite(book, nullptr);
    // Nine steps keep door's queue busy far beyond the ticks of this test, so the wait can end
    // only because the sprite goes.
    run("<test_latent tag=\"a\" sprite=\"door\" steps=\"9\"/>"
        "<wait_for_sprite sprite=\"door\"/><test_mark tag=\"door gone\"/>");
    run("<wait_flipbook_mode flipbook=\"book\" mode=\"page\"/><test_mark tag=\"book gone\"/>");
    tick();
    // The marks of a's start and first step are of no interest here and are dropped.
    test::takeMarks();
    room->removeSprite(door);
    delete door;
    room->removeSprite(book);
    delete book;
    tick();
    // The unfinished action of the destroyed sprite is finished too, and both lists go on after
    // their waits instead of being cancelled.
    EXPECT_EQ(test::takeMarks(), (Log{"a finish", "door gone", "book gone"}));
    expectNothingHeld();
}

// Adds a flipbook sprite of six pages to room. Pages count from zero, and the page at index 2 has
// a name, so a test can wait for a page by number or by name.
class WaitFlipbookModeTest : public DelayedActionsTest {
protected:
    WaitFlipbookModeTest()
    {
        SharedPtr<Flipbook> pages = test::flipbookOfPages(6);
        pages->pages[2].name = "door";
        book = new FlipbookSprite(Clock::get(""));
        book->setName("book");
        book->setFlipbook(pages, 0, 0);
        room->addSprite(book, nullptr);
    }

    FlipbookSprite* book = nullptr;
};

TEST_F(WaitFlipbookModeTest, WaitsForAModeOfTheListAndInPageModeForThePage)
{
    // Loop is in none of the four mode lists below, so every wait holds through the first tick.
    book->setMode(false, easeLinear, kPlayModeLoop);
    run("<wait_flipbook_mode flipbook=\"book\" mode=\"play|page\" page=\"3\"/><test_mark tag=\"page 3\"/>");
    run("<wait_flipbook_mode flipbook=\"book\" mode=\"page\" name=\"door\"/><test_mark tag=\"door\"/>");
    run("<wait_flipbook_mode flipbook=\"book\" mode=\"page\"/><test_mark tag=\"any page\"/>");
    run("<wait_flipbook_mode flipbook=\"book\" mode=\"loop_pingpong|first\"/><test_mark tag=\"first\"/>");
    tick();
    EXPECT_EQ(test::takeMarks(), Log{});

    // Showing a page also puts the book into page mode. The waits for the page named "door" and
    // for page mode alone end; the one for page 3 has its mode but not its page and stays until
    // showPage(3).
    book->showPage(2);
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"door", "any page"}));
    book->showPage(3);
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"page 3"}));
    book->setMode(false, easeLinear, kPlayModeFirst);
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"first"}));
    expectNothingHeld();
}

TEST_F(WaitFlipbookModeTest, ModeNamesThatNameNoModeWaitUntilTheRunIsStopped)
{
    int owner = 0;
    // The book is in page mode from the start, so a bad mode name that was taken as "any mode"
    // would end the first wait.
    book->showPage(0);
    run("<wait_flipbook_mode flipbook=\"book\" mode=\"paused|\"/><test_mark tag=\"never\"/>", &owner);
    // Where there is no flipbook to watch, because the name finds nothing or finds another kind of
    // sprite, the list goes on past the wait.
    run("<wait_flipbook_mode flipbook=\"nothing\" mode=\"page\"/><test_mark tag=\"no flipbook\"/>");
    run("<wait_flipbook_mode flipbook=\"key\" mode=\"page\"/><test_mark tag=\"not a flipbook\"/>");
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(test::takeMarks(), (Log{"no flipbook", "not a flipbook"}));
    // The one record left belongs to the wait with the unusable mode names. It has no end of its
    // own, so cancelling by owner is what releases it.
    EXPECT_EQ(actions::waitRecordCount(), 1u);
    cancelOwnerRuns(&owner, false);
    expectNothingHeld();
}

TEST_F(DelayedActionsTest, ASpriteListThatEndsAtOnceCompletesInTheSameTick)
{
    room->actionLists["quick"] = test::listFromText("<test_mark tag=\"quick\"/>");
    run("<run_sprite_action_list queue_sprite=\"door\" action_list=\"quick\" wait=\"1\"/><test_mark tag=\"after\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"quick", "after"}));
    // Serving stands one past the last number issued when nobody holds or awaits a turn, so this
    // step has given its turn back.
    EXPECT_EQ(door->serving, door->issued + 1);
    expectNothingHeld();
}

TEST_F(DelayedActionsTest, ASpriteListStartsOnItsTurnAboutItsContextObjectAndTheStepEndsWithTheList)
{
    addProbe(room, "probe");
    room->actionLists["slow"] = test::listFromText("<test_mark tag=\"slow\"/><test_wait runs=\"1\"/><test_mark tag=\"slow end\"/>");
    // Four steps line up behind each other in door's queue. The context "hall:" names a container
    // and no sprite, which moves the probe run out of room, where the other lists run.
    run("<test_latent tag=\"a\" sprite=\"door\" steps=\"1\"/>"
        "<run_sprite_action_list queue_sprite=\"door\" action_list=\"probe\" context=\"hall:\"/>"
        "<run_sprite_action_list queue_sprite=\"door\" action_list=\"slow\"/>"
        "<test_latent tag=\"b\" sprite=\"door\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"a start"}));
    EXPECT_TRUE(seen.empty());
    tick();
    // a completes, the probe list runs about the context object's container
    // with the run's pointer, and the slow list starts.
    EXPECT_EQ(test::takeMarks(), (Log{"a step", "a finish", "slow"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].container, hall);
    EXPECT_EQ(seen[0].pointer, pointer);
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"slow end"}));
    // The slow list ended in the previous tick, and its step passes the turn on only now, so b
    // starts a tick later. The probe list ended at once, so its successor started in the same
    // tick.
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"b start", "b finish"}));
    expectNothingHeld();
}

TEST_F(DelayedActionsTest, StoppingASpriteListStepStopsItsList)
{
    int owner = 0;
    int cancels = 0;
    // The action would wait for five runs and counts its cancellations, so the test can tell a
    // list that was stopped from one that ran out.
    room->actionLists["slow"] = makeSingleActionList(new test::WaitingAction(5, &cancels));
    run("<run_sprite_action_list queue_sprite=\"door\" action_list=\"slow\" wait=\"1\"/>"
        "<test_latent tag=\"after\" sprite=\"door\"/>",
        &owner);
    // This step comes from a run without that owner. It queues behind the slow list and must
    // survive the cancellation.
    run("<test_latent tag=\"b\" sprite=\"door\"/>");
    tick();
    cancelOwnerRuns(&owner, false);
    // Cancelling the outer run reaches the list that its step had started. The turn is released as
    // well, which lets b start in the next tick, while the owner's own "after" leaves no mark.
    EXPECT_EQ(cancels, 1);
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"b start", "b finish"}));
    expectNothingHeld();
}

TEST_F(DelayedActionsTest, ASpriteListWithoutItsSpriteOrListDoesNothing)
{
    room->actionLists["quick"] = test::listFromText("<test_mark tag=\"quick\"/>");
    // A missing sprite and a missing list are treated alike: the step is passed over, its complete
    // list does not run, and no turn is issued for door.
    run("<run_sprite_action_list queue_sprite=\"nobody\" action_list=\"quick\"/>"
        "<run_sprite_action_list queue_sprite=\"door\" action_list=\"none\">"
        "<complete><test_mark tag=\"complete\"/></complete></run_sprite_action_list>"
        "<test_mark tag=\"after\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"after"}));
    EXPECT_EQ(door->issued, 0u);
    expectNothingHeld();
}

} // namespace
} // namespace kesto
