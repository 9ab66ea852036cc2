// The trackers of action-set entries that take gesture events over time:
// counts, durations, runs, resets, restarts, recorded events and progress bars.

#include "core/clock.h"
#include "platform/compat/testing.h"
#include "scene/input/action_set.h"
#include "scene/input/action_set_tracker.h"
#include "scene/input/gesture_recognizers.h"
#include "script/action_registry.h"
#include "script/context.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;

// Each test writes entries as XML, starts them into a tracker and fires gestures at it under a
// virtual clock. Started entries wait in a pending list until an update moves them to the running
// list, which is where events reach them. An entry counts its events down, may wait for a
// duration, and then runs its true list; a reset runs the false lists of those that did not
// complete. The mark log shows which lists ran and when.
class TrackerTest : public test::SceneTest {
protected:
    TrackerTest()
    {
        test::registerTestActions();
        registerGestureRecognizers();
        // The clock starts well above 0 because a startTime of 0 stands for an entry that has not
        // begun. Beginning at time 0 would look the same as not beginning.
        compat::useVirtualTime(1000);
        updateGlobalTime();
        advance(16);
        markLog().clear();
    }

    static void advance(DWORD milliseconds)
    {
        // The global time is a copy of the clock, so it has to be refreshed after each step or the
        // tracker would still see the old time.
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }

    // Starts the entries of a set into the tracker; they take events from the
    // next update on.
    void start(const std::string& entries, Context context = Context{})
    {
        test::ParsedDocument document("<action_set>" + entries + "</action_set>");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(document.get(), nullptr);
        set = ActionSet::create(document.get(), &context);
        set->start(&context, &tracker);
        // Without this update the entries would still be pending when the test fires its first
        // event.
        tracker.update();
    }

    bool fire(const char* name, const std::string& mode = "arrow", int n = 1, float width = 0)
    {
        // Just the width can be chosen; the second extent stays 0.
        const float extent[2] = {width, 0};
        return tracker.fireEvent(mode, gestureIdByName(name), extent, -1, n);
    }

    ActionSetTracker tracker;
    SharedPtr<ActionSet> set;
};

// The remaining count goes 3, 2, 1 and, on the third click, the list runs and the count begins
// again at 3. Here true_count="all" is needed, since an entry with a count otherwise gets a single
// run.
TEST_F(TrackerTest, ACountOfThreeRunsTheTrueListOnTheThirdEventThenNeedsThreeMore)
{
    start(R"(<e gesture="click" count="3" true_count="all"><test_mark tag="done"/></e>)");
    EXPECT_TRUE(fire("click"));
    EXPECT_TRUE(fire("click"));
    EXPECT_TRUE(markLog().empty());
    EXPECT_TRUE(fire("click"));
    EXPECT_EQ(markLog(), (std::vector<std::string>{"done"})) << "while the third event is fired";
    EXPECT_TRUE(fire("click"));
    EXPECT_TRUE(fire("click"));
    EXPECT_EQ(markLog().size(), 1u);
    EXPECT_TRUE(fire("click"));
    EXPECT_EQ(markLog().size(), 2u);
    EXPECT_FALSE(fire("hold")) << "no entry takes another gesture";
}

TEST_F(TrackerTest, RunsAreLimitedByTrueCount)
{
    // No true_count is given, so count="1" allows one run and the second click leaves no mark.
    start(R"(<e gesture="click" count="1"><test_mark tag="once"/></e>)");
    fire("click");
    fire("click");
    EXPECT_EQ(markLog(), (std::vector<std::string>{"once"}));
    tracker.restart();
    fire("click");
    EXPECT_EQ(markLog().size(), 2u) << "a restart allows the runs again";
}

// The list is run by an update once 500 ms have passed since the hold, not by the event itself. At
// 499 ms nothing happens; at exactly 500 it runs.
TEST_F(TrackerTest, ADurationWaitsFromTheFirstMatchingEvent)
{
    start(R"(<e gesture="hold" duration="0.5"><test_mark tag="held"/></e>)");
    EXPECT_TRUE(fire("hold"));
    advance(499);
    tracker.update();
    EXPECT_TRUE(markLog().empty());
    advance(1);
    tracker.update();
    EXPECT_EQ(markLog(), (std::vector<std::string>{"held"}));
}

TEST_F(TrackerTest, AResetRunsTheFalseListsOfEntriesThatNeverCompleted)
{
    // The click completes at once and logs "clicked" before the reset. The hold has one of its two
    // events and the circle has none, so both count as not completed.
    start(R"(<e gesture="click"><true><test_mark tag="clicked"/></true><false><test_mark tag="no click"/></false></e>
             <e gesture="hold" count="2"><true><test_mark tag="held"/></true><false><test_mark tag="no hold"/></false></e>
             <e gesture="circle"><false><test_mark tag="no circle"/></false></e>)");
    fire("click");
    fire("hold");
    tracker.reset(false);
    EXPECT_EQ(markLog(), (std::vector<std::string>{"clicked", "no circle", "no hold"}))
        << "the entry that fired runs no false list; one that only started does (the set starts its entries last "
           "first)";
    EXPECT_TRUE(tracker.runningEntries().empty());
    EXPECT_TRUE(tracker.stats().empty());
}

TEST_F(TrackerTest, RecordedEventsAreCaughtUpOnlyByEntriesWithACursorMode)
{
    // No entry is running yet, but the tracker still records these two clicks with their mode.
    fire("click", "hand");
    fire("click", "hand");
    start(R"(<e gesture="click" count="3" cursor_mode="any"><test_mark tag="with mode"/></e>
             <e gesture="click" count="3"><test_mark tag="without mode"/></e>
             <e gesture="click" count="3" cursor_mode="any" use_count="0"><test_mark tag="not counting"/></e>)");
    const std::vector<TrackedEntry>& running = tracker.runningEntries();
    ASSERT_EQ(running.size(), 3u);
    // Entries are started last first, so index 0 is the third entry of the document and index 2
    // the first. That one catches up with the two recorded clicks, 3 - 2 = 1, and needs one more.
    EXPECT_EQ(running[0].remaining, 3) << "use_count off";
    EXPECT_EQ(running[1].remaining, 3) << "no cursor mode";
    EXPECT_EQ(running[2].remaining, 1);
    fire("click", "hand");
    EXPECT_EQ(markLog(), (std::vector<std::string>{"with mode"}));
}

TEST_F(TrackerTest, FiredEventsRespectTheEntrysCursorModes)
{
    start(R"(<e gesture="click" cursor_mode="hand"><test_mark tag="hand click"/></e>)");
    EXPECT_FALSE(fire("click", "arrow"));
    EXPECT_TRUE(fire("click", "hand"));
    EXPECT_EQ(markLog(), (std::vector<std::string>{"hand click"}));
}

TEST_F(TrackerTest, EndingAGestureUndoesItsProgress)
{
    start(R"(<e gesture="hold" count="3"><test_mark tag="held"/></e>
             <e gesture="hold"><test_mark tag="any hold"/></e>)");
    tracker.endGesture(gestureIdByName("hold"));
    // This refers to the tracker's own list, so the checks below see the entry as it is at that
    // moment. Index 1 is the entry with the count.
    const std::vector<TrackedEntry>& running = tracker.runningEntries();
    EXPECT_EQ(running[1].remaining, 3) << "a hold never fired leaves the entries alone";
    EXPECT_EQ(running[1].startTime, 0u);

    fire("hold", "arrow", 2);
    EXPECT_EQ(running[1].remaining, 1);
    tracker.endGesture(gestureIdByName("hold"));
    // The two holds are given back, 1 + 2 = 3, and the start time is cleared.
    EXPECT_EQ(running[1].remaining, 3);
    EXPECT_EQ(running[1].startTime, 0u);
    // The gesture's record stays in the stats with a count of 0; at() would throw if it had been
    // removed.
    EXPECT_EQ(tracker.stats().at(gestureIdByName("hold")).count, 0);

    fire("hold", "arrow", 4);
    // Three of the four holds complete the entry. The fourth is not carried over, which would have
    // left 2.
    EXPECT_EQ(running[1].remaining, 3) << "completed, and begun again";
    tracker.endGesture(gestureIdByName("hold"));
    // Giving back all four would make 3 + 4 = 7, so the sum is held at the count of 3.
    EXPECT_EQ(running[1].remaining, 3) << "all four holds are undone, but never beyond the count";
}

TEST_F(TrackerTest, AnEventFiredWithNoCountStartsTheEntryWithoutProgress)
{
    // With count="1" a single step of progress would run the list, so an empty log proves that an
    // event with n = 0 sets the start time and nothing else.
    start(R"(<e gesture="drag_right" count="1"><test_mark tag="dragged"/></e>)");
    EXPECT_TRUE(fire("drag_right", "arrow", 0));
    EXPECT_NE(tracker.runningEntries()[0].startTime, 0u);
    EXPECT_TRUE(markLog().empty());
}

TEST_F(TrackerTest, SizesAreMetByTheEventsExtent)
{
    // A width of 99 falls short of the 100 in the pattern and 101 meets it.
    start(R"(<e gesture="swipe_left[100w]"><test_mark tag="far"/></e>)");
    fire("swipe_left", "arrow", 1, 99);
    EXPECT_TRUE(markLog().empty());
    fire("swipe_left", "arrow", 1, 101);
    EXPECT_EQ(markLog(), (std::vector<std::string>{"far"}));
}

// A list that resets or clears the tracker while the tracker runs it.
ActionSetTracker* listTracker = nullptr;

// The action factories capture nothing, so their actions reach the tracker through listTracker.
// The constructor points it at the tracker of the current test before any list can run.
class TrackerChangedByItsListTest : public TrackerTest {
protected:
    TrackerChangedByItsListTest()
    {
        listTracker = &tracker;
        registerAction("test_reset_tracker", [](const XmlElement*) -> Action* {
            return new test::FunctionAction([](Context*, void**) {
                listTracker->reset(false);
                return kActionDone;
            });
        });
        registerAction("test_clear_tracker", [](const XmlElement*) -> Action* {
            return new test::FunctionAction([](Context*, void**) {
                listTracker->clear();
                return kActionDone;
            });
        });
    }
};

// Entries are started last first but the event walks the running list from its end, so they run in
// document order. Resetting at once would remove the second entry before its turn; "after" in the
// log shows that it still ran.
TEST_F(TrackerChangedByItsListTest, AResetAskedForByATrueListWaitsForTheEndOfTheWalk)
{
    start(R"(<e gesture="click"><test_reset_tracker/><test_mark tag="resetting"/></e>
             <e gesture="click"><test_mark tag="after"/></e>)");
    fire("click");
    EXPECT_EQ(markLog(), (std::vector<std::string>{"resetting", "after"}));
    EXPECT_TRUE(tracker.runningEntries().empty());
}

// Blanking keeps the list's size while the walk is under way, so its position stays valid. The
// second entry is reached but no longer matches anything, and the next click finds no taker.
TEST_F(TrackerChangedByItsListTest, AClearDuringAWalkBlanksTheEntriesInPlace)
{
    start(R"(<e gesture="click"><test_clear_tracker/></e>
             <e gesture="click"><test_mark tag="blanked"/></e>)");
    fire("click");
    EXPECT_TRUE(markLog().empty()) << "the blanked entry runs nothing";
    EXPECT_FALSE(fire("click"));
}

TEST_F(TrackerTest, ProgressBarsPlayTowardThePageOfTheirShare)
{
    SpriteContainer* room = push("room");
    auto* bar = new test::DisplaySprite(11);
    bar->name = "bar";
    room->addSprite(bar, nullptr);
    // The bar is put on page 0 first, so that the pages read below come from the clicks.
    bar->player.current = 0;
    start(R"(<e gesture="click" count="4" count_progress_bar="bar"><test_mark tag="done"/></e>)", Context{room});
    EXPECT_EQ(bar->page(), 0u);
    fire("click");
    // The page is rounded down: a quarter of 11 is 2.75 and gives page 2, a half is 5.5 and gives
    // page 5.
    EXPECT_EQ(bar->page(), 2u) << "a quarter of 11 pages";
    fire("click");
    EXPECT_EQ(bar->page(), 5u);

    Context context{room};
    // A second start leaves another tracked copy pending beside the running one, so forgetting the
    // bar has to cover both lists.
    set->start(&context, &tracker);
    ASSERT_EQ(tracker.pendingEntries().size(), 1u);
    room->removeSprite(bar);
    // The tracker holds a plain pointer to the bar, so it must be told before the delete.
    // Otherwise the next click would move a destroyed sprite.
    tracker.forgetSprite(bar);
    delete bar;
    EXPECT_EQ(tracker.pendingEntries()[0].countBar, nullptr);
    // These are the third and fourth clicks of the running entry, so its list still runs without a
    // bar.
    fire("click");
    fire("click");
    EXPECT_EQ(markLog(), (std::vector<std::string>{"done"})) << "a destroyed bar is forgotten, running or pending";
}

} // namespace
} // namespace kesto
