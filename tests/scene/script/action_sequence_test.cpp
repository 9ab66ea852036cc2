/*
 * Checks how an action sequence takes named instances through its steps. Starting runs the setup
 * list and then the first step, each move runs the advance list and then the next step, and the
 * move past the last step runs the stop list. Every list marks a tag, so the collected marks give
 * the exact order. The tests drive instances through the start, advance and stop actions, and use
 * ticks to let waiting lists go on.
 */
#include "core/event.h"
#include "scene/script/action_sequence.h"
#include "script/action_run.h"
#include "script/scene_events.h"
#include "tests/support/action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Room has the lists "setup", "advance" and "stop", each marking its name.
// Steps written as digits mark the digit; "w" waits a tick first.
class SequenceTest : public test::ActionScene {
protected:
    SequenceTest()
    {
        for (const char* name : {"setup", "advance", "stop"})
            room->actionLists[name] = listOf(std::string("<list><test_mark tag=\"") + name + "\"/></list>");
    }

    // A sequence "tour" of room with the three lists and the given steps.
    ActionSequence& tour(const std::string& steps, const std::string& attributes = "")
    {
        std::string text = "<action_sequence setup_actions=\"setup\" advance_actions=\"advance\" "
                           "stop_actions=\"stop\" " +
                           attributes + ">" + steps + "</action_sequence>";
        // The new sequence is stored under "tour" before the reference is bound to that entry. It
        // replaces the sequence of an earlier call, so a reference returned before must not be
        // used afterwards.
        SharedPtr<ActionSequence>& sequence = room->actionSequences["tour"] =
            ActionSequence::create(document(text), room);
        return *sequence;
    }
    // Each character makes one step: "w2" gives a step that waits and then marks "w", followed by
    // one that marks "2".
    static std::string steps(const std::string& tags)
    {
        std::string text;
        for (char tag : tags)
            text += tag == 'w' ? "<step><test_wait runs=\"1\"/><test_mark tag=\"w\"/></step>"
                               : std::string("<step><test_mark tag=\"") + tag + "\"/></step>";
        return text;
    }
    // The action's name is put together from its first word, so "start" runs
    // start_action_sequence. It always addresses the instance "t" of "tour".
    void act(const std::string& action, const std::string& attributes = "")
    {
        run("<list><" + action + "_action_sequence sequence=\"tour\" name=\"t\" " + attributes + "/></list>",
            Context{room, nullptr, nullptr});
    }

    Layer* room = pushLayer("room");
};

TEST_F(SequenceTest, StepsWaitForAdvancesUnlessTheyAdvanceByThemselves)
{
    ActionSequence& sequence = tour(steps("123"));
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1"}));
    ASSERT_NE(sequence.findInstance("t"), nullptr);
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"advance", "2"}));
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"advance", "3"}));
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"stop"})) << "the advance past the last step ends the instance";
    EXPECT_EQ(sequence.instanceCount(), 0u);
    act("advance");
    act("stop");
    EXPECT_TRUE(marks().empty()) << "an instance that does not run is left alone";

    tour(steps("123"), "auto=\"1\"");
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "advance", "2", "advance", "3", "stop"}));

    // Of the four steps only the second is automatic. One advance leads from 1 to 2, which moves
    // on to 3, and there the instance waits, so 4 is not reached.
    tour("<step><test_mark tag=\"1\"/></step><step auto=\"1\"><test_mark tag=\"2\"/></step>" + steps("34"));
    act("start");
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "advance", "2", "advance", "3"}))
        << "a step that advances by itself moves on after itself only";
}

TEST_F(SequenceTest, LoopCountsAndTheLoopFlag)
{
    tour(steps("12"), "auto=\"1\"");
    // Two passes over two steps make three moves. The advance list also runs between the passes,
    // and the stop list runs once at the end.
    act("start", "loop_count=\"2\"");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "advance", "2", "advance", "1", "advance", "2", "stop"}));

    // The count given at the start limits the instance even though the sequence itself has the
    // loop flag.
    tour(steps("12"), "auto=\"1\" loop=\"1\"");
    act("start", "loop_count=\"1\"");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "advance", "2", "stop"})) << "a count of 1 runs the steps once";

    ActionSequence& looping = tour(steps("12"));
    act("start", "loop=\"1\"");
    // From step 1, three advances lead to 2, back to 1 and to 2 again, without a stop list at the
    // turn.
    for (int i = 0; i < 3; ++i)
        act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "advance", "2", "advance", "1", "advance", "2"}));
    act("stop");
    EXPECT_EQ(takeMarks(), (Marks{"stop"}));
    EXPECT_EQ(looping.instanceCount(), 0u);

    tour(steps("12"), "loop=\"1\"");
    act("start", "loop=\"0\"");
    act("advance");
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "advance", "2", "stop"})) << "the start's flag wins";
}

TEST_F(SequenceTest, LoopingInstanceWhoseStepsNeverWaitPassesOnceEachAdvance)
{
    // Steps that neither wait nor need an advance would loop forever within one call. The instance
    // therefore halts after one pass and stays alive, and the next advance starts another pass.
    ActionSequence& sequence = tour(steps("12"), "auto=\"1\" loop=\"1\"");
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "advance", "2"}));
    EXPECT_NE(sequence.findInstance("t"), nullptr);
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"advance", "1", "advance", "2"}));
}

TEST_F(SequenceTest, InstancesAreNamed)
{
    ActionSequence& sequence = tour(steps("12"));
    act("start");
    act("start", "loop=\"1\"");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1"})) << "a name that runs is neither restarted nor changed";
    EXPECT_FALSE(sequence.findInstance("t")->loop);

    // "(layer)" becomes "room" here, so this starts a second instance beside "t".
    run("<list><start_action_sequence sequence=\"tour\" name=\"(layer)\"/></list>", Context{room, nullptr, nullptr});
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1"}));
    EXPECT_NE(sequence.findInstance("room"), nullptr) << "the name is evaluated in the context";
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"advance", "2"}));
    // The position reads 1 once the first step has run, and the advance of "t" did not move it.
    EXPECT_EQ(sequence.findInstance("room")->step, 1u) << "each instance has its own position";
    // The unknown sequence is skipped and the list goes on. The leading colon lets "tour" be found
    // although the context has no container.
    run("<list><start_action_sequence sequence=\"missing\" name=\"t\"/>"
        "<advance_action_sequence sequence=\":tour\" name=\"room\"/></list>",
        Context{});
    EXPECT_EQ(takeMarks(), (Marks{"advance", "2"}));
}

TEST_F(SequenceTest, AdvanceEndsAWaitingStep)
{
    tour(steps("w2"));
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup"}));
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"advance", "2"})) << "the next step starts at once";
    // Two ticks are more than the single wait needs, so a step that was still alive would have
    // marked "w" by now.
    tick(2);
    EXPECT_TRUE(marks().empty()) << "the waiting step was cancelled";

    // A step that ends later moves on by itself only when it was due to.
    tour(steps("w2"), "auto=\"1\"");
    act("start");
    // The tick ends the wait. The automatic step then moves on, and the rest of the sequence runs
    // within this same tick.
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"setup", "w", "advance", "2", "stop"}));
    tour(steps("w2"));
    act("start");
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"setup", "w"}));
    ASSERT_NE(room->actionSequences["tour"]->findInstance("t"), nullptr);
    EXPECT_EQ(room->actionSequences["tour"]->findInstance("t")->step, 1u) << "it waits for an advance";
}

TEST_F(SequenceTest, SetupAndAdvanceListsThatWaitHoldTheSteps)
{
    room->actionLists["setup"] = listOf("<list><test_wait runs=\"1\"/><test_mark tag=\"setup\"/></list>");
    room->actionLists["advance"] = listOf("<list><test_wait runs=\"1\"/><test_mark tag=\"advance\"/></list>");
    tour(steps("12"), "auto=\"1\"");
    act("start");
    EXPECT_TRUE(marks().empty());
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1"}));
    // After the tick, step 1 has already moved on by itself and the advance list is waiting. This
    // advance cuts that list short, so its mark is missing, and step 2 then leads straight to the
    // stop list.
    act("advance");
    EXPECT_EQ(takeMarks(), (Marks{"2", "stop"})) << "an advance during the advance list skips the rest of it";
    tick(2);
    EXPECT_TRUE(marks().empty());
}

TEST_F(SequenceTest, LayerTransitionAndDestructionDropInstancesWithoutStopLists)
{
    ActionSequence& sequence = tour(steps("w2"));
    act("start");
    // Drops the instance while its first step waits. Neither the step's "w" nor the stop list's
    // mark may follow.
    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_EQ(sequence.instanceCount(), 0u);
    tick(2);
    EXPECT_EQ(takeMarks(), (Marks{"setup"}));

    tour(steps("w2"));
    act("start");
    // Destroys the sequence with a run still pending. The record count below shows that the run is
    // gone too.
    room->actionSequences.erase("tour");
    tick(2);
    EXPECT_EQ(takeMarks(), (Marks{"setup"}));
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

TEST_F(SequenceTest, StepsFromReferencesAndEmptySequences)
{
    room->actionLists["named"] = listOf("<list><test_mark tag=\"named\"/></list>");
    // A step's reference wins over its inline actions. References are resolved when the sequence
    // is created, so the list "missing" added afterwards is not used. That step does nothing but
    // still counts, which gives two advance marks in a row.
    tour("<step actions=\"named\"><test_mark tag=\"ignored\"/></step><step actions=\"missing\"/>" + steps("3"),
         "auto=\"1\"");
    room->actionLists["missing"] = listOf("<list><test_mark tag=\"too late\"/></list>");
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "named", "advance", "advance", "3", "stop"}));

    ActionSequence& empty = tour("");
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "stop"})) << "without steps an instance ends at once";
    EXPECT_EQ(empty.instanceCount(), 0u);
}

TEST_F(SequenceTest, StepsThatAdvanceOrStopTheirOwnInstance)
{
    const std::string self = "sequence=\"tour\" name=\"t\"/>";
    // The advance asked for inside a running step takes effect when that step ends, so "1b" comes
    // before the advance list.
    tour("<step><test_mark tag=\"1\"/><advance_action_sequence " + self + "<test_mark tag=\"1b\"/></step>" +
         steps("23"));
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "1b", "advance", "2"}));

    // The stop list runs at once, but the step has not waited yet and its own list still runs to
    // the end.
    ActionSequence& stopped =
        tour("<step><test_mark tag=\"1\"/><stop_action_sequence " + self + "<test_mark tag=\"1b\"/></step>" +
             steps("2"));
    act("start");
    EXPECT_EQ(takeMarks(), (Marks{"setup", "1", "stop", "1b"}));
    EXPECT_EQ(stopped.instanceCount(), 0u);

    // From a waiting step the stop ends that step's run where it stands.
    tour("<step><test_wait runs=\"1\"/><stop_action_sequence " + self + "<test_mark tag=\"1b\"/></step>" +
         steps("2"));
    // The stop is reached only after the wait, when the step has become a pending run. Ending that
    // run drops the rest of the list, so "1b" is not marked.
    act("start");
    tick(2);
    EXPECT_EQ(takeMarks(), (Marks{"setup", "stop"}));

    // An advance from a step that then waits ends that step.
    tour("<step><advance_action_sequence " + self + "<test_wait runs=\"1\"/><test_mark tag=\"1b\"/></step>" +
         steps("2"));
    // The advance is asked for first, and the step is ended as soon as it waits, so "1b" is not
    // marked and step 2 follows.
    act("start");
    tick(2);
    EXPECT_EQ(takeMarks(), (Marks{"setup", "advance", "2"}));
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

} // namespace
} // namespace kesto
