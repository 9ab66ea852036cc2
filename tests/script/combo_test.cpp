// The combo registry and the actions "combo_event" and "break_combo".

#include "core/event.h"
#include "scene/containers/layer.h"
#include "scene/script/action_registration.h"
#include "script/combo.h"
#include "script/scene_events.h"
#include "tests/support/packed_data.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kesto {
namespace {

using Log = std::vector<std::string>;
using Names = std::set<std::string, std::less<>>;

// The lists made here hold a raw pointer to this fixture and write to its log, so they may only
// run while the test object is alive. The registry is the one shared instance, and its count and
// entries carry over from one report to the next within a test.
class ComboTest : public test::ScreenActionScene {
protected:
    ComboTest() { registerActions(); }

    // A list that logs its tag when it runs.
    SharedPtr<ActionList> list(const std::string& tag)
    {
        // The tag is captured by value because the argument is gone by the time the list runs; the
        // log is reached through the fixture.
        return makeSingleActionList(new test::FunctionAction([this, tag](Context*, void**) {
            log.push_back(tag);
            return kActionDone;
        }));
    }
    // The tags of the lists that the reports of the names ran.
    Log report(const std::vector<std::string>& names)
    {
        // Clearing first makes the result show this call alone. The combo's count is not touched,
        // so three separate calls with "m" still reach count 3.
        log.clear();
        for (const std::string& name : names)
            combo.comboEvent(name, Context{});
        return log;
    }
    // The names of the entries with their counts, in order.
    std::vector<std::pair<Names, std::uint32_t>> entries() const
    {
        // Names and counts are copied out, so a result taken earlier stays valid when a later
        // addition changes or drops entries.
        std::vector<std::pair<Names, std::uint32_t>> out;
        for (const auto& entry : combo.entries())
            out.emplace_back(entry->names, entry->count);
        return out;
    }

    Combo& combo = Combo::instance();
    Log log;
};

TEST_F(ComboTest, EntriesFireOnTheirCountOfReportsInARow)
{
    // An entry fires when the count equals its own, not when it is at least that high: report 2
    // runs m2 alone and report 3 runs m3 alone.
    combo.addCombo(list("m2"), "m", 2);
    combo.addCombo(list("m3"), "m", 3);
    combo.setBrokenList(list("broken"));
    // Count 1 has no entry. The broken list stays silent too, since no combo was running before
    // this report.
    EXPECT_EQ(report({"m"}), Log{});
    EXPECT_EQ(report({"m"}), Log{"m2"});
    EXPECT_EQ(report({"m"}), Log{"m3"});
    EXPECT_EQ(report({"m"}), Log{}) << "a fourth report runs nothing";
    EXPECT_EQ(combo.currentCount(), 4u);

    // Another name breaks the combo: the broken list runs once, then the new
    // name counts from 1.
    combo.addCombo(list("n1"), "n", 1);
    // The broken list comes before the new name's own entry. The count drops from 4 and starts
    // again at 1, which is what n1 waits for.
    EXPECT_EQ(report({"n"}), (Log{"broken", "n1"}));
    EXPECT_EQ(combo.currentEventName(), "n");
    EXPECT_EQ(combo.currentCount(), 1u);
}

// "any" fires for every name unless an entry of that count names the very
// name, which wins even with an empty list.
TEST_F(ComboTest, AnEntryNamingTheEventWinsOverAny)
{
    // No broken list is set here, so the changes from a to b and from b to c log nothing and the
    // results show only the entries.
    combo.addCombo(list("any2"), "any", 2);
    combo.addCombo(list("a2"), "a", 2);
    combo.addCombo(SharedPtr<ActionList>(), "b", 2);
    EXPECT_EQ(report({"a", "a"}), Log{"a2"});
    EXPECT_EQ(report({"b", "b"}), Log{}) << "the named entry's empty list runs nothing";
    EXPECT_EQ(report({"c", "c"}), Log{"any2"});
    // "any" is tied to its count like every other entry: the third c in a row has count 3, and
    // any2 waits for 2.
    EXPECT_EQ(report({"c"}), Log{});
}

TEST_F(ComboTest, NewEntriesTakeOverTheNamesOfOlderEntriesOfTheirCount)
{
    // The bar separates names that share one entry. Adding "b" with count 3 leaves this entry
    // alone because the counts differ; adding "a|b" with count 2 takes b away and leaves c.
    combo.addCombo(list("bc"), "b|c", 2);
    combo.addCombo(list("b3"), "b", 3);
    combo.addCombo(list("ab"), "a|b", 2);
    EXPECT_EQ(entries(), (std::vector<std::pair<Names, std::uint32_t>>{
                             {{"c"}, 2}, {{"b"}, 3}, {{"a", "b"}, 2}}));
    // One "any" among the names is enough. {c} and {a, b} with count 2 go, while {b} with count 3
    // stays.
    combo.addCombo(list("any"), "x|any", 2);
    EXPECT_EQ(entries(), (std::vector<std::pair<Names, std::uint32_t>>{{{"b"}, 3}, {{"x", "any"}, 2}}))
        << "\"any\" removes every older entry of its count";
    // A report counts from 1, so count 0 is never met. The entry still takes a place in the list
    // until another one is added.
    combo.addCombo(list("zero"), "z", 0);
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_EQ(report({"z"}), Log{}) << "count 0 never fires";
    combo.addCombo(list("d"), "d", 5);
    EXPECT_EQ(entries(), (std::vector<std::pair<Names, std::uint32_t>>{{{"b"}, 3}, {{"x", "any"}, 2}, {{"d"}, 5}}))
        << "the count-0 entry goes at the next addition";
}

TEST_F(ComboTest, BreakingRunsTheBrokenListOnlyWhileAComboRuns)
{
    combo.setBrokenList(list("broken"));
    ASSERT_TRUE(runActions(nullptr, "<break_combo/>"));
    EXPECT_EQ(log, Log{});
    // The event alone starts a combo, although no entry names m. The first break runs the broken
    // list and sets the count back to 0, so the second finds nothing to break.
    ASSERT_TRUE(runActions(nullptr, R"(<combo_event event="m"/><break_combo/><break_combo/>)"));
    EXPECT_EQ(log, Log{"broken"});
    EXPECT_EQ(combo.currentCount(), 0u);
    EXPECT_EQ(combo.currentEventName(), "");
}

// An empty "combo_event" and a layer transition empty the registry without
// running the broken list.
TEST_F(ComboTest, EmptyEventAndLayerTransitionResetTheRegistry)
{
    // Each pass fills the registry anew, because the reset under test empties it. The second pass
    // therefore also shows that it can be filled again after a reset.
    for (bool transition : {false, true}) {
        combo.addCombo(list("m1"), "m", 1);
        combo.setBrokenList(list("broken"));
        ASSERT_TRUE(runActions(nullptr, R"(<combo_event event="m"/>)"));
        EXPECT_EQ(combo.currentCount(), 1u);
        // The report has just run m1; dropping that tag leaves only what the reset itself logs.
        log.clear();
        if (transition)
            fireEvent<EventLayerTransitionArgListType>();
        else
            ASSERT_TRUE(runActions(nullptr, "<combo_event/>"));
        EXPECT_EQ(log, Log{});
        EXPECT_TRUE(combo.entries().empty());
        EXPECT_EQ(combo.currentCount(), 0u);
        combo.breakCombo(Context{});
        EXPECT_EQ(log, Log{}) << "the broken list is gone";
    }
}

// The actions that fill the registry resolve their lists and evaluate their
// event names in the run's context.
TEST_F(ComboTest, TheSettingActionsResolveTheirListsInTheRunsContext)
{
    // The layer must be packed before it is loaded. Its lists write to the shared mark log, not to
    // the fixture's log, so this test reads its results with takeMarks.
    ASSERT_TRUE(data.pack(layerFiles("hall", "<layer>"
                                             "<action_list name=\"twice\"><test_mark tag=\"twice\"/></action_list>"
                                             "<action_list name=\"any\"><test_mark tag=\"any\"/></action_list>"
                                             "<action_list name=\"broken\"><test_mark tag=\"broken\"/></action_list>"
                                             "</layer>")));
    Layer* hall = loadedLayer("hall");
    // The "any" entry has to be added first, as it would otherwise remove the other entries of
    // count 2. In the second action "(layer)" becomes "hall", the name of the run's container; the
    // third gives no list and still makes an entry.
    ASSERT_TRUE(runActions(hall, R"(<set_combo_actions action_list="any" event="any" count="2"/>)"
                                 R"(<set_combo_actions action_list="twice" event="(layer)|b" count="2"/>)"
                                 R"(<set_combo_actions event="c" count="2"/>)"
                                 R"(<set_combo_broke_actions action_list="broken"/>)"));
    EXPECT_EQ(entries(), (std::vector<std::pair<Names, std::uint32_t>>{
                             {{"any"}, 2}, {{"hall", "b"}, 2}, {{"c"}, 2}}));
    test::markLog().clear();
    // The raw string needs the x delimiter because the text itself holds a parenthesis followed by
    // a quote. "(layer)" and "hall" are the same name once evaluated, so the two events count as 1
    // and 2.
    ASSERT_TRUE(runActions(hall, R"x(<combo_event event="(layer)"/><combo_event event="hall"/>)x"));
    EXPECT_EQ(test::takeMarks(), (Log{"twice"}));
    ASSERT_TRUE(runActions(hall, R"(<combo_event event="c"/><combo_event event="c"/>)"));
    EXPECT_EQ(test::takeMarks(), (Log{"broken"})) << "c's own entry has no list and wins over any";
    // The first d breaks c's combo, and the second reaches count 2 with no entry of its own, so
    // "any" runs.
    ASSERT_TRUE(runActions(hall, R"(<combo_event event="d"/><combo_event event="d"/>)"));
    EXPECT_EQ(test::takeMarks(), (Log{"broken", "any"}));

    // An empty reference leaves no broken list.
    ASSERT_TRUE(runActions(hall, R"(<set_combo_broke_actions/><break_combo/>)"));
    // The combo of d was still running at count 2, so break_combo would have logged "broken" had a
    // list been left.
    EXPECT_TRUE(test::takeMarks().empty());
    EXPECT_EQ(combo.currentCount(), 0u);
}

} // namespace
} // namespace kesto
