// "load_screen", which inserts a screen where it is asked and waits for it
// to load, and "add_screen", which loads it within its run.

#include "platform/compat/win32.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "tests/support/layer_stack_probes.h"
#include "tests/support/packed_data.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

using test::markLog;
using test::Names;
using test::stackNames;

// Every test starts from the stack low, high (bottom to top) with an empty mark log. The screen
// "extra" loads in a few ticks and marks its start, while "stuck" cannot load until a later tick
// runs its load list.
class ScreenLoadTest : public test::ScreenActionScene {
protected:
    ScreenLoadTest()
    {
        test::DataFiles files = layerFiles("extra", "<layer><start_actions><test_mark tag=\"extra starts\"/>"
                                                    "</start_actions></layer>");
        for (auto& file : layerFiles("stuck", "<layer><load_actions wait=\"1\"><test_wait runs=\"1\"/>"
                                              "</load_actions></layer>"))
            files.push_back(file);
        EXPECT_TRUE(data.pack(files));
        // The order of these two calls makes "low" the bottom layer and "high" the top one, which
        // the expected stacks rely on.
        loadLayer("low", true, true, nullptr);
        loadLayer("high", true, true, nullptr);
        markLog().clear();
    }
};

TEST_F(ScreenLoadTest, TheScreenGoesUnderTheNamedLayerOrOnTopAndTheListWaitsForItsLoad)
{
    struct Case {
        const char* element;
        bool floatTop;
        Names stack;
    };
    // With a floating top, "high" keeps its place, so a screen meant for the top lands at the
    // second place: low, extra, high. Without it an unknown insert_below gives low, high, extra.
    const Case cases[] = {
        {R"(<load_screen screen="extra" insert_below="high"/>)", false, {"low", "extra", "high"}},
        {R"(<load_screen screen="extra" insert_below="nowhere"/>)", false, {"low", "high", "extra"}},
        {R"(<load_screen screen="extra"/>)", true, {"low", "extra", "high"}},
        // The layer stack's one rule of the floating top: whatever goes on
        // top goes under it, also when the named layer is not on the stack.
        {R"(<load_screen screen="extra" insert_below="nowhere"/>)", true, {"low", "extra", "high"}},
    };
    for (const Case& c : cases) {
        // This is state shared by the whole stack, so it is set in both directions and not just
        // when a case wants it.
        LayerStack::state().floatTop = c.floatTop;
        // The action is run by hand instead of in a list, so that the test holds its state pointer
        // and can look at the screen it waits for.
        auto load = makeAction(c.element);
        Context context;
        void* state = nullptr;
        EXPECT_EQ(load->run(&context, &state), kActionSuspend) << c.element;
        // The cast is right only while the action stores a SpriteContainer pointer in its state.
        // Storing another type there would need the same change here.
        auto* extra = static_cast<SpriteContainer*>(state);
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(stackNames(), c.stack) << c.element << (c.floatTop ? " floating" : "");
        // The waiting action must admit to the screen it holds in its state and to no other; the
        // bottom layer, "low", stands for the others.
        EXPECT_TRUE(load->refersTo(&context, &state, extra));
        EXPECT_FALSE(load->refersTo(&context, &state, LayerStack::bottom()));
        int ticks = 0;
        // Running the action again just polls: it suspends as long as the screen loads, with a
        // tick in between to move the load on.
        while (load->run(&context, &state) == kActionSuspend && ticks < 100) {
            EXPECT_TRUE(extra->isLoading());
            test::tickScene();
            ++ticks;
        }
        EXPECT_FALSE(extra->isLoading()) << c.element;
        EXPECT_GT(ticks, 1);
        // Puts the stack back to low, high for the next case.
        LayerStack::remove(extra);
    }
}

TEST_F(ScreenLoadTest, AddScreenLoadsTheScreenWithinItsRun)
{
    EXPECT_TRUE(runActions(nullptr, R"(<add_screen screen="extra"/><test_mark tag="after"/>)"));
    EXPECT_EQ(stackNames(), (Names{"low", "high", "extra"}));
    EXPECT_FALSE(LayerStack::top()->isLoading());
    // "extra starts" comes before "after", so the load and the start list were finished before the
    // list moved on to its next action.
    EXPECT_EQ(markLog(), (Names{"extra starts", "after"}));

    // The floating top is now "extra", left by the first part. The new screen therefore goes under
    // it, and it is put on the stack although no layer of that name was packed.
    LayerStack::state().floatTop = true;
    runActions(nullptr, R"(<add_screen screen="missing"/>)");
    EXPECT_EQ(stackNames(), (Names{"low", "high", "missing", "extra"})) << "under a floating top";
}

// Its load list waits for a runs step, which cannot come while the run holds
// the tick.
TEST_F(ScreenLoadTest, AddScreenGivesUpWaitingForALoadThatCannotEndWithinIt)
{
    // The exact comparison below works only with a clock that the sleeps alone move: 20000 sleeps
    // of 3 ms make 60000 ms. The unsigned subtraction also holds if the counter wraps in between.
    DWORD before = GetTickCount();
    EXPECT_TRUE(runActions(nullptr, R"(<add_screen screen="stuck"/>)"));
    SpriteContainer* stuck = LayerStack::top();
    EXPECT_EQ(stuck->name, "stuck");
    // Giving up leaves the screen on the stack, still loading, and the list counts as finished.
    // Later ticks can then run the load list and end the load.
    EXPECT_TRUE(stuck->isLoading());
    EXPECT_EQ(GetTickCount() - before, 60000u) << "a minute of 3 ms sleeps";
    EXPECT_GT(test::ticksToLoad(stuck), 0) << "then it loads over the ticks";
}

} // namespace
} // namespace kesto
