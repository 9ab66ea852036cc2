// The latent action base: when a latent action may start and step on its
// sprite's lock-step queue, whether its list waits, force, block and always,
// the child lists, cancelling with the step barrier, and the ends of a run
// whose sprite or container goes away.

#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/layer_events.h"
#include "script/action_list.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "script/scene_events.h"
#include "script/step_barrier.h"
#include "script/watched.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_container.h"
#include "tests/support/test_latent_action.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using Log = std::vector<std::string>;

// The room holds two sprites, and hero is the context's sprite, so an action without a sprite
// attribute works on it. Each sprite has its own queue: issued is the last ticket given out and
// serving the ticket whose turn it is, the first being 1. Runs and barrier records live outside
// the fixture, so each test has to leave none behind.
class LatentActionTest : public ::testing::Test {
protected:
    LatentActionTest()
    {
        test::registerTestActions();
        test::registerTestLatentAction();
        connectWatchedHooks();
        connectActionRunHooks();
        hero = addSprite("hero");
        other = addSprite("other");
        markLog().clear();
    }
    ~LatentActionTest() override
    {
        // The runs refer to the room and its sprites, so they are stopped here, before the members
        // are destroyed, and while the hooks are still connected.
        stopAllActionRuns();
        disconnectStartupHooks();
    }

    test::TestSprite* addSprite(const char* spriteName)
    {
        auto* sprite = new test::TestSprite(spriteName);
        room.addSprite(sprite, nullptr);
        return sprite;
    }

    // Starts the list about the hero; true when it completed at once.
    bool start(const std::string& children, void* owner = nullptr)
    {
        // The owner only marks the run so that cancelOwnerRuns can find it later; the tests pass
        // the address of a local variable.
        return runActionList(Context{&room, hero}, owner, nullptr, test::listFromText(children), nullptr);
    }

    static void tick() { updateActionRuns(); }

    // Ticks until no run is left; false when runs are still there after `limit`.
    static bool settle(int limit = 20)
    {
        // The check comes before each tick, so with a limit of 20 the runs must be gone after at
        // most 19 ticks.
        for (int i = 0; i < limit; ++i) {
            if (newRuns().empty() && activeRuns().empty())
                return true;
            tick();
        }
        return false;
    }

    static void expectNothingHeld()
    {
        // The records are counted after the runs have ended, since a run still under way may
        // rightly hold some. The ticks made here can add marks, so a test takes the marks it cares
        // about first.
        EXPECT_TRUE(settle());
        EXPECT_EQ(actionRunRecordCount(), 0u);
        EXPECT_EQ(test::TestLatentAction::statesHeld(), 0u);
        EXPECT_EQ(stepBarrierRecordCount(), 0u);
    }

    test::TestContainer room{baseElementRegistry(), "room", false};
    test::TestSprite* hero = nullptr;
    test::TestSprite* other = nullptr;
};

TEST_F(LatentActionTest, WithoutWaitTwoMovesRunAtTheSameTimeAndTheListGoesOn)
{
    // The two actions use different sprites and so different queues; neither has to wait for the
    // other's ticket. The list does not wait for them either and completes at once.
    EXPECT_TRUE(start("<test_latent tag=\"a\" steps=\"2\"/>"
                      "<test_latent tag=\"b\" steps=\"2\" sprite=\"other\"/>"
                      "<test_mark tag=\"after\"/>"));
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "b start", "after"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a step", "b step"}));
    tick();
    // The last step and the finish fall in the same tick, and the first run is done with both
    // before the second run steps.
    EXPECT_EQ(test::takeMarks(), (Log{"a step", "a finish", "b step", "b finish"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, WithWaitTheListWaitsUntilTheActionAndItsCompleteListEnd)
{
    // The first tick makes the only step and enters the complete list, where test_wait holds it
    // for one run. The second tick goes on from there, ends the action and then continues the
    // outer list, all in one go.
    EXPECT_FALSE(start("<test_latent tag=\"a\" steps=\"1\" wait=\"1\">"
                       "<complete><test_wait runs=\"1\"/><test_mark tag=\"complete\"/></complete>"
                       "</test_latent>"
                       "<test_mark tag=\"after\"/>"));
    EXPECT_EQ(test::takeMarks(), (Log{"a start"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a step"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"complete", "a finish", "after"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, ZeroStepsWithWaitCompleteInTheSameRun)
{
    // Without a steps attribute there is nothing to wait for, so even wait="1" does not hold the
    // list until a tick.
    EXPECT_TRUE(start("<test_latent tag=\"a\" wait=\"1\"/><test_mark tag=\"after\"/>"));
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a finish", "after"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, ActionsOnOneSpriteTakeTurnsUnlessTheFirstDoesNotBlock)
{
    // Leaving block out means the same as block="1": b gets its turn when a finishes. With
    // block="0" a passes the turn on as soon as it has started, so b starts and finishes while a
    // still has its step to make.
    struct Case {
        const char* block;
        Log atOnce;
        Log firstTick;
    } cases[] = {
        {"", {"a start"}, {"a step", "a finish", "b start", "b finish"}},
        {" block=\"1\"", {"a start"}, {"a step", "a finish", "b start", "b finish"}},
        {" block=\"0\"", {"a start", "b start", "b finish"}, {"a step", "a finish"}},
    };
    for (const Case& c : cases) {
        start(std::string("<test_latent tag=\"a\" steps=\"1\"") + c.block + "/><test_latent tag=\"b\"/>");
        EXPECT_EQ(test::takeMarks(), c.atOnce) << c.block;
        tick();
        EXPECT_EQ(test::takeMarks(), c.firstTick) << c.block;
        // The next case uses the same sprite, so the runs of this one must be over before it
        // starts.
        expectNothingHeld();
    }
}

TEST_F(LatentActionTest, TicketsAreServedInTheOrderTheRunsReachedTheActions)
{
    start("<test_latent tag=\"a\" steps=\"1\"/>");
    start("<test_latent tag=\"b\" steps=\"1\"/>");
    start("<test_latent tag=\"c\"/>");
    // A ticket is taken when the run reaches the action, not when the action starts: b and c hold
    // 2 and 3 while a is still at work.
    EXPECT_EQ(hero->issued, 3u);
    EXPECT_EQ(test::takeMarks(), (Log{"a start"}));
    tick();
    // The finish of a passes the turn to b within the same tick, but b makes its first step only
    // in the next one.
    EXPECT_EQ(test::takeMarks(), (Log{"a step", "a finish", "b start"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"b step", "b finish", "c start", "c finish"}));
    // One past the last ticket, 3, means that nobody is waiting and the next action can start at
    // once.
    EXPECT_EQ(hero->serving, 4u);
    expectNothingHeld();
}

TEST_F(LatentActionTest, ForceSkipsEarlierUnfinishedActionsWhichRunTheirSkipListsUnlessTheyAreAlways)
{
    // Tickets 1, 2 and 3 go to a, b and c, and the forced f gets 4. After the first tick a has
    // started and the other two are waiting.
    start("<test_latent tag=\"a\" steps=\"5\">"
          "<not_started><test_mark tag=\"a not started\"/></not_started>"
          "<interrupted><test_mark tag=\"a interrupted\"/></interrupted></test_latent>"
          "<test_latent tag=\"b\" steps=\"1\">"
          "<not_started><test_mark tag=\"b not started\"/></not_started>"
          "<interrupted><test_mark tag=\"b interrupted\"/></interrupted></test_latent>"
          "<test_latent tag=\"c\" steps=\"1\" always=\"1\"/>");
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a step"}));

    start("<test_latent tag=\"f\" steps=\"3\" force=\"1\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"f start"}));
    // Both values jump to f's own ticket, so f starts without waiting for the three before it.
    EXPECT_EQ(hero->serving, 4u);
    EXPECT_EQ(hero->skipTo, 4u);
    tick();
    // The started one runs its interrupted list, the waiting one its
    // not-started list; neither steps again. The one with always goes on.
    EXPECT_EQ(test::takeMarks(), (Log{"a interrupted", "a finish", "b not started", "b finish", "c start", "f step"}));
    tick();
    // The ticket of c is below skipTo, yet it starts and makes its step beside f because of
    // always. The third step of f is left for the closing ticks.
    EXPECT_EQ(test::takeMarks(), (Log{"c step", "c finish", "f step"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, ASkippedActionWithoutItsSkipListEndsAtItsNextRun)
{
    start("<test_latent tag=\"a\" steps=\"5\"/>");
    start("<test_latent tag=\"f\" force=\"1\"/>");
    // The force does not end a on the spot; its run notices the skip at the next tick and finishes
    // without another step.
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "f start", "f finish"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a finish"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, CancellingAWaitingActionStillLetsTheQueueMoveOn)
{
    int owner = 0;
    start("<test_latent tag=\"a\" steps=\"2\"/>");
    // Only b has an owner, so cancelling by owner takes it out of the middle of the queue: a holds
    // ticket 1, b 2 and c 3.
    start("<test_latent tag=\"b\" steps=\"1\" wait=\"1\"/>", &owner);
    start("<test_latent tag=\"c\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"a start"}));

    cancelOwnerRuns(&owner, false);
    EXPECT_EQ(test::takeMarks(), (Log{"b finish"}));
    // Ticket 2 cannot be passed while 1 is being served. The barrier keeps it and passes it when
    // its turn comes; without that, serving would stop at 2 and c would never start.
    EXPECT_EQ(stepBarrierRecordCount(), 1u);
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a step"}));
    tick();
    // a completes; the barrier, queued after c, passes b's ticket ...
    EXPECT_EQ(test::takeMarks(), (Log{"a step", "a finish"}));
    EXPECT_EQ(hero->serving, 3u);
    // ... and c gets its turn at the next runs step.
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"c start", "c finish"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, CancellingTheActionWhoseTurnItIsPassesTheTurnAtOnce)
{
    int owner = 0;
    start("<test_latent tag=\"a\" steps=\"5\" wait=\"1\"/>", &owner);
    start("<test_latent tag=\"b\"/>");
    cancelOwnerRuns(&owner, false);
    // The ticket of a is the one being served, so it can be passed on directly and needs no
    // barrier. The waiting b sees this at the next tick.
    EXPECT_EQ(stepBarrierRecordCount(), 0u);
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a finish", "b start", "b finish"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, StartingListRunsBeforeTheStartAndPlainChildrenFormTheCompleteList)
{
    // The wait in the starting list delays the start itself by one tick. The second action has no
    // complete element, so its plain child runs as that list, before the finish.
    start("<test_latent tag=\"a\" wait=\"1\">"
          "<starting><test_mark tag=\"starting\"/><test_wait runs=\"1\"/></starting></test_latent>"
          "<test_latent tag=\"b\" wait=\"1\"><test_mark tag=\"b done\"/></test_latent>");
    EXPECT_EQ(test::takeMarks(), (Log{"starting"}));
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a finish", "b start", "b done", "b finish"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, AJumpOutOfAChildListEndsTheActionAndJumpsInTheList)
{
    // The child list has no label "out", so the jump leaves it. The action is ended first, then
    // the outer list goes on from its own label and passes over "skipped", all in the first run.
    EXPECT_TRUE(start("<test_latent tag=\"a\" wait=\"1\"><test_jump label=\"out\"/></test_latent>"
                      "<test_mark tag=\"skipped\"/><label name=\"out\"/><test_mark tag=\"out\"/>"));
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a finish", "out"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, ADetachedActionWhoseCompleteListJumpsNowhereEnds)
{
    // Without wait the outer list has already completed, so the jump has nowhere to land. The
    // action must still finish, or its ticket would never be passed.
    start("<test_latent tag=\"a\" steps=\"1\"><test_jump label=\"nowhere\"/></test_latent>");
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a step", "a finish"}));
    tick();
    // A further tick logs nothing: the finish is reported once.
    EXPECT_EQ(test::takeMarks(), Log{});
    expectNothingHeld();
}

TEST_F(LatentActionTest, AMissingTargetDoesNothingAndRunsNoList)
{
    EXPECT_TRUE(start("<test_latent tag=\"a\" sprite=\"nobody\" wait=\"1\">"
                      "<starting><test_mark tag=\"starting\"/></starting>"
                      "<complete><test_mark tag=\"complete\"/></complete></test_latent>"
                      "<test_mark tag=\"after\"/>"));
    EXPECT_EQ(test::takeMarks(), (Log{"after"}));
    // The action does not fall back on hero when its named sprite is missing, and wait="1" does
    // not hold the list.
    EXPECT_EQ(hero->issued, 0u);
    expectNothingHeld();
}

TEST_F(LatentActionTest, ASpriteDestroyedOnItsOwnEndsItsActionsQuietly)
{
    start("<test_latent tag=\"a\" steps=\"5\"><complete><test_mark tag=\"complete\"/></complete></test_latent>");
    start("<test_latent tag=\"b\" wait=\"1\"/><test_mark tag=\"after\"/>");
    // The sprite leaves the room before it is deleted, while one action is running on it and
    // another is waiting for its turn. Clearing the pointer keeps the fixture from using it
    // afterwards.
    room.removeSprite(hero);
    delete hero;
    hero = nullptr;
    tick();
    // Both actions finish without running a child list, and the list that waited for b is released
    // and goes on.
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a finish", "b finish", "after"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, DestroyingTheContainerOfTheSpriteCancelsItsActions)
{
    start("<test_latent tag=\"a\" steps=\"5\" sprite=\"other\"/>");
    tick();
    EXPECT_EQ(test::takeMarks(), (Log{"a start", "a step"}));
    // The event alone does the work: the room still exists, and the finish comes without a tick.
    fireEvent<EventDestroyingLayerArgListType>(&room);
    EXPECT_EQ(test::takeMarks(), (Log{"a finish"}));
    expectNothingHeld();
}

TEST_F(LatentActionTest, ALayerTransitionPassesTheTicketsOfTheActionsItStops)
{
    start("<test_latent tag=\"a\" steps=\"5\"/>");
    // This tick makes a an older run than b and c, which decides the order of the finishes below.
    tick();
    start("<test_latent tag=\"b\" steps=\"5\"/>");
    start("<test_latent tag=\"c\" steps=\"5\"/>");
    test::takeMarks();
    // The stop cancels the runs started since the last runs step first:
    // those waiting for their turn go before the one whose turn it is.
    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_EQ(test::takeMarks(), (Log{"b finish", "c finish", "a finish"}));
    // All three tickets have been passed although they were cancelled out of turn, so serving is
    // 4. Had it stopped earlier, the new action d would wait for a ticket that nobody passes.
    EXPECT_EQ(hero->serving, hero->issued + 1);
    EXPECT_EQ(stepBarrierRecordCount(), 0u);

    start("<test_latent tag=\"d\"/>");
    EXPECT_EQ(test::takeMarks(), (Log{"d start", "d finish"}));
    expectNothingHeld();
}

} // namespace
} // namespace kesto
