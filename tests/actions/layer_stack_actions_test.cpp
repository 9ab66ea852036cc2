// The actions on the stack's top, its topmost slot and the level layer:
// "lock_top_layer", "unlock_top_layer", "float_top_layer",
// "unfloat_top_layer", "remove_top_layer" and "set_level_layer".

#include "core/deferred_call_queue.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "tests/support/layer_stack_probes.h"
#include "tests/support/screen_action_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

using test::DestroyedLog;
using test::Names;
using test::stackNames;

// Tests begin with an empty stack and push bare layers onto it. Names are listed from the bottom
// up and leave out the layer in the topmost slot, which is read separately. Posted changes happen
// only when a test dispatches them, so the state before and after can be checked.
class LayerStackActionTest : public test::ScreenActionScene {
protected:
    // Layers without files: they load at once when stepped.
    static Layer* push(const std::string& name) { return loadLayer(name, true, true, nullptr); }
    static void dispatch() { DeferredCallQueue::instance().run(); }
    static SpriteContainer* topmost() { return LayerStack::state().topmostLayer; }
};

TEST_F(LayerStackActionTest, AFloatingTopStaysOnTopAndItsRemovalTakesTheLayerUnderIt)
{
    runActions(nullptr, "<float_top_layer/>");
    EXPECT_FALSE(LayerStack::state().floatTop) << "nothing floats on an empty stack";
    push("first");
    push("second");
    push("third");
    // Floating takes effect at once and the removal later, so when it is dispatched "third"
    // already floats and "second", right below it, goes instead. A new layer is likewise put in
    // under the floating one.
    runActions(nullptr, "<float_top_layer/><remove_top_layer/>");
    EXPECT_TRUE(LayerStack::state().floatTop);
    EXPECT_EQ(stackNames(), (Names{"first", "second", "third"})) << "the removal is posted";
    dispatch();
    EXPECT_EQ(stackNames(), (Names{"first", "third"}));
    push("fourth");
    EXPECT_EQ(stackNames(), (Names{"first", "fourth", "third"}));
    // The float ends before the posted removal is dispatched, so this time the real top, "third",
    // is taken.
    runActions(nullptr, "<unfloat_top_layer/><remove_top_layer/>");
    EXPECT_FALSE(LayerStack::state().floatTop);
    dispatch();
    EXPECT_EQ(stackNames(), (Names{"first", "fourth"}));
}

TEST_F(LayerStackActionTest, LockingANamedLayerRemovesTheLayersAboveItAndWaitsForTheChange)
{
    push("first");
    Layer* second = push("second");
    push("third");
    DestroyedLog destroyed;
    // Running the action by hand with one state shows both halves of the wait: it suspends after
    // posting, and the same call finishes once the change has been made.
    auto lock = makeAction(R"(<lock_top_layer layer="second"/>)");
    Context context;
    void* state = nullptr;
    EXPECT_EQ(lock->run(&context, &state), kActionSuspend);
    EXPECT_EQ(stackNames(), (Names{"first", "second", "third"})) << "posted";
    dispatch();
    EXPECT_EQ(topmost(), second);
    // The locked layer has left the stack for the slot, while "third", which stood above it, is
    // destroyed.
    EXPECT_EQ(stackNames(), (Names{"first"}));
    EXPECT_EQ(destroyed.names, (Names{"third"}));
    EXPECT_EQ(lock->run(&context, &state), kActionDone) << "the list resumes once the stack has changed";

    EXPECT_TRUE(runActions(nullptr, "<unlock_top_layer/>"));
    EXPECT_EQ(topmost(), nullptr);
    EXPECT_EQ(stackNames(), (Names{"first", "second"})) << "back on top, at once";
}

// A name that is not on the stack is never met walking down from the top:
// nothing is removed, and the current top is locked.
TEST_F(LayerStackActionTest, LockingALayerOffTheStackLocksTheCurrentTop)
{
    for (const char* element :
         {R"(<lock_top_layer layer="held"/>)", R"(<lock_top_layer layer="nowhere"/>)", "<lock_top_layer/>"}) {
        // Each round starts from an empty stack and slot, so one spelling of the action cannot
        // affect the next.
        LayerStack::shutdown();
        Layer* held = loadLayer("held", true, false, nullptr);
        // The layer sits in the slot and not on the stack, so naming it is no different from
        // naming one that does not exist.
        LayerStack::putTopmost(held);
        push("low");
        Layer* high = push("high");
        DestroyedLog destroyed;
        // Even with no such layer to find, the list waits for the posted change.
        EXPECT_FALSE(runActions(nullptr, element)) << element;
        dispatch();
        EXPECT_EQ(topmost(), high) << element;
        EXPECT_EQ(stackNames(), (Names{"low"})) << element;
        EXPECT_EQ(destroyed.names, (Names{"held"})) << "the old topmost layer makes room; " << element;
    }
}

TEST_F(LayerStackActionTest, TheLevelLayerIsTheNamedLayerOrNone)
{
    Layer* hall = push("hall");
    Layer* room = push("room");
    runActions(room, R"(<set_level_layer layer="hall"/>)");
    EXPECT_EQ(LayerStack::state().levelLayer, hall);
    // "(layer)" stands for the run's own layer, here the room. The raw string has a delimiter
    // because the value ends in a bracket and a quote.
    runActions(room, R"x(<set_level_layer layer="(layer)"/>)x");
    EXPECT_EQ(LayerStack::state().levelLayer, room);
    // An unknown name clears the level layer instead of leaving the room in place.
    runActions(room, R"(<set_level_layer layer="nowhere"/>)");
    EXPECT_EQ(LayerStack::state().levelLayer, nullptr);
    // The hall is set first, so the null below must come from the second action and is not left
    // over from the step before.
    runActions(room, R"(<set_level_layer layer="hall"/><set_level_layer/>)");
    EXPECT_EQ(LayerStack::state().levelLayer, nullptr) << "an empty layer is none, not the context's";
}

} // namespace
} // namespace kesto
