/*
 * Runs the flow elements of scripts in a small scene and compares the marks they leave: jumps,
 * exit requests, called lists, random choices and queued lists. A called list or a chosen branch
 * is part of its caller's run and holds it, while a queued list has a run of its own that the
 * caller may wait for. Queued lists can walk a sprite set, and a walk that pauses holds the set
 * through busyCount until it ends or is cancelled. run() returns true when the list ended within
 * the call; otherwise tick() moves it on.
 */
#include "app/app.h"
#include "app/app_state.h"
#include "core/app_events.h"
#include "core/app_lifetime.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/random_stream.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/action_sequence.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_run.h"
#include "script/action_runs.h"
#include "script/global_handler_list.h"
#include "tests/support/action_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Layers hall and room (top); room holds the sprites a, b and c, which form
// its set "crew", and the game data holds a list "a" of its own.
class FlowTest : public test::ActionScene {
protected:
    FlowTest()
    {
        // The order of adding is the order in which a walk visits the set, so the expected marks
        // run from a to c.
        for (const char* name : {"a", "b", "c"})
            crew->addSprite(addSprite(room, name), room);
        addSprite(hall, "x");
        // Marks the start of a run about a sprite, waits a tick, marks its end.
        room->actionLists["slow"] = listOf("<list><test_mark tag=\"(sprite)+\"/><test_wait runs=\"1\"/>"
                                           "<test_mark tag=\"(sprite)-\"/></list>");
        // Writes down the context it runs in. A part that is not there stays as its placeholder,
        // so a run about room without a sprite marks "room:(sprite)".
        room->actionLists["where"] = listOf("<list><test_mark tag=\"(layer):(sprite)\"/></list>");
        room->actionLists["a"] = listOf("<list><test_mark tag=\"room list\"/></list>");
        // The same name as room's list with another mark, so a test sees which container a lookup
        // reached.
        gameData->actionLists["a"] = listOf("<list><test_mark tag=\"game data list\"/></list>");
    }

    Layer* hall = pushLayer("hall");
    Layer* room = pushLayer("room");
    SpriteContainer* gameData = cache("gamedata");
    SpriteSet* crew = room->addSpriteSet("crew");
    Context context{room, nullptr, nullptr};
};

TEST_F(FlowTest, GotoJumpsToTheLabelItNamesAndNoOpDoesNothing)
{
    // The label is evaluated in the run's context: with sprite a, "(sprite)" becomes "a" and
    // matches the label of that name.
    EXPECT_TRUE(run("<list><test_mark tag=\"1\"/><no_op/><goto label=\"(sprite)\"/><test_mark tag=\"skipped\"/>"
                    "<label name=\"a\"/><test_mark tag=\"2\"/></list>",
                    Context{room, room->findSprite("a"), nullptr}));
    EXPECT_EQ(takeMarks(), (Marks{"1", "2"}));

    // A label that no list on the way holds ends the runs that pass it up; one
    // that an outer list holds is found there.
    room->actionLists["inner"] = listOf("<list><test_mark tag=\"in\"/><goto label=\"(layer)\"/>"
                                        "<test_mark tag=\"skipped\"/></list>");
    // The label evaluates to "room", which the inner list does not hold, so that list ends and the
    // search goes on in the caller, past its skipped mark. In the next run the caller has no such
    // label either and ends too, still counting as completed.
    EXPECT_TRUE(run("<list><run_action_list action_list=\"inner\"/><test_mark tag=\"skipped\"/>"
                    "<label name=\"room\"/><test_mark tag=\"out\"/></list>",
                    context));
    EXPECT_TRUE(run("<list><run_action_list action_list=\"inner\"/><test_mark tag=\"skipped\"/></list>", context));
    EXPECT_EQ(takeMarks(), (Marks{"in", "out", "in"}));
}

TEST_F(FlowTest, ExitGameIsARequestThePlayerDidNotMake)
{
    // The application answers the scripts' exit requests.
    App::connectStartupHooks();
    int exits = 0;
    Event<EventExitArgListType>::connect([&exits](const EventExitArgListType&) { ++exits; });
    setExitRequestActions(false, listOf("<list><test_mark tag=\"exit request list\"/></list>"));
    run("<list><suspend_exit_request/><exit_game/></list>", context);
    // The request goes through the deferred queue, so its effect can be judged only after the
    // queue has run.
    DeferredCallQueue::instance().run();
    EXPECT_TRUE(App::isExitSuspended());
    EXPECT_TRUE(appState().exitPending) << "a suspended request waits";
    EXPECT_FALSE(appState().exitPendingByUser);
    EXPECT_EQ(exits, 0);

    // With the suspension lifted, a new request goes through. Exactly one exit event is counted in
    // all, so the request held before does not add a second.
    App::setExitSuspended(false);
    run("<list><exit_game/></list>", context);
    DeferredCallQueue::instance().run();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(marks().empty()) << "the exit-request list runs only for the player's requests";
}

TEST_F(FlowTest, RunActionListRunsTheListAsPartOfItsOwnRun)
{
    // The slow list waits within the caller's run, which keeps "after" back until the next tick. A
    // list that is not found and an element without a name are passed over and do not end the
    // caller.
    EXPECT_FALSE(run("<list><run_action_list action_list=\"slow\"/><test_mark tag=\"after\"/>"
                     "<run_action_list action_list=\"missing\"/><run_action_list/><test_mark tag=\"end\"/></list>",
                     context));
    EXPECT_EQ(takeMarks(), (Marks{"(sprite)+"}));
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"(sprite)-", "after", "end"}));
    EXPECT_TRUE(run("<list><run_action_list action_list=\"a\"/></list>", Context{}));
    EXPECT_EQ(takeMarks(), (Marks{"game data list"})) << "without a container only resident lists are found";
}

// Builds a draw between weights 1 and 3, a total of 4, from the stream named "dice"; the caller
// adds its own attributes to the element.
std::string weightedChoices(const char* attributes)
{
    return std::string("<list><random_actions generator=\"dice\" ") + attributes +
           "><choice weight=\"1\"><test_mark tag=\"first\"/></choice>"
           "<choice weight=\"3\"><test_mark tag=\"second\"/></choice></random_actions></list>";
}

TEST_F(FlowTest, RandomActionsDrawsByWeight)
{
    SharedPtr<ActionList> list = listOf(weightedChoices("allow_repeat=\"1\""));
    RandomStream::get("dice")->reseed(12345);
    // A second stream with the same seed predicts each draw. This works only while a draw takes
    // exactly one step of the stream.
    RandomStream mirror;
    mirror.reseed(12345);
    int second = 0;
    constexpr int kDraws = 1000;
    for (int i = 0; i < kDraws; ++i) {
        runActionList(context, nullptr, nullptr, list, nullptr);
        mirror.step();
        // The remainder by the total weight picks the choice: 0 falls to the first, and 1, 2 and 3
        // fall to the second.
        std::string expected = mirror.state() % 4 < 1 ? "first" : "second";
        // Stops at the first difference, because the two streams would disagree from there on.
        ASSERT_EQ(takeMarks(), Marks{expected}) << "draw " << i;
        second += expected == "second";
    }
    // About 750 of the 1000 draws are expected, and 720 to 780 are accepted.
    EXPECT_NEAR(second / double(kDraws), 0.75, 0.03) << "the second choice three times in four";
}

TEST_F(FlowTest, RandomActionsLeavesOutTheLastChoiceUnlessRepeatsAreAllowed)
{
    // The same list object is run each time, since the last choice is remembered from run to run.
    // With two choices and one left out, just the other remains.
    SharedPtr<ActionList> alternating = listOf(weightedChoices(""));
    Marks taken;
    for (int i = 0; i < 8; ++i) {
        runActionList(context, nullptr, nullptr, alternating, nullptr);
        taken.push_back(takeMarks().at(0));
    }
    for (std::size_t i = 1; i < taken.size(); ++i)
        EXPECT_NE(taken[i], taken[i - 1]) << "runs alternate strictly";

    // Only b can be drawn: a has no weight and c has weight 0. The first run takes b; in the next
    // two b is left out as the last choice, so they take nothing and leave no mark.
    SharedPtr<ActionList> unweighted =
        listOf("<list><random_actions><a><test_mark tag=\"never\"/></a><b weight=\"2\"><test_mark tag=\"b\"/></b>"
               "<c weight=\"0\"/></random_actions></list>");
    RandomStream* stream = RandomStream::get("");
    // The state is kept so that the steps taken by three runs can be counted.
    std::uint32_t before = stream->state();
    for (int i = 0; i < 3; ++i)
        runActionList(context, nullptr, nullptr, unweighted, nullptr);
    EXPECT_EQ(takeMarks(), (Marks{"b"})) << "a choice without weight is never taken";
    // This is the state after exactly one step, so the second and third runs did not draw. The
    // factor is 64 bits wide because the product does not fit in 32.
    EXPECT_EQ(stream->state(), before * 16807ull % 2147483647u) << "with nothing left to draw from, nothing is drawn";
}

TEST_F(FlowTest, RandomChoiceThatWaitsHoldsTheCallingList)
{
    // The drawn branch waits as a part of the calling list, so even "after" stays back until the
    // branch has ended.
    EXPECT_FALSE(run("<list><random_actions><c weight=\"1\"><test_wait runs=\"1\"/><test_mark tag=\"chosen\"/></c>"
                     "</random_actions><test_mark tag=\"after\"/></list>",
                     context));
    EXPECT_TRUE(marks().empty());
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"chosen", "after"}));
}

TEST_F(FlowTest, QueuedListsRunOnTheirOwnUnlessTheActionWaits)
{
    // The queued list starts at once, within the call, and so marks before "after". Its wait
    // belongs to its own run and does not hold this one.
    EXPECT_TRUE(run("<list><queue_action_list action_list=\"slow\"/><test_mark tag=\"after\"/></list>", context));
    EXPECT_EQ(takeMarks(), (Marks{"(sprite)+", "after"})) << "without wait the list goes on at once";
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"(sprite)-"}));

    // The wait attribute keeps the calling list at this element until the queued run has ended,
    // which moves "after" behind the end mark.
    EXPECT_FALSE(run("<list><queue_action_list action_list=\"slow\" wait=\"1\"/><test_mark tag=\"after\"/></list>",
                     context));
    EXPECT_EQ(takeMarks(), (Marks{"(sprite)+"}));
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"(sprite)-", "after"}));

    EXPECT_TRUE(run("<list><queue_action_list action_list=\"where\" wait=\"1\"/><test_mark tag=\"after\"/></list>",
                    context));
    EXPECT_EQ(takeMarks(), (Marks{"room:(sprite)", "after"})) << "lists that end at once leave nothing to wait for";
    tick();
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

TEST_F(FlowTest, QueuedListTargets)
{
    RandomStream::get("pick")->reseed(777);
    // Foretells the random sprite from the same seed: a fraction below 1 times 3 is cut down to 0,
    // 1 or 2 and added to 'a', so 0.5 gives 1 and sprite b.
    RandomStream mirror;
    mirror.reseed(777);
    std::string randomSprite(1, static_cast<char>('a' + static_cast<int>(mirror.nextFloat() * 3)));
    struct Case {
        const char* attributes;
        Marks marks;
    };
    // The sprite attributes of a set are switches, not positions: last_sprite="1" picks c, the
    // last member. First wins over last, and last over random. A layer wins over a sprite, and a
    // target that is named but not found runs nothing instead of falling back to the caller's
    // context.
    const Case cases[] = {
        {"", {"room:(sprite)"}},
        {"no_context=\"1\"", {"(layer):(sprite)"}},
        {"layer=\"hall\"", {"hall:(sprite)"}},
        {"layer=\"nowhere\"", {}},
        {"sprite=\"b\"", {"room:b"}},
        {"sprite=\"hall:x\"", {"hall:x"}},
        {"sprite=\"missing\"", {}},
        {"sprite_set=\"crew\"", {"room:a", "room:b", "room:c"}},
        {"sprite_set=\"crew\" first_sprite=\"1\" last_sprite=\"1\"", {"room:a"}},
        {"sprite_set=\"crew\" last_sprite=\"1\" random_sprite=\"1\"", {"room:c"}},
        {"sprite_set=\"crew\" random_sprite=\"1\" generator=\"pick\"", {"room:" + randomSprite}},
        {"sprite_set=\"nothing\"", {}},
        {"layer=\"hall\" sprite=\"b\"", {"hall:(sprite)"}},
        {"action_list=\"missing\"", {}},
    };
    for (const Case& c : cases) {
        std::string element = std::string("<queue_action_list action_list=\"where\" ") + c.attributes + "/>";
        // This row brings its own action_list, so the element is built anew; adding it to the
        // first form would repeat an attribute, which XML does not allow.
        if (std::string(c.attributes).find("action_list") != std::string::npos)
            element = std::string("<queue_action_list ") + c.attributes + "/>";
        EXPECT_TRUE(run("<list>" + element + "</list>", context));
        EXPECT_EQ(takeMarks(), c.marks) << c.attributes;
    }
    EXPECT_EQ(crew->busyCount, 0);
}

TEST_F(FlowTest, QueuedListWithoutContextFindsOnlyResidentLists)
{
    // The probe list itself is found in room through the caller's context, but its run has none.
    // The placeholder therefore stays as it is, and the nested lookup of "a" passes room's list by
    // and reaches the game data.
    room->actionLists["probe"] =
        listOf("<list><test_mark tag=\"in (layer)\"/><run_action_list action_list=\"a\"/></list>");
    EXPECT_TRUE(run("<list><queue_action_list action_list=\"probe\" no_context=\"1\"/></list>", context));
    EXPECT_EQ(takeMarks(), (Marks{"in (layer)", "game data list"}));
}

TEST_F(FlowTest, SequentialWaitStartsEachSpritesListWhenThePreviousEnds)
{
    // b's list ends at once, so the walk goes straight on from it to c.
    room->actionLists["step"] = listOf("<list><test_mark tag=\"(sprite)+\"/>"
                                       "<if_same_sprite target=\"b\"><false><test_wait runs=\"1\"/></false>"
                                       "</if_same_sprite><test_mark tag=\"(sprite)-\"/></list>");
    EXPECT_FALSE(run("<list><queue_action_list action_list=\"step\" sprite_set=\"crew\" sequential=\"1\" "
                     "wait=\"1\"/><test_mark tag=\"after\"/></list>",
                     context));
    EXPECT_EQ(takeMarks(), (Marks{"a+"}));
    EXPECT_GT(crew->busyCount, 0) << "the waiting walk holds the set";
    tick();
    // One tick ends a, runs b from start to end and starts c, which waits again.
    EXPECT_EQ(takeMarks(), (Marks{"a-", "b+", "b-", "c+"}));
    tick(2);
    EXPECT_EQ(takeMarks(), (Marks{"c-", "after"}));
    EXPECT_EQ(crew->busyCount, 0);

    // Without wait the walk stops at the first list that waits.
    EXPECT_TRUE(run("<list><queue_action_list action_list=\"step\" sprite_set=\"crew\" sequential=\"1\"/></list>",
                    context));
    EXPECT_EQ(takeMarks(), (Marks{"a+"}));
    EXPECT_EQ(crew->busyCount, 0);
    tick(2);
    EXPECT_EQ(takeMarks(), (Marks{"a-"}));
}

TEST_F(FlowTest, AbandonedWaitStopsEveryQueuedRunAndReleasesTheSet)
{
    int owner = 0;
    SharedPtr<ActionList> list =
        listOf("<list><queue_action_list action_list=\"slow\" sprite_set=\"crew\" wait=\"1\"/></list>");
    // All three lists start in one call, and the wait is then for their runs alone; the walk no
    // longer needs the set.
    EXPECT_FALSE(runActionList(context, &owner, nullptr, list, nullptr));
    EXPECT_EQ(takeMarks(), (Marks{"a+", "b+", "c+"}));
    EXPECT_EQ(crew->busyCount, 0) << "a walk that reached the end holds nothing";

    SharedPtr<ActionList> sequential = listOf(
        "<list><queue_action_list action_list=\"slow\" sprite_set=\"crew\" sequential=\"1\" wait=\"1\"/></list>");
    // The second wait joins the first under the same owner. Its walk is paused at a, which is why
    // the set is now held once.
    EXPECT_FALSE(runActionList(context, &owner, nullptr, sequential, nullptr));
    EXPECT_EQ(takeMarks(), (Marks{"a+"}));
    EXPECT_EQ(crew->busyCount, 1);

    // Cancelling by owner ends both waits. The runs they had queued stop with them, so no end mark
    // appears in the next ticks, and the paused walk gives the set back.
    cancelOwnerRuns(&owner, false);
    EXPECT_EQ(crew->busyCount, 0);
    tick(3);
    EXPECT_TRUE(marks().empty()) << "the queued runs were stopped with the waiting run";
    EXPECT_EQ(actionRunRecordCount(), 0u);
    EXPECT_EQ(test::WaitingAction::recordsHeld(), 0u);
}

TEST_F(FlowTest, BusySetKeepsItsMembersButLosesThoseOfADestroyedContainer)
{
    Sprite* x = hall->findSprite("x");
    // The set now has four members: a, b and c from room, and x from hall.
    crew->addSprite(x, hall);
    EXPECT_FALSE(run("<list><queue_action_list action_list=\"slow\" sprite_set=\"crew\" sequential=\"1\" "
                     "wait=\"1\"/></list>",
                     context));
    takeMarks();
    // While the walk is paused at a, these three calls leave the entries as they are, so its place
    // in the set stays valid.
    crew->addSprite(x, hall);
    crew->removeSprite(room->findSprite("b"));
    crew->clear();
    ASSERT_EQ(crew->entries.size(), 4u) << "add, remove and clear wait until the set is free";

    // A destroyed container is the exception: x goes with hall, and its entry must not stay behind
    // for the walk to reach.
    LayerStack::remove(hall);
    EXPECT_EQ(crew->entries.size(), 3u) << "the members of a destroyed container leave at once";
    tick(4);
    // The walk still visits b, though its removal was asked for, and ends after c now that x has
    // gone.
    EXPECT_EQ(takeMarks(), (Marks{"a-", "b+", "b-", "c+", "c-"}));
    EXPECT_EQ(crew->busyCount, 0);
    crew->clear();
    EXPECT_TRUE(crew->entries.empty());
}

TEST_F(FlowTest, SetDestroyedWhileHeldEndsTheWalk)
{
    EXPECT_FALSE(run("<list><queue_action_list action_list=\"slow\" sprite_set=\"crew\" sequential=\"1\" "
                     "wait=\"1\"/><test_mark tag=\"after\"/></list>",
                     context));
    // The set goes while the walk is paused at a. The run of a is its own and finishes normally, b
    // and c are not started, and the waiting list goes on instead of being cancelled.
    room->removeSpriteSet(crew);
    tick(2);
    EXPECT_EQ(takeMarks(), (Marks{"a+", "a-", "after"}));
}

TEST_F(FlowTest, WaitingRunCancelledByAListItStartsLetsItsRecordGo)
{
    // The step of the sequence waits at the walk; b's list stops the sequence,
    // which cancels that waiting run while the walk is starting b.
    room->actionLists["stopper"] = listOf("<list><test_mark tag=\"(sprite)\"/>"
                                          "<if_same_sprite target=\"b\"><stop_action_sequence sequence=\"tour\" "
                                          "name=\"t\"/></if_same_sprite><test_wait runs=\"1\"/></list>");
    test::ParsedDocument tour("<action_sequence><step><queue_action_list action_list=\"stopper\" "
                              "sprite_set=\"crew\" sequential=\"1\" wait=\"1\"/></step></action_sequence>");
    room->actionSequences["tour"] = ActionSequence::create(tour.get(), room);
    // The name "t" marks this instance of the sequence, and the stop element in the list of b uses
    // it to find the instance.
    EXPECT_TRUE(run("<list><start_action_sequence sequence=\"tour\" name=\"t\"/></list>", context));
    EXPECT_EQ(takeMarks(), (Marks{"a"}));
    // The wait for a ends and the walk starts b, whose list stops the sequence before that start
    // has returned. The walk must then notice that its run was cancelled and must neither go on to
    // c nor keep the set.
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"b"})) << "c is not started once the wait is cancelled";
    EXPECT_EQ(crew->busyCount, 0);
    tick(2);
    EXPECT_TRUE(marks().empty());
    // The stopped instance is gone from the sequence as well, so the cancelled step does not keep
    // it alive.
    EXPECT_EQ(room->actionSequences["tour"]->instanceCount(), 0u);
}

TEST_F(FlowTest, BoundListsRunForEverySpriteThatHasOne)
{
    SharedPtr<ActionList> bound = listOf("<list><test_mark tag=\"(layer):(sprite)\"/></list>");
    // Only a and c get a bound list. The walk passes b by without a mark and does not stop there.
    room->findSprite("a")->bindActionList(bound, "act");
    room->findSprite("c")->bindActionList(bound, "act");
    // The path "~act" names no sprite before the tilde, so it is looked up for each member of the
    // set in turn. A set that does not exist runs nothing.
    EXPECT_TRUE(run("<list><queue_bound_action_list action_list=\"~act\" sprite_set=\"crew\"/>"
                    "<queue_bound_action_list action_list=\"~act\" sprite_set=\"none\"/></list>",
                    context));
    EXPECT_EQ(takeMarks(), (Marks{"room:a", "room:c"}));
    EXPECT_EQ(crew->busyCount, 0);
}

} // namespace
} // namespace kesto
