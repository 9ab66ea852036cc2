// The hints of the active profile: the count and its maximum, the lists
// that show the count, and the requests that point at an unfound item of the
// current item list or at an unsolved target of a layer's solve state.

#include "core/event.h"
#include "core/random_stream.h"
#include "games/puzzle_registration.h"
#include "games/solve_item.h"
#include "games/solve_state.h"
#include "script/scene_events.h"
#include "state/hints_section.h"
#include "state/item_list_section.h"
#include "tests/state/state_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Names = std::vector<std::string>;

// A solve item whose unsolved targets are the sprites it is given.
class TargetsItem : public SolveItem {
public:
    // Adds to the totals instead of setting them, so the counts of other items are kept. Without
    // targets it reports itself solved.
    bool evaluate(Layer*, int& total, int& solved) override
    {
        total += static_cast<int>(targets.size());
        solved += 0;
        return targets.empty();
    }
    // Appends in the order given, so a target's index is known when no other item has added any.
    void collectUnsolved(Layer*, std::vector<Sprite*>& out) override
    {
        out.insert(out.end(), targets.begin(), targets.end());
    }
    bool isLoading() override { return false; }

    std::vector<Sprite*> targets;
};

// Each possible outcome of a request has its own list in the room, and each list leaves a mark
// with its name. The marks that request() returns therefore tell which outcome was chosen and, for
// a hint, which sprite it points at.
class HintActionsTest : public test::StateActionScene {
protected:
    HintActionsTest()
    {
        registerPuzzleNames();
        // The "(sprite)" in a mark is replaced when the list runs for a sprite, giving "hint a".
        // An outcome without a sprite leaves the word as it is.
        for (const char* name : {"hint", "no_hint", "no_item", "all_found"})
            room->actionLists[name] = test::markingList(std::string(name) + " (sprite)");
        // A fixed seed makes the picks repeatable; the first number drawn after seed 1 is 16807.
        RandomStream::get("")->reseed(1);
        test::markLog().clear();
    }

    static profileSections::Hints& hints() { return *activeSection<profileSections::Hints>(); }
    static profileSections::ItemList& items() { return *activeSection<profileSections::ItemList>(); }

    // A block of the room whose list holds every item named, all drawn, then
    // started.
    void startList(const Names& names)
    {
        test::ParsedDocument element("<solve_block name=\"hunt\" item_count=\"all\" save=\"0\"/>");
        // The block goes through its stages in order: created, filled with items, loaded,
        // starting, started. The items are added while it is still being filled.
        items().solveBlockCreated("hunt", element.get(), room);
        for (const std::string& name : names)
            items().addItem(name, SharedPtr<ActionSet>(new ActionSet), {}, {}, "", false, false, false);
        items().solveBlockLoaded("hunt");
        items().solveBlockStarting("hunt");
        items().solveBlockStarted("hunt");
    }
    Names request(const std::string& action)
    {
        // The action is pasted in right after the bracket, so it may bring attributes of its own,
        // as in hint_item free="1".
        runActions("<" + action + " hint_action_list=\"hint\" no_hint_action_list=\"no_hint\" "
                                  "no_item_action_list=\"no_item\" all_found_action_list=\"all_found\"/>",
                   Context{room});
        return test::takeMarks();
    }
};

TEST_F(HintActionsTest, AddingStopsAtTheMaximum)
{
    // One below the maximum: the first add reaches 3, the second is refused and leaves the count
    // as it was.
    runActions("<set_hints number=\"2\" max=\"3\"/>");
    EXPECT_EQ(branch("<add_hint/>"), "true");
    EXPECT_EQ(hints().number, 3u);
    EXPECT_EQ(branch("<add_hint/>"), "false");
    EXPECT_EQ(hints().number, 3u);
}

TEST_F(HintActionsTest, TheListOfACountRunsWhenThePlayerHoldsThatMany)
{
    room->actionLists["two"] = test::markingList("two");
    room->actionLists["none"] = test::markingList("none");
    // The list without a number belongs to the count 0, so it stays silent while two hints are
    // held.
    runActions("<set_hints number=\"2\" max=\"5\"/><set_update_hint_actions action_list=\"two\" number=\"2\"/>"
               "<set_update_hint_actions action_list=\"none\"/>",
               Context{room});
    EXPECT_EQ(test::takeMarks(), (Names{"two"})) << "at once, for the count held";
    runActions("<update_hint_display/>");
    EXPECT_EQ(test::takeMarks(), (Names{"two"}));

    addSprite(room, "a");
    startList({"a"});
    // The hint is still spent, from 2 to 1, but the lists for the count are not run.
    EXPECT_EQ(request("hint_item update_display=\"0\""), (Names{"hint a"}));
    EXPECT_EQ(hints().number, 1u);
    // The list for the new count runs before the hint's own list.
    EXPECT_EQ(request("hint_item"), (Names{"none", "hint a"})) << "the last hint spent shows the count 0";

    fireEvent<EventLayerTransitionArgListType>();
    // The count is 2 again, which would have run the list "two" had it still been registered.
    runActions("<set_hints number=\"2\" max=\"5\"/><update_hint_display/>");
    EXPECT_TRUE(test::takeMarks().empty()) << "a screen change drops the lists";
}

TEST_F(HintActionsTest, HintItemWithoutHintsSpendsNothingUnlessItIsFree)
{
    addSprite(room, "a");
    startList({"a"});
    // No hints were set, so the count is 0 and the request is turned down although a could be
    // pointed at.
    EXPECT_EQ(request("hint_item"), (Names{"no_hint (sprite)"}));
    EXPECT_EQ(hints().number, 0u);
    EXPECT_EQ(request("hint_item free=\"1\""), (Names{"hint a"}));
    EXPECT_EQ(hints().number, 0u);
}

TEST_F(HintActionsTest, HintItemPicksAShownUnfoundItemOfTheTopLayerWithItems)
{
    runActions("<set_hints number=\"5\" max=\"5\"/>");
    EXPECT_EQ(request("hint_item"), (Names{"all_found (sprite)"})) << "no item list at all";

    for (const char* name : {"a", "b", "c"})
        addSprite(room, name);
    Layer* upper = pushLayer("upper");
    addSprite(upper, "x");
    addSprite(upper, "y");
    // The list mixes items of two layers; the upper one has items of its own, so the choice is
    // between x and y.
    startList({"a", "b", "c", "upper:x", "upper:y"});
    // Reseeding right before the request makes its draw the first one. The expected name is asked
    // from the list, so the test does not depend on the order of the items.
    RandomStream::get("")->reseed(1);
    std::string second = items().hintableSprite(1, upper)->name;
    EXPECT_EQ(request("hint_item"), (Names{"hint " + second})) << "16807 mod 2 is 1: the second of the top layer";
    items().recordFound(upper->findSprite(second));
    // One of the two is now found and the other hidden. The room's three items are still open but
    // are not considered while the upper layer is shown.
    upper->findSprite(second == "x" ? "y" : "x")->visible = false;
    EXPECT_EQ(request("hint_item"), (Names{"no_item (sprite)"})) << "found and hidden items, not a lower layer's";
    EXPECT_EQ(hints().number, 4u);

    // With the upper layer hidden, the room is the top layer with items, and its three are the
    // candidates.
    upper->shown = false;
    RandomStream::get("")->reseed(1);
    second = items().hintableSprite(1, room)->name;
    EXPECT_EQ(request("hint_item"), (Names{"hint " + second})) << "16807 mod 3 is 1: the second in list order";
    EXPECT_EQ(hints().number, 3u);
}

TEST_F(HintActionsTest, HintSpriteAsksTheLayersSolveState)
{
    runActions("<set_hints number=\"5\" max=\"5\"/>");
    push("plain");
    // A layer that has nothing to solve is told apart from one that is solved: this gives no_item,
    // the solved puzzle below all_found.
    EXPECT_EQ(request("hint_sprite layer=\"plain\""), (Names{"no_item (sprite)"})) << "no solve state";

    Layer* puzzle = pushLayer("puzzle");
    auto* item = new TargetsItem();
    puzzle->solveState->items.push_back(item);
    // Without a layer attribute the request goes to the puzzle, which was pushed last, and not to
    // the room it is run in.
    EXPECT_EQ(request("hint_sprite"), (Names{"all_found (sprite)"})) << "solved";
    for (const char* name : {"p", "q", "r"})
        item->targets.push_back(addSprite(puzzle, name));
    // This is the first draw since the fixture's seed: 16807 mod 3 is 1, the second of p, q and r.
    // The two requests before it spent nothing, so the count drops from 5 to 4.
    EXPECT_EQ(request("hint_sprite"), (Names{"hint q"}));
    EXPECT_EQ(hints().number, 4u);
    EXPECT_EQ(request("hint_sprite layer=\"room\""), (Names{"no_item (sprite)"})) << "nothing to solve there";
}

} // namespace
} // namespace kesto
