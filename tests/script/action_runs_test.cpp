/*
 * Drives action lists through their whole life: runActionList executes a list until it finishes or
 * waits, a waiting run is queued in newRuns, and updateActionRuns moves it to activeRuns and steps
 * it once per tick. The tests check the return value, the callback, the run limit, jumps, detached
 * actions and nested lists. They also end runs early, by owner, by a destroyed container or by a
 * layer transition, and then check that the run records and the waiting actions' state are
 * released.
 */
#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/layer_stack.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "script/jump_label.h"
#include "script/scene_events.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

using test::CountingAction;
using test::DetachingAction;
using test::FunctionAction;
using test::JumpAction;
using test::listOf;
using test::NestedListAction;
using test::WaitingAction;

// Appends its tag to the order when it runs.
Action* mark(std::vector<int>& order, int tag)
{
    // The action keeps a reference to the order, so the vector must outlive each run that can
    // still reach it.
    return new FunctionAction([&order, tag](Context*, void**) {
        order.push_back(tag);
        return kActionDone;
    });
}

// Notes the owner of each run that calls back. The callback captures this object, so the log has
// to live as long as a run may still call it.
struct CallbackLog {
    std::vector<void*> owners;
    ActionListCallback callback()
    {
        return [this](const SharedPtr<ActionList>&, Context, void* owner) { owners.push_back(owner); };
    }
};

class ActionRunsTest : public ::testing::Test {
protected:
    ActionRunsTest() { connectActionRunHooks(); }
    ~ActionRunsTest() override
    {
        // Runs are stopped while the hooks are still connected and the container members still
        // exist; the members are destroyed only after this body.
        stopAllActionRuns();
        disconnectStartupHooks();
    }

    // Everything a run took has been given back.
    static void expectNothingHeld()
    {
        EXPECT_TRUE(newRuns().empty());
        EXPECT_TRUE(activeRuns().empty());
        EXPECT_EQ(actionRunRecordCount(), 0u);
        EXPECT_EQ(WaitingAction::recordsHeld(), 0u);
    }

    test::TestContainer container{baseElementRegistry()};
    test::TestContainer otherContainer{baseElementRegistry()};
};

TEST_F(ActionRunsTest, ListThatNeverWaitsCompletesAtOnceWithoutItsCallback)
{
    int runs = 0;
    CallbackLog log;
    auto list = listOf({new CountingAction(&runs), new CountingAction(&runs)});

    // True tells the caller that the list is already finished. The callback is kept for runs that
    // had to wait, so a caller must handle this case from the return value.
    EXPECT_TRUE(runActionList({}, nullptr, nullptr, list, log.callback()));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.owners.empty());
    expectNothingHeld();
}

TEST_F(ActionRunsTest, WaitingRunIsSteppedEachTickAndCallsItsCallbackOnce)
{
    int after = 0;
    int owner = 0;
    CallbackLog log;
    // The wait of 2 suspends the first call and takes two updates: the first leaves the run
    // active, the second ends the wait, runs the counter and calls back.
    auto list = listOf({new WaitingAction(2), new CountingAction(&after)});

    EXPECT_FALSE(runActionList({&container}, &owner, nullptr, list, log.callback()));
    EXPECT_EQ(newRuns().size(), 1u);
    updateActionRuns();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(activeRuns().size(), 1u);
    updateActionRuns();
    EXPECT_EQ(after, 1);
    ASSERT_EQ(log.owners.size(), 1u);
    // The owner is only an address that identifies the caller, handed back unchanged.
    EXPECT_EQ(log.owners[0], &owner);
    updateActionRuns();
    EXPECT_EQ(log.owners.size(), 1u);
    expectNothingHeld();
}

TEST_F(ActionRunsTest, LimitCountsOnlyRunsTheStepHasTakenOver)
{
    int starts = 0;
    auto list = listOf({new CountingAction(&starts), new WaitingAction(5)}, {}, 1);

    EXPECT_FALSE(runActionList({}, nullptr, nullptr, list, nullptr));
    // Same tick: the first run is still in newRuns and not counted.
    EXPECT_FALSE(runActionList({}, nullptr, nullptr, list, nullptr));
    EXPECT_EQ(starts, 2);
    // Moves both waiting runs to activeRuns, where they count towards the limit of 1.
    updateActionRuns();
    // Later tick: refused, reported as completed, nothing runs.
    EXPECT_TRUE(runActionList({}, nullptr, nullptr, list, nullptr));
    EXPECT_EQ(starts, 2);
}

TEST_F(ActionRunsTest, ARunIsRefusedOnceTheWaitingRunsReachTheLimit)
{
    struct Case {
        std::uint32_t limit;
        int waiting;
        bool refused;
    };
    // A start is refused when the waiting runs have reached the limit: with limit 2, one waiting
    // run still lets another in, two do not.
    const Case cases[] = {{1, 0, false}, {1, 1, true}, {2, 1, false}, {2, 2, true}};
    for (const Case& c : cases) {
        int starts = 0;
        auto list = listOf({new CountingAction(&starts), new WaitingAction(5)}, {}, c.limit);
        for (int i = 0; i < c.waiting; ++i) {
            EXPECT_FALSE(runActionList({}, nullptr, nullptr, list, nullptr));
            // Updating after each start is what makes the run count. The wait of 5 is long enough
            // for the first run to survive the two updates of the last case.
            updateActionRuns();
        }
        // The runs set up above have counted too, so only the start under test is measured.
        starts = 0;
        EXPECT_EQ(runActionList({}, nullptr, nullptr, list, nullptr), c.refused)
            << "limit " << c.limit << ", " << c.waiting << " waiting";
        EXPECT_EQ(starts, c.refused ? 0 : 1) << "limit " << c.limit << ", " << c.waiting << " waiting";
        // Clears the case's waiting runs before the next one, so that nothing is held after the
        // loop.
        stopAllActionRuns();
    }
    expectNothingHeld();
}

TEST_F(ActionRunsTest, JumpsGoToTheirLabelsWithinTheSameCall)
{
    std::vector<int> order;
    int passes = 0;
    // Jumps back on the first pass and finishes on the second, so the loop ends.
    auto again = new FunctionAction([&passes](Context*, void** state) {
        if (++passes == 2)
            return kActionDone;
        setJumpLabel(state, "start");
        return kActionJump;
    });
    // The indexes are 0 mark 1, 1 jump, 2 mark 2, 3 mark 3, 4 again. "skip" leads to 3 past mark 2
    // and "start" to 0, which gives 1, 3 on each of the two passes.
    auto list = listOf({mark(order, 1), new JumpAction("skip"), mark(order, 2), mark(order, 3), again}, {{"skip", 3}, {"start", 0}});

    EXPECT_TRUE(runActionList({}, nullptr, nullptr, list, nullptr));
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(ActionRunsTest, UnresolvedJumpEndsTheRunAndAQueuedRunStillGetsItsCallback)
{
    int after = 0;
    CallbackLog log;
    // The wait comes first to get the run queued, since a run that ends within its first call gets
    // no callback.
    auto list = listOf({new WaitingAction(1), new JumpAction("nowhere"), new CountingAction(&after)});

    EXPECT_FALSE(runActionList({}, nullptr, nullptr, list, log.callback()));
    updateActionRuns();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(log.owners.size(), 1u);
    expectNothingHeld();
}

TEST_F(ActionRunsTest, DetachedActionOutlivesItsListAndEndsAtALayerTransition)
{
    int steps = 0;
    int cancels = 0;
    int after = 0;
    {
        auto list = listOf({new DetachingAction(5, &steps, &cancels), new CountingAction(&after)});
        // The detached action does not hold up the list, so the counter runs and the call reports
        // completion. The block then drops the test's reference to the list, and the action must
        // go on being stepped without it.
        EXPECT_TRUE(runActionList({}, nullptr, nullptr, list, nullptr));
    }
    EXPECT_EQ(after, 1);
    updateActionRuns();
    updateActionRuns();
    EXPECT_EQ(steps, 2);

    // Two of the five steps are done, so the transition cancels the action instead of letting it
    // finish; the later update must not step it again.
    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_EQ(cancels, 1);
    updateActionRuns();
    EXPECT_EQ(steps, 2);
    expectNothingHeld();
}

TEST_F(ActionRunsTest, DetachedActionFinishesOnItsOwn)
{
    int steps = 0;
    int cancels = 0;
    EXPECT_TRUE(runActionList({}, nullptr, nullptr, listOf({new DetachingAction(2, &steps, &cancels)}), nullptr));
    updateActionRuns();
    updateActionRuns();
    EXPECT_EQ(steps, 2);
    // An action that reaches its last step by itself is not cancelled, so the cancel handler is
    // only for runs cut short.
    EXPECT_EQ(cancels, 0);
    expectNothingHeld();
}

TEST_F(ActionRunsTest, DestroyedContainerEndsItsWaitingRunsWithoutCallbacks)
{
    int cancels = 0;
    int steps = 0;
    int detachedCancels = 0;
    CallbackLog log;
    runActionList({&container}, nullptr, nullptr, listOf({new WaitingAction(5, &cancels)}), log.callback());
    runActionList({&container}, nullptr, nullptr, listOf({new DetachingAction(5, &steps, &detachedCancels)}),
                  nullptr);
    // Takes the first two runs over into activeRuns, so that the event below has to search both
    // lists.
    updateActionRuns();
    // One more that is still in newRuns, and one of another container.
    runActionList({&container}, nullptr, nullptr, listOf({new WaitingAction(5, &cancels)}), log.callback());
    int otherCancels = 0;
    runActionList({&otherContainer}, nullptr, nullptr, listOf({new WaitingAction(5, &otherCancels)}),
                  log.callback());

    fireEvent<EventDestroyingLayerArgListType>(&container);
    // The waiting actions are cancelled, so their state is released.
    EXPECT_EQ(cancels, 2);
    // A detached action still belongs to the container it was started with, so it is cancelled
    // along with the waiting ones.
    EXPECT_EQ(detachedCancels, 1);
    EXPECT_EQ(otherCancels, 0);
    // The one record left is that of the other container's run.
    EXPECT_EQ(WaitingAction::recordsHeld(), 1u);
    updateActionRuns();
    EXPECT_TRUE(log.owners.empty());
    EXPECT_EQ(activeRuns().size(), 1u);
}

TEST_F(ActionRunsTest, DestroyedContainerEndsRunsWhoseWaitingActionRefersToIt)
{
    bool refers = false;
    // The run's context names only the other container, so its link to the destroyed one comes
    // solely from the answer of refersTo, which the test switches on between two events.
    class Referring : public WaitingAction {
    public:
        explicit Referring(bool* refers) : WaitingAction(5), refers_(refers) {}
        bool refersTo(Context*, void**, SpriteContainer*) override { return *refers_; }

    private:
        bool* refers_;
    };
    CallbackLog log;
    runActionList({&otherContainer}, nullptr, nullptr, listOf({new Referring(&refers)}), log.callback());

    fireEvent<EventDestroyingLayerArgListType>(&container);
    EXPECT_EQ(WaitingAction::recordsHeld(), 1u);
    refers = true;
    fireEvent<EventDestroyingLayerArgListType>(&container);
    EXPECT_EQ(WaitingAction::recordsHeld(), 0u);
    updateActionRuns();
    EXPECT_TRUE(log.owners.empty());
    expectNothingHeld();
}

TEST_F(ActionRunsTest, RunStartedDuringTheRunsStepIsFirstSteppedNextTick)
{
    int inner = 0;
    auto innerList = listOf({new CountingAction(&inner, kActionSuspend)});
    auto starter = new FunctionAction([&innerList](Context*, void**) {
        runActionList({}, nullptr, nullptr, innerList, nullptr);
        return kActionDone;
    });
    runActionList({}, nullptr, nullptr, listOf({new WaitingAction(1), starter}), nullptr);

    updateActionRuns();
    // The inner list counts once as it is started within this update. If the update also stepped
    // runs added meanwhile, the count would already be 2.
    EXPECT_EQ(inner, 1);
    updateActionRuns();
    EXPECT_EQ(inner, 2);
}

TEST_F(ActionRunsTest, LayerTransitionDuringTheRunsStepStopsEverythingSafely)
{
    int after = 0;
    int cancels = 0;
    int steps = 0;
    int detachedCancels = 0;
    CallbackLog log;
    // Returns done after stopping all runs, so it is not the result that ends the list: the run
    // has to notice that it was stopped while its action was executing.
    auto transition = new FunctionAction([](Context*, void**) {
        fireEvent<EventLayerTransitionArgListType>();
        return kActionDone;
    });
    // The transition fires two levels deep, in a nested list stepped by the update. Neither the
    // counter after it nor the one in the outer list may run.
    auto nested = listOf({new WaitingAction(1), transition, new CountingAction(&after)});
    runActionList({}, nullptr, nullptr, listOf({new NestedListAction(nested), new CountingAction(&after)}),
                  log.callback());
    runActionList({}, nullptr, nullptr, listOf({new WaitingAction(5, &cancels)}), log.callback());
    runActionList({}, nullptr, nullptr, listOf({new DetachingAction(5, &steps, &detachedCancels)}), nullptr);

    updateActionRuns();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(detachedCancels, 1);
    // The transition happens before the detached action's first step, and the same update must not
    // step it afterwards.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(log.owners.empty());
    expectNothingHeld();
}

TEST_F(ActionRunsTest, ActionThatStopsItsOwnRunIsCancelledOnlyAfterItReturns)
{
    int cancels = 0;
    bool inRun = false;
    bool cancelledInRun = false;
    auto stopper = new FunctionAction(
        [&inRun](Context*, void** state) {
            // An empty state marks the first call. Any non-null pointer would do as the mark; it
            // makes the second call, from the update, take the path that stops the run.
            if (!*state) {
                *state = &inRun;
                return kActionSuspend;
            }
            inRun = true;
            fireEvent<EventLayerTransitionArgListType>();
            inRun = false;
            return kActionSuspend;
        },
        [&](Context*, void** state) {
            ++cancels;
            // Records whether the action was still on the call stack when it was cancelled.
            // Cancelling clears the state, which an action in the middle of its work may still be
            // using.
            cancelledInRun = inRun;
            *state = nullptr;
        });
    runActionList({}, nullptr, nullptr, listOf({stopper}), nullptr);

    updateActionRuns();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(cancelledInRun);
    expectNothingHeld();
}

TEST_F(ActionRunsTest, BackwardJumpLoopThatNeverWaitsYieldsToTheNextTick)
{
    int runs = 0;
    // The list has no wait, so without a bound the jump would keep the first call from returning.
    auto list = listOf({new CountingAction(&runs), new JumpAction("start")}, {{"start", 0}});

    EXPECT_FALSE(runActionList({}, nullptr, nullptr, list, nullptr));
    int firstTick = runs;
    EXPECT_GT(firstTick, 0);
    updateActionRuns();
    // Each tick gets the same allowance: the second adds as many passes as the first, and the run
    // goes on from where it yielded.
    EXPECT_EQ(runs, 2 * firstTick);
}

TEST_F(ActionRunsTest, ListRunningItselfAsANestedListIsBounded)
{
    int runs = 0;
    auto self = new NestedListAction({});
    auto list = listOf({new CountingAction(&runs), self});
    // The list owns this action, so the action gets only a weak reference back; a strong one would
    // form a cycle and neither would be released.
    self->setList(list.weak());

    EXPECT_TRUE(runActionList({}, nullptr, nullptr, list, nullptr));
    EXPECT_GT(runs, 1);
    // The exact depth is left open: the list must nest at least once and stop well before
    // recursion gets out of hand.
    EXPECT_LT(runs, 1000);
    expectNothingHeld();
}

TEST_F(ActionRunsTest, NestedRunWaitsResumesAndPassesJumpsUp)
{
    std::vector<int> order;
    auto branch = listOf({new WaitingAction(1), mark(order, 1), new JumpAction("end")});
    // "end" is 2, one past the outer list's last action. The branch has no such label, so its jump
    // is passed up and skips mark 2.
    auto list = listOf({new NestedListAction(branch), mark(order, 2)}, {{"end", 2}});

    EXPECT_FALSE(runActionList({}, nullptr, nullptr, list, nullptr));
    // The outer run and the nested one are queued separately, both waiting on the same branch.
    EXPECT_EQ(newRuns().size(), 2u);
    updateActionRuns();
    EXPECT_EQ(order, std::vector<int>{1});
    updateActionRuns();
    expectNothingHeld();
}

TEST_F(ActionRunsTest, CancellingByOwnerStopsOnlyThatOwnersRuns)
{
    int mine = 0;
    int other = 0;
    int cancels = 0;
    CallbackLog log;
    runActionList({}, &mine, nullptr, listOf({new WaitingAction(5, &cancels)}), log.callback());
    runActionList({}, &mine, nullptr, listOf({new NestedListAction(listOf({new WaitingAction(5, &cancels)}))}),
                  log.callback());
    runActionList({}, &other, nullptr, listOf({new WaitingAction(5)}), log.callback());
    updateActionRuns();

    // With true, the cancelled runs still report to their callback. The nested case cancels its
    // inner wait too, but adds only one callback, that of the run the owner started.
    cancelOwnerRuns(&mine, true);
    EXPECT_EQ(cancels, 2);
    updateActionRuns();
    EXPECT_EQ(log.owners, (std::vector<void*>{&mine, &mine}));

    // With false, the run is dropped silently, and the log keeps its two entries.
    cancelOwnerRuns(&other, false);
    updateActionRuns();
    EXPECT_EQ(log.owners.size(), 2u);
    EXPECT_EQ(WaitingAction::recordsHeld(), 0u);
}

} // namespace
} // namespace kesto

namespace kesto {
namespace {

// Connects no hooks itself, unlike the fixture's tests: it relies on the booted application for
// the runs to be stepped and stopped. The wait of 100 is far longer than the frames run here, so
// each count of cancels comes from the reset or the shutdown and not from a wait that ended.
TEST(ActionRunsInTheEngine, EveryRunStopsAtALayerTransitionAndAtShutdown)
{
    test::HeadlessApp app;
    app.boot();
    int cancels = 0;
    runActionList({}, nullptr, nullptr, listOf({new WaitingAction(100, &cancels)}), nullptr);
    app.frame();
    resetScreenState();
    EXPECT_EQ(cancels, 1);

    runActionList({}, nullptr, nullptr, listOf({new WaitingAction(100, &cancels)}), nullptr);
    app.frame();
    app.shutdown();
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(actionRunRecordCount(), 0u);
    EXPECT_EQ(WaitingAction::recordsHeld(), 0u);
}

} // namespace
} // namespace kesto
