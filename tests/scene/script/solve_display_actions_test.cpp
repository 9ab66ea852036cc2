// "set_solve_display": which flipbook shows which solve count; and
// "set_solve_actions": the list run at the start of every solve check.

#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/action_registration.h"
#include "scene/script/named_lookup.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/packed_data.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace kesto {
namespace {

// The board has one sprite of the flipbook kind and one plain sprite. The plain one is put in both
// of the board's own displays as a marker: if it is still there after an action, that display was
// not touched.
class SolveDisplayActionTest : public test::ScreenActionScene {
protected:
    SolveDisplayActionTest()
    {
        registerActions();
        // The kinds are registered before the flipbook's kind id is asked for below.
        registerSpriteKinds();
        board = loadLayer("board", true, true, nullptr);
        flipbook = addSprite("counter", FlipbookSprite::registeredKindId());
        plain = addSprite("plain", 0);
        board->solveDisplay = plain;
        board->blockDisplay = plain;
    }

    Sprite* addSprite(const char* name, int kind)
    {
        auto* sprite = new test::TestSprite(name, kind);
        board->addSprite(sprite, nullptr);
        return sprite;
    }

    static void resetGlobals()
    {
        // The displays for the whole stack live in the shared stack state, not in the layer, so
        // they are cleared here for a test that reads them.
        LayerStack::State& stack = LayerStack::state();
        stack.solveDisplay = stack.blockDisplay = nullptr;
        stack.solveDisplayFromZero = stack.blockDisplayFromZero = false;
    }

    Layer* board = nullptr;
    Sprite* flipbook = nullptr;
    Sprite* plain = nullptr;
};

// Without a layer the sums over the stack get the display; the context
// container's own displays stay as they were.
TEST_F(SolveDisplayActionTest, WithoutALayerTheGlobalDisplaysAreSet)
{
    const LayerStack::State& stack = LayerStack::state();
    ASSERT_TRUE(runActions(board, R"(<set_solve_display flipbook="counter" show_all="1"/>)"));
    EXPECT_EQ(stack.solveDisplay, flipbook);
    // The attribute "show_all" ends up as the from-zero flag of the display that is set; without
    // it the flag is false, as the secondary case below shows.
    EXPECT_TRUE(stack.solveDisplayFromZero);
    EXPECT_EQ(stack.blockDisplay, nullptr);
    EXPECT_EQ(board->solveDisplay, plain);

    // The secondary attribute selects the block display, and the solve display set above is a
    // separate slot.
    ASSERT_TRUE(runActions(board, R"(<set_solve_display flipbook="counter" secondary="1"/>)"));
    EXPECT_EQ(stack.blockDisplay, flipbook);
    EXPECT_FALSE(stack.blockDisplayFromZero);
    EXPECT_EQ(board->blockDisplay, plain);

    // Only the slot the action addresses is cleared. This one is not secondary, so the block
    // display keeps the counter from the step before.
    ASSERT_TRUE(runActions(board, "<set_solve_display/>"));
    EXPECT_EQ(stack.solveDisplay, nullptr) << "no flipbook clears the display";
    EXPECT_EQ(stack.blockDisplay, flipbook);
}

// A flipbook path that finds nothing, or a sprite of another kind, sets no
// display: the old one is cleared.
TEST_F(SolveDisplayActionTest, AFlipbookThatIsNotFoundClearsTheDisplay)
{
    for (const char* element : {R"(<set_solve_display layer="board" flipbook="nowhere"/>)",
                                R"(<set_solve_display layer="board" flipbook="plain"/>)"}) {
        // Put back before each element, so that null afterwards is the work of the action and not
        // left over from the previous round.
        board->solveDisplay = flipbook;
        ASSERT_TRUE(runActions(board, element));
        EXPECT_EQ(board->solveDisplay, nullptr) << element;
    }
}

TEST_F(SolveDisplayActionTest, WithALayerTheContainersOwnDisplaysAreSet)
{
    resetGlobals();
    // The actions run without a context container, so the flipbook path has to name its layer,
    // "board:counter". With the board as context, "counter" alone is enough.
    ASSERT_TRUE(runActions(nullptr, R"(<set_solve_display layer="board" flipbook="board:counter" show_all="1"/>)"));
    EXPECT_EQ(board->solveDisplay, flipbook);
    EXPECT_TRUE(board->solveDisplayFromZero);
    EXPECT_EQ(board->blockDisplay, plain);

    // A secondary display with an empty solve state name is the layer's block
    // display.
    ASSERT_TRUE(
        runActions(nullptr, R"(<set_solve_display layer="board" flipbook="board:counter" secondary="1"/>)"));
    EXPECT_EQ(board->blockDisplay, flipbook);
    EXPECT_FALSE(board->blockDisplayFromZero);

    // The global display was cleared at the start and must still be null: an unknown layer is not
    // treated like a missing layer attribute, which would have set it.
    ASSERT_TRUE(runActions(nullptr, R"(<set_solve_display layer="nowhere" flipbook="board:counter"/>)"));
    EXPECT_EQ(LayerStack::state().solveDisplay, nullptr) << "a layer that is not found sets nothing";
}

TEST_F(SolveDisplayActionTest, ASecondaryDisplayGoesToTheSolveStatesOfItsName)
{
    // Two named states make the choice visible: "coins" must pick the second and leave "gems"
    // without a display.
    board->secondaryStates.resize(2);
    board->secondaryStates[0].name = "gems";
    board->secondaryStates[1].name = "coins";
    ASSERT_TRUE(runActions(
        board,
        R"x(<set_solve_display layer="(layer)" flipbook="counter" secondary="1" solve_state="coins" show_all="1"/>)x"));
    EXPECT_EQ(board->secondaryStates[0].display, nullptr);
    EXPECT_EQ(board->secondaryStates[1].display, flipbook);
    EXPECT_TRUE(board->secondaryStates[1].fromZero);
    // With a state name given, the display goes to that state instead of the layer's block
    // display, which keeps its marker.
    EXPECT_EQ(board->blockDisplay, plain);
}

class SolveActionsTest : public test::ScreenActionScene {
protected:
    SolveActionsTest()
    {
        registerActions();
        // The list "check" leaves one mark for each run, so the number of marks is the number of
        // times it ran.
        EXPECT_TRUE(data.pack(
            layerFiles("hall", "<layer><action_list name=\"check\"><test_mark tag=\"check\"/></action_list></layer>")));
        hall = loadedLayer("hall");
        test::markLog().clear();
    }

    Layer* hall = nullptr;
};

TEST_F(SolveActionsTest, TheListRunsAtEverySolveCheckUntilAnEmptyReferenceStopsIt)
{
    ASSERT_TRUE(runActions(hall, R"(<set_solve_actions action_list="check"/>)"));
    // The reference is looked up when the action runs and the list found in the hall is stored in
    // the stack state, where the solve check takes it from.
    EXPECT_TRUE(LayerStack::state().checkSolveActions == findActionList("check", hall));
    // The list stays in place after a run, so two checks leave two marks.
    LayerStack::checkSolveState();
    LayerStack::checkSolveState();
    EXPECT_EQ(test::takeMarks(), (std::vector<std::string>{"check", "check"}));

    // An action without a reference empties the stored list, and a later check runs nothing.
    ASSERT_TRUE(runActions(hall, "<set_solve_actions/>"));
    EXPECT_TRUE(LayerStack::state().checkSolveActions.isEmpty());
    LayerStack::checkSolveState();
    EXPECT_TRUE(test::takeMarks().empty());
}

} // namespace
} // namespace kesto
