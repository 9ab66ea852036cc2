// Action sets read from documents: their entries, the simple events they
// take, and the entries they start into trackers.

#include "scene/input/action_set.h"
#include "scene/input/action_set_tracker.h"
#include "scene/input/gesture_recognizers.h"
#include "script/action_runs.h"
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

// The fixture turns a small XML text into an ActionSet read about a container named room, then
// lets a test inspect the entries, offer the set one pointer event, or start it into a tracker.
// Lists that run leave their tags in the shared mark log, so a test sees which entry ran, and in
// what order, by comparing that log.
class ActionSetTest : public test::SceneTest {
protected:
    ActionSetTest()
    {
        // The documents use test_mark actions and gesture names, so both registrations come before
        // a test parses its text. The log outlives a single test and is emptied here.
        test::registerTestActions();
        registerGestureRecognizers();
        markLog().clear();
    }

    // The set of the document's root, read about the room.
    SharedPtr<ActionSet> setOf(const std::string& text) const
    {
        // The document and the context are locals, yet the tests read entries and run lists after
        // this call has returned. The set must therefore hold what it needs without pointing into
        // either.
        test::ParsedDocument document(text);
        EXPECT_NE(document.get(), nullptr) << text;
        Context context{room};
        return ActionSet::create(document.get(), &context);
    }

    // Offers a pointer event in the cursor mode.
    bool offer(ActionSet& set, int id, const std::string& mode = "arrow", unsigned elapsed = 0, unsigned count = 1)
    {
        GesturePattern event{id, 0, 0, 1};
        Context context{room};
        return set.handleEvent(mode, &event, &context, elapsed, count);
    }

    // This initializer runs after the base fixture is built and before the constructor's body.
    SpriteContainer* room = push("room");
};

// A missing true_count depends on count: with a count it means 1 run, without one it means -1,
// unlimited. An explicit "all" gives -1 even beside count="2".
TEST_F(ActionSetTest, EntriesReadTheirAttributesAndDefaults)
{
    SharedPtr<ActionSet> set = setOf(R"x(<action_set>
        <entry name="swipe" gesture="swipe_left[100w]|click" cursor_mode="hand|(layer)" duration="1.5"
               count="3" use_count="0" count_progress_bar="bar"/>
        <entry true_count="all" count="2"/>
        <entry true_count="4"/>
        <entry count="3"/>
        <entry/>
    </action_set>)x");
    ASSERT_EQ(set->entries.size(), 5u);
    const ActionSet::Entry& first = *set->entries[0];
    EXPECT_EQ(first.name, "swipe");
    EXPECT_EQ(first.patterns.size(), 2u);
    // The "(layer)" part is stored as written; it is expanded when an event is matched, not when
    // the set is read.
    EXPECT_EQ(first.cursorModes, (std::set<std::string, std::less<>>{"hand", "(layer)"}));
    // The attribute is in seconds and the field in milliseconds, so 1.5 becomes 1500.
    EXPECT_EQ(first.duration, 1500u);
    EXPECT_EQ(first.count, 3u);
    EXPECT_EQ(first.trueCount, 1) << "one run when there is a count";
    EXPECT_FALSE(first.useCount);
    EXPECT_EQ(first.countProgressBar, "bar");
    EXPECT_EQ(set->entries[1]->trueCount, -1);
    EXPECT_EQ(set->entries[2]->trueCount, 4);
    EXPECT_EQ(set->entries[3]->trueCount, 1);
    const ActionSet::Entry& plain = *set->entries[4];
    EXPECT_EQ(plain.trueCount, -1) << "no count: unlimited runs";
    // A missing count is the largest unsigned value, which appears as -1 in the signed remaining
    // field of a tracked entry.
    EXPECT_EQ(plain.count, 0xFFFFFFFFu);
    EXPECT_TRUE(plain.useCount);
    EXPECT_TRUE(plain.cursorModes.empty());
    EXPECT_TRUE(plain.patterns.empty());
    EXPECT_FALSE(plain.trueList);
    EXPECT_EQ(set->findEntry("swipe"), &first);
    EXPECT_EQ(set->findEntry("Swipe"), nullptr);
}

TEST_F(ActionSetTest, ListsComeFromTheTrueAndFalseChildrenElseThePlainChildrenElseByName)
{
    int runs = 0;
    room->actionLists["named"] = test::countingList(&runs);
    SharedPtr<ActionSet> set = setOf(R"x(<action_set>
        <entry true_actions="named" false_actions="named"/>
        <entry true_actions="named"><true><test_mark tag="t"/></true><test_mark tag="plain"/></entry>
        <entry true_actions="named"><test_mark tag="plain"/></entry>
        <entry><false><test_mark tag="f"/></false></entry>
        <entry true_actions="missing"/>
    </action_set>)x");
    ASSERT_EQ(set->entries.size(), 5u);
    // The pointers are compared because a named list is shared with its container, not copied.
    EXPECT_EQ(set->entries[0]->trueList, room->actionLists["named"]);
    EXPECT_EQ(set->entries[0]->falseList, room->actionLists["named"]);
    // The lambda returns the log by value, so a later call that clears the log cannot change a
    // result already taken.
    auto tagsOf = [](const SharedPtr<ActionList>& list) {
        markLog().clear();
        Context context;
        runActionList(context, nullptr, nullptr, list, nullptr);
        return markLog();
    };
    EXPECT_EQ(tagsOf(set->entries[1]->trueList), (std::vector<std::string>{"t"})) << "only the true child";
    EXPECT_EQ(tagsOf(set->entries[2]->trueList), (std::vector<std::string>{"plain"})) << "the plain children win";
    // A false child is not counted as a plain child, so it does not become the true list as well.
    EXPECT_FALSE(set->entries[3]->trueList);
    EXPECT_EQ(tagsOf(set->entries[3]->falseList), (std::vector<std::string>{"f"}));
    EXPECT_FALSE(set->entries[4]->trueList);
}

TEST_F(ActionSetTest, NamedListsAreListReferencesResolvedWhenTheSetIsRead)
{
    int runs = 0;
    SpriteContainer* hud = push("hud");
    const SharedPtr<ActionList>& over = hud->actionLists["over"] = test::countingList(&runs);
    SharedPtr<ActionList> click = test::countingList(&runs);
    addSprite(room, "lamp")->bindActionList(click, "click");
    // The set is read about room, with hud pushed after it. ":over" reaches the list in hud,
    // "hud:over" names that container outright, and "lamp~click" takes the list bound to the
    // sprite lamp for its click.
    SharedPtr<ActionSet> set = setOf(R"x(<action_set>
        <entry true_actions=":over" false_actions="lamp~click"/>
        <entry true_actions="over" false_actions="hud:over"/>
    </action_set>)x");
    EXPECT_EQ(set->entries[0]->trueList, over);
    EXPECT_EQ(set->entries[0]->falseList, click);
    EXPECT_FALSE(set->entries[1]->trueList) << "a bare name is not searched above the container";
    EXPECT_EQ(set->entries[1]->falseList, over);
}

// The first down skips four entries: one has no cursor mode, one wants hand, one needs 500 ms and
// one needs a count of 2. The fifth takes it through "any" and ends the search, so "second" never
// runs.
TEST_F(ActionSetTest, TheFirstEntryThatTakesASimpleEventRunsAtOnce)
{
    SharedPtr<ActionSet> set = setOf(R"x(<action_set>
        <entry gesture="down"><test_mark tag="no mode"/></entry>
        <entry gesture="down" cursor_mode="hand"><test_mark tag="hand"/></entry>
        <entry gesture="down" cursor_mode="any" duration="0.5"><test_mark tag="long"/></entry>
        <entry gesture="down" cursor_mode="any" count="2"><test_mark tag="twice"/></entry>
        <entry gesture="up|down" cursor_mode="h*|any"><test_mark tag="any"/></entry>
        <entry gesture="down" cursor_mode="any"><test_mark tag="second"/></entry>
        <entry gesture="over" cursor_mode="any"/>
    </action_set>)x");
    EXPECT_TRUE(offer(*set, kEventDown, "arrow"));
    EXPECT_TRUE(offer(*set, kEventDown, "hand"));
    // An elapsed time of exactly 500 satisfies the duration of 0.5. The entry with count="2" would
    // also accept this event, but it stands later in the set.
    EXPECT_TRUE(offer(*set, kEventDown, "arrow", 500, 2));
    // "any" matches even an empty mode name.
    EXPECT_TRUE(offer(*set, kEventUp, ""));
    EXPECT_FALSE(offer(*set, kEventOver)) << "an entry without a true list takes nothing";
    EXPECT_FALSE(offer(*set, kEventMissed));
    EXPECT_EQ(markLog(), (std::vector<std::string>{"any", "hand", "long", "any"}));
    // A null event is refused before any entry runs, here with a null context too.
    EXPECT_FALSE(set->handleEvent("arrow", nullptr, nullptr, 0, 1));
}

TEST_F(ActionSetTest, CursorModesAreNameExpressionsOfTheContext)
{
    // The name of the context's container replaces "(layer)", so with room the entry accepts
    // "room_tool" and refuses "hall_tool".
    SharedPtr<ActionSet> set = setOf(R"x(<action_set>
        <entry gesture="down" cursor_mode="(layer)_tool"><test_mark tag="room tool"/></entry>
    </action_set>)x");
    EXPECT_FALSE(offer(*set, kEventDown, "hall_tool"));
    EXPECT_TRUE(offer(*set, kEventDown, "room_tool"));
    EXPECT_EQ(markLog(), (std::vector<std::string>{"room tool"}));
}

// The walk goes from the last entry to the first, giving the entry without a gesture, then
// swipe_up, then click. The entry with "down" among its patterns is left out although circle is
// there too, and so are wave and the named one.
TEST_F(ActionSetTest, StartTracksOnlyUnnamedEntriesWithoutPointerEventsLastFirst)
{
    SharedPtr<ActionSet> set = setOf(R"x(<action_set>
        <entry gesture="click"><test_mark tag="a"/></entry>
        <entry gesture="circle|down"/>
        <entry gesture="wave"/>
        <entry gesture="hold" name="named"/>
        <entry gesture="swipe_up" count="2" true_count="3" use_count="0"><test_mark tag="b"/></entry>
        <entry/>
    </action_set>)x");
    ActionSetTracker tracker;
    Context context{room};
    set->start(&context, &tracker);
    const std::vector<TrackedEntry>& pending = tracker.pendingEntries();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_TRUE(pending[0].patterns.empty());
    ASSERT_EQ(pending[1].patterns.size(), 1u);
    EXPECT_EQ(pending[1].patterns[0].id, gestureIdByName("swipe_up"));
    // Count and runs keep the configured values, while remaining and runsLeft are the working
    // copies that go down.
    EXPECT_EQ(pending[1].count, 2);
    EXPECT_EQ(pending[1].remaining, 2);
    EXPECT_EQ(pending[1].runs, 3);
    EXPECT_EQ(pending[1].runsLeft, 3);
    EXPECT_FALSE(pending[1].useRecordedEvents);
    EXPECT_EQ(pending[1].context.container, room);
    EXPECT_EQ(pending[2].patterns[0].id, gestureIdByName("click"));
    EXPECT_EQ(pending[2].remaining, -1);

    // Starting an entry directly bypasses the check for a name that start makes, so the three
    // pending entries become four.
    set->findEntry("named")->startTracking(&context, &tracker);
    EXPECT_EQ(tracker.pendingEntries().size(), 4u) << "a named entry starts by its name";
}

} // namespace
} // namespace kesto
