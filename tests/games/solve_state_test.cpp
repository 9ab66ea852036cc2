// The solve bookkeeping of a layer: a state stepping through its blocks,
// each passed by its bypass flag at its first visit or once its items are
// solved, then the state's own items, whose changes run the solve and
// unsolve lists.

#include "games/solve_block.h"
#include "games/solve_state.h"
#include "scene/containers/layer.h"
#include "state/flags_section.h"
#include "state/profile.h"
#include "state/state_registration.h"
#include "tests/support/recording_section.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_solve_item.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::markLog;
using test::TestSolveItem;
using Log = std::vector<std::string>;

// Drives a SolveState directly, without loading a document. The test items have figures that a
// test sets by hand, so each step of the state can be forced.
class SolveStateTest : public ::testing::Test {
protected:
    // Actions, state names and the recording section are registered before init starts the
    // profiles that the tests then use through activeSection.
    SolveStateTest()
    {
        test::registerTestActions();
        registerGameStateNames();
        test::RecordingSection::registerType();
        ProfileManager::init();
    }
    ~SolveStateTest() override { ProfileManager::shutdown(); }

    // A list that writes the tag into the mark log.
    static SharedPtr<ActionList> mark(const std::string& tag)
    {
        test::ParsedDocument list("<list><test_mark tag=\"" + tag + "\"/></list>");
        return makeActionList(list.get(), true);
    }

    // A block read from its element text, with its lists marking their kind.
    SolveBlock* addBlock(const std::string& elementText)
    {
        test::ParsedDocument element(elementText);
        state.addSolveBlock(element.get(), &layer);
        // Adding a block leaves it open for the items and lists that follow. Closing it here makes
        // later additions go to the state again.
        state.openBlock = false;
        SolveBlock* block = state.lastBlock();
        // The three lists carry different tags, so the log tells which of them ran and in what
        // order. They are set after the block is created, and solveActions is set here whatever
        // the element said.
        block->bypassActions = mark("bypass " + block->name);
        block->startActions = mark("start " + block->name);
        block->solveActions = mark("solve " + block->name);
        return block;
    }

    // Puts the item straight into the given vector, so the same helper serves a state and a block
    // and needs no current solve target. The returned pointer lets a test change the item's
    // figures later.
    TestSolveItem* addItem(std::vector<SolveItem*>& items, int targets, int solved)
    {
        auto* item = new TestSolveItem("", targets, solved);
        items.push_back(item);
        return item;
    }

    Layer layer{"room", false};
    SolveState state;
    // The progress through the blocks is kept outside the state: position is the index of the
    // block to visit next, and it equals the number of blocks once all are passed.
    SolveBlockCursor cursor;
};

// With no items nothing is left to solve, so the answer is true at once. The list runs on the
// change from unsolved, and the second update brings no change.
TEST_F(SolveStateTest, AStateWithNothingIsSolvedAtItsFirstUpdateOnce)
{
    state.solveActions = mark("solved");
    EXPECT_TRUE(state.update(&layer, cursor));
    EXPECT_TRUE(state.update(&layer, cursor));
    EXPECT_EQ(markLog(), (Log{"solved"}));
}

TEST_F(SolveStateTest, ABlockWithoutItemsIsPassedAtItsFirstVisit)
{
    // Cleared before the block is added, not after, so that "created intro" stays in the expected
    // log.
    markLog().clear();
    addBlock("<solve_block name=\"intro\"/>");
    addItem(state.items, 2, 0);
    EXPECT_FALSE(state.update(&layer, cursor));
    EXPECT_EQ(cursor.position, 1u) << "passed within the same update";
    // No list here writes the created, starting and started entries; the start list runs between
    // the last two. Without items the block is solved straight away, so its solve list follows in
    // the same update.
    EXPECT_EQ(markLog(), (Log{"created intro", "starting intro", "start intro", "started intro", "solve intro"}));
    EXPECT_EQ(state.total, 2) << "then the state's own items";
    // The list is let go once it has run, which is what keeps it from running twice.
    EXPECT_FALSE(state.lastBlock()->startActions) << "each block list runs once";
}

TEST_F(SolveStateTest, TheBypassFlagCountsOnlyAtTheFirstVisit)
{
    // This flag is set before the first update, while "later" is set only after block two has been
    // visited.
    activeSection<profileSections::Flags>()->saved.insert("seen");
    SolveBlock* bypassed = addBlock("<solve_block name=\"one\" bypass_flag=\"seen\"/>");
    // The item is unsolved, so only the flag can let block one pass. Neither its start list nor
    // its solve list runs, just the bypass list.
    addItem(bypassed->items, 1, 0);
    SolveBlock* held = addBlock("<solve_block name=\"two\" bypass_flag=\"later\"/>");
    TestSolveItem* item = addItem(held->items, 1, 0);
    markLog().clear();

    EXPECT_FALSE(state.update(&layer, cursor));
    EXPECT_EQ(markLog(), (Log{"bypass one", "starting two", "start two", "started two"}));
    EXPECT_EQ(cursor.position, 1u);

    activeSection<profileSections::Flags>()->saved.insert("later");
    markLog().clear();
    EXPECT_FALSE(state.update(&layer, cursor)) << "a flag set after the first visit bypasses nothing";
    EXPECT_TRUE(markLog().empty());
    item->solved = 1;
    // Block two is passed, and since the state has no items of its own, it is solved in the same
    // update.
    EXPECT_TRUE(state.update(&layer, cursor));
    EXPECT_EQ(markLog(), (Log{"solve two"}));
}

TEST_F(SolveStateTest, EveryChangeOfTheAnswerRunsItsList)
{
    state.solveActions = mark("solved");
    state.unsolveActions = mark("unsolved");
    TestSolveItem* item = addItem(state.items, 3, 1);
    markLog().clear();
    EXPECT_FALSE(state.update(&layer, cursor));
    EXPECT_TRUE(markLog().empty()) << "the first evaluation finds it unsolved: no change";
    EXPECT_EQ(state.total, 3);
    EXPECT_EQ(state.solvedCount, 1);
    // From 1 of 3 the item goes to 3, 2 and 3 solved. Each step crosses the line between solved
    // and unsolved, so each runs one list.
    for (int solved : {3, 2, 3}) {
        item->solved = solved;
        state.update(&layer, cursor);
    }
    EXPECT_EQ(markLog(), (Log{"solved", "unsolved", "solved"}));
}

TEST_F(SolveStateTest, WhileBlocksRemainTheStateKeepsItsFigures)
{
    SolveBlock* block = addBlock("<solve_block name=\"gate\"/>");
    addItem(block->items, 1, 0);
    // This item is already solved, 1 of 1. If the state looked at it too early, its total would be
    // 1 and "solved" would be in the log.
    TestSolveItem* own = addItem(state.items, 1, 1);
    state.solveActions = mark("solved");
    markLog().clear();
    EXPECT_FALSE(state.update(&layer, cursor));
    EXPECT_EQ(own->evaluations, 0) << "not evaluated while a block remains";
    EXPECT_EQ(state.total, 0);
    EXPECT_EQ(markLog(), (Log{"starting gate", "start gate", "started gate"}));
}

// The same calls land in different places depending on openBlock: in the block while it is open,
// otherwise in the state.
TEST_F(SolveStateTest, ItemsAndSolveListsGoToTheOpenBlock)
{
    test::ParsedDocument element("<solve_block name=\"b\"/>");
    layer.currentSolveTarget = &state;
    EXPECT_TRUE(SolveState::addSolveItem(&layer, new TestSolveItem("own")));
    // Called directly because the addBlock helper would close the block at once.
    state.addSolveBlock(element.get(), &layer);
    EXPECT_TRUE(SolveState::addSolveItem(&layer, new TestSolveItem("in block")));
    state.setSolveActions(mark("block"));
    state.openBlock = false;
    EXPECT_TRUE(SolveState::addSolveItem(&layer, new TestSolveItem("after")));
    state.setSolveActions(mark("state"));
    ASSERT_EQ(state.items.size(), 2u);
    EXPECT_EQ(static_cast<TestSolveItem*>(state.items[1])->id, "after");
    ASSERT_EQ(state.lastBlock()->items.size(), 1u);
    EXPECT_TRUE(state.lastBlock()->solveActions && state.solveActions);

    Layer other("other", false);
    auto* lost = new TestSolveItem();
    // This layer has no current solve target, so the item is refused and still belongs to the
    // caller, who has to delete it.
    EXPECT_FALSE(SolveState::addSolveItem(&other, lost)) << "no solve section read yet";
    delete lost;
}

} // namespace
} // namespace kesto
