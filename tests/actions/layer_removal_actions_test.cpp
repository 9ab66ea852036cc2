// "remove_layer" and the holds on a layer's removal ("suspend_remove_layer",
// "resume_remove_layer"): a held removal hides the layer and waits, on its
// own or holding its list, until the holds end, the layer goes, or a load of
// the layer takes it back.

#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "script/action_run.h"
#include "tests/support/layer_stack_probes.h"
#include "tests/support/packed_data.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

using test::DestroyedLog;
using test::markLog;
using test::Names;
using test::stackNames;
using test::tickScene;

// The first mark counts how often the panel is hidden. The second would betray a repeated load, as
// the fixture clears the log after the first one.
constexpr const char* kPanel = "<layer>"
                               "<hidden_actions><test_mark tag=\"panel hidden\"/></hidden_actions>"
                               "<start_actions><test_mark tag=\"panel starts\"/></start_actions>"
                               "</layer>";

// Three loaded layers stand on the stack with the panel in the middle, so both its removal and a
// move to either end change the list of names. Tests run actions about a chosen layer, then tick
// the scene to let waiting actions and posted removals proceed.
class LayerRemovalTest : public test::ScreenActionScene {
protected:
    LayerRemovalTest()
    {
        test::DataFiles files = layerFiles("panel", kPanel);
        for (const char* name : {"base", "top"})
            for (auto& file : layerFiles(name))
                files.push_back(file);
        // An expectation rather than an assertion, since a fatal assertion cannot be used in a
        // constructor. The files must be packed before the loads below, whose order becomes the
        // stack's order from the bottom up.
        EXPECT_TRUE(data.pack(files));
        loadedLayer("base");
        panel = loadedLayer("panel");
        loadedLayer("top");
        markLog().clear();
    }

    Layer* panel = nullptr;
};

TEST_F(LayerRemovalTest, AnUnheldRemovalIsPostedWithoutHidingTheLayer)
{
    // The list finishes at once: the removal is only posted, and a layer that is not on the stack
    // is passed over without stopping the list.
    EXPECT_TRUE(runActions(nullptr, R"(<remove_layer layer="panel"/><remove_layer layer="nowhere"/>)"));
    EXPECT_TRUE(panel->shown);
    EXPECT_EQ(stackNames(), (Names{"base", "panel", "top"}));
    DeferredCallQueue::instance().run();
    EXPECT_EQ(stackNames(), (Names{"base", "top"}));
    EXPECT_TRUE(markLog().empty());
}

TEST_F(LayerRemovalTest, HoldsAreCountedAndNeverGoBelowZero)
{
    // Ending a hold that was never begun must leave no debt, or the next suspend would be
    // cancelled out and hold nothing.
    runActions(panel, "<resume_remove_layer/>");
    EXPECT_EQ(panel->removeHold, 0u);
    runActions(nullptr, R"(<suspend_remove_layer layer="panel"/><suspend_remove_layer layer="panel"/>)"
                        R"(<resume_remove_layer layer="panel"/><suspend_remove_layer layer="nowhere"/>)");
    // Two holds less one leave one, and the hold on an unknown layer counts for nobody.
    EXPECT_EQ(panel->removeHold, 1u);
}

TEST_F(LayerRemovalTest, AHeldRemovalHidesTheLayerAndWaitsOnItsOwnUntilTheHoldEnds)
{
    runActions(panel, "<suspend_remove_layer/>");
    // The action is run directly because its result tells the two kinds of waiting apart:
    // detached, it waits by itself while its list goes on.
    auto remove = makeAction(R"(<remove_layer layer="panel"/>)");
    Context context;
    void* state = nullptr;
    EXPECT_EQ(remove->run(&context, &state), kActionDetach);
    // Cancelling must free what the run kept in its state and reset it, so that only the removal
    // started from the list below is left waiting.
    remove->cancel(&context, &state);
    EXPECT_EQ(state, nullptr);

    EXPECT_TRUE(runActions(nullptr, R"(<remove_layer layer="panel"/><test_mark tag="goes on"/>)"));
    EXPECT_FALSE(panel->shown) << "hidden at once";
    // The direct run above already hid the panel, so the removal in the list finds it hidden and
    // adds no second mark.
    EXPECT_EQ(markLog(), (Names{"panel hidden", "goes on"})) << "hidden once";
    for (int tick = 0; tick < 3; ++tick)
        tickScene();
    EXPECT_EQ(stackNames(), (Names{"base", "panel", "top"}));

    runActions(nullptr, R"(<resume_remove_layer layer="panel"/>)");
    // One tick lets the waiting action see that the hold is over and post the removal; the next
    // carries the removal out.
    tickScene();
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"base", "top"})) << "removed on a later tick";
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

TEST_F(LayerRemovalTest, ABlockingRemovalHoldsItsListUntilTheHoldEnds)
{
    runActions(panel, "<suspend_remove_layer/>");
    auto remove = makeAction(R"(<remove_layer layer="panel" block="1"/>)");
    Context context;
    void* state = nullptr;
    EXPECT_EQ(remove->run(&context, &state), kActionSuspend);
    remove->cancel(&context, &state);

    // False means that the list has not finished: the mark behind the removal is still to come.
    EXPECT_FALSE(runActions(nullptr, R"(<remove_layer layer="panel" block="1"/><test_mark tag="after"/>)"));
    for (int tick = 0; tick < 3; ++tick)
        tickScene();
    EXPECT_EQ(markLog(), (Names{"panel hidden"})) << "the list waits";
    runActions(panel, "<resume_remove_layer/>");
    tickScene();
    // The action is done as soon as it has posted the removal, so the list goes on one tick before
    // the panel leaves the stack.
    EXPECT_EQ(markLog().back(), "after");
    EXPECT_EQ(stackNames(), (Names{"base", "panel", "top"})) << "the removal is posted";
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"base", "top"}));
}

TEST_F(LayerRemovalTest, AWaitingRemovalEndsWhenItsLayerGoes)
{
    runActions(panel, "<suspend_remove_layer/>");
    EXPECT_FALSE(runActions(nullptr, R"(<remove_layer layer="panel" block="1"/><test_mark tag="after"/>)"));
    // A removal posted straight to the stack does not ask about holds; they bind only the action.
    LayerStack::postRemove(panel);
    DestroyedLog destroyed;
    tickScene();
    EXPECT_EQ(destroyed.names, (Names{"panel"}));
    EXPECT_EQ(markLog().back(), "after");
    // Had the waiting action posted a removal of its own when the panel went, it would come due in
    // this tick.
    tickScene();
    EXPECT_EQ(destroyed.names, (Names{"panel"})) << "nothing else is removed";
    EXPECT_EQ(stackNames(), (Names{"base", "top"}));
}

// The run in the destroyed layer is cancelled while the layer's destruction
// is being told to the listeners, its record's listener among them.
TEST_F(LayerRemovalTest, ARemovalRunningInALayerThatGoesIsCancelledAndTheLayerStays)
{
    runActions(panel, "<suspend_remove_layer/>");
    SpriteContainer* top = LayerStack::top();
    // The removal is detached but still belongs to a run about the top layer, so it ends with that
    // layer and not with the panel.
    runActions(top, R"(<remove_layer layer="panel"/>)");
    LayerStack::postRemove(top);
    tickScene();
    runActions(panel, "<resume_remove_layer/>");
    // Two ticks are enough for a waiting removal to be posted and carried out, so a panel still
    // there shows that none was waiting.
    tickScene();
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"base", "panel"})) << "the layer stays where it is, hidden";
    EXPECT_FALSE(panel->shown);
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

// The screen change destroys the layer before its removal comes, and the new
// screen may take over the layer's address.
TEST_F(LayerRemovalTest, ARemovalPostedBehindAScreenChangeLeavesTheNewScreen)
{
    // An action without a layer name means the run's own layer. Both changes are posted in list
    // order, so by the time the removal comes due its target is gone, and comparing addresses
    // alone could remove "b".
    runActions(LayerStack::top(), R"(<set_screen screen="b"/><remove_layer/>)");
    tickScene();
    EXPECT_EQ(stackNames(), (Names{"b"}));
}

TEST_F(LayerRemovalTest, ALoadOfTheLayerTakesItBackFromTheWaitingRemoval)
{
    runActions(panel, "<suspend_remove_layer/>");
    runActions(nullptr, R"(<remove_layer layer="panel"/>)");
    auto load = makeAction(R"(<load_screen screen="panel"/>)");
    Context context;
    void* state = nullptr;
    // The first run suspends even though the panel is already loaded, and keeps the layer in its
    // state; the second run finds it ready and finishes.
    EXPECT_EQ(load->run(&context, &state), kActionSuspend);
    EXPECT_EQ(state, panel) << "the same layer";
    EXPECT_EQ(stackNames(), (Names{"base", "top", "panel"})) << "moved to the top";
    EXPECT_EQ(load->run(&context, &state), kActionDone) << "already loaded";
    EXPECT_EQ(markLog(), (Names{"panel hidden"})) << "not loaded again";
    // With the hold gone, a removal still waiting would take the panel within these ticks.
    runActions(panel, "<resume_remove_layer/>");
    for (int tick = 0; tick < 3; ++tick)
        tickScene();
    EXPECT_EQ(stackNames(), (Names{"base", "top", "panel"})) << "the removal was given up";
    EXPECT_EQ(actionRunRecordCount(), 0u);
}

TEST_F(LayerRemovalTest, ALoadOfAHeldTopmostLayerMovesItOutOfTheSlot)
{
    // Locking moves the panel out of the stack into the topmost slot and removes the layer above
    // it, which is why "top" is absent from the final names.
    runActions(nullptr, R"(<lock_top_layer layer="panel"/>)");
    tickScene();
    ASSERT_EQ(LayerStack::state().topmostLayer, panel);
    runActions(panel, R"(<suspend_remove_layer/><remove_layer/>)");
    runActions(nullptr, R"(<load_screen screen="panel" insert_below="base"/>)");
    // The slot must be given up as the panel goes back into the stack, or the layer would be in
    // both places.
    EXPECT_EQ(LayerStack::state().topmostLayer, nullptr);
    EXPECT_EQ(stackNames(), (Names{"panel", "base"}));
}

} // namespace
} // namespace kesto
