// "cache_screen", "purge_object_cache" and "cache_cursor".

#include "core/event.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/cursor_cache.h"
#include "scene/script/action_registration.h"
#include "scene/sprites/flipbook_cache.h"
#include "script/scene_events.h"
#include "tests/support/packed_data.h"
#include "tests/support/screen_action_scene.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class ObjectCacheActionTest : public test::ScreenActionScene {
protected:
    ObjectCacheActionTest()
    {
        registerActions();
        // The files of both screens are joined into one list because they are packed with a single
        // call.
        test::DataFiles files = layerFiles("extra");
        for (auto& file : layerFiles("shown"))
            files.push_back(file);
        EXPECT_TRUE(data.pack(files));
    }

    // Refers to the live list, so each call shows its present content.
    static const LayerStack::ContainerList& preloads() { return LayerStack::state().preloadList; }
};

TEST_F(ObjectCacheActionTest, TheScreenPreloadsAndTheActionWaitsUntilItHasLoaded)
{
    auto cache = makeAction(R"(<cache_screen screen="extra"/>)");
    Context context;
    // Carries the wait from one run() to the next: the same variable is passed until the action is
    // done, and a new wait starts from null.
    void* state = nullptr;
    EXPECT_EQ(cache->run(&context, &state), kActionSuspend);
    ASSERT_EQ(preloads().size(), 1u);
    SpriteContainer* extra = preloads().front();
    EXPECT_EQ(extra->name, "extra");
    EXPECT_EQ(LayerStack::top(), nullptr) << "the screen stays off the stack";
    int ticks = 0;
    // Each further run() asks whether the screen is still loading, and the tick in between lets
    // the loading go on. The limit of 100 keeps a screen that never finishes from hanging the
    // test; the check after the loop then fails.
    while (cache->run(&context, &state) == kActionSuspend && ticks < 100) {
        EXPECT_TRUE(extra->isLoading());
        test::tickScene();
        ++ticks;
    }
    EXPECT_FALSE(extra->isLoading());
    // More than one tick shows that the action really waited and did not just end on its second
    // run.
    EXPECT_GT(ticks, 1);

    // A screen already preloading is not loaded again.
    state = nullptr;
    // Nothing is left to wait for, so the action is done at once and leaves the state null.
    EXPECT_EQ(cache->run(&context, &state), kActionDone);
    EXPECT_EQ(preloads().size(), 1u);
    EXPECT_EQ(state, nullptr);
}

TEST_F(ObjectCacheActionTest, AScreenThatLeavesThePreloadListEndsTheWait)
{
    auto cache = makeAction(R"(<cache_screen screen="extra"/>)");
    Context context;
    void* state = nullptr;
    ASSERT_EQ(cache->run(&context, &state), kActionSuspend);
    // Destroys the screen while the action is still waiting for it. The next run() has to notice
    // that it has left the list and finish.
    LayerStack::destroyAll(LayerStack::state().preloadList);
    EXPECT_EQ(cache->run(&context, &state), kActionDone);
}

// A screen whose removal is pending is taken back onto the stack; the stack
// owns it, so the preload list must not.
TEST_F(ObjectCacheActionTest, AScreenTakenBackOntoTheStackIsNotPreloaded)
{
    SpriteContainer* shown = loadLayer("shown", true, true, nullptr);
    // The suspension has to come first: it keeps the removal pending, so the layer is still there
    // when cache_screen asks for it.
    EXPECT_TRUE(runActions(nullptr, R"(<suspend_remove_layer layer="shown"/><remove_layer layer="shown"/>)"
                           R"(<cache_screen screen="shown"/>)"));
    EXPECT_TRUE(preloads().empty());
    EXPECT_TRUE(LayerStack::contains(shown));
}

// Only the temporary holds go: a flipbook that something still shows stays
// alive, and the persistent holds stay.
TEST_F(ObjectCacheActionTest, PurgingDropsTheTemporaryHolds)
{
    // This pointer plays the part of something that still shows the flipbook. The "shown" entry
    // has it and a temporary hold, "held" has a temporary hold only, and "kept" has a persistent
    // one.
    SharedPtr<Flipbook> shown = getFlipbook("shown", "a");
    holdFlipbook("shown", "a", false);
    holdFlipbook("held", "b", false);
    holdFlipbook("kept", "c", true);
    FlipbookCache& cache = flipbookCache();
    ASSERT_EQ(cache.entries.size(), 3u);
    EXPECT_TRUE(runActions(nullptr, "<purge_object_cache/>"));
    EXPECT_TRUE(cache.temporaryHolds.empty());
    EXPECT_EQ(cache.persistentHolds.size(), 1u);
    // Of three entries, one goes: the local pointer keeps "shown" alive and the persistent hold
    // keeps "kept".
    EXPECT_EQ(cache.entries.size(), 2u);
    // The key joins the two names with a backslash.
    EXPECT_EQ(cache.entries.count("held\\b"), 0u);
}

// The cursor named by "mode", or else by the sprite the action runs for, is
// cached; with "lock" it outlives layer transitions.
TEST_F(ObjectCacheActionTest, TheCursorOfTheModeOrOfTheSpriteIsCached)
{
    // Connected ahead of the layer transition fired at the end of the test, which has to reach the
    // cursor cache.
    connectCursorHooks();
    test::TestSprite hand("hand");
    Context forHand{nullptr, &hand, nullptr};
    // With a sprite called "hand", the mode "(sprite)_busy" expands to "hand_busy". The last case
    // has an empty context, so its name comes from the mode alone.
    const struct {
        const char* element;
        Context context;
        const char* cached;
    } cases[] = {
        {"<cache_cursor/>", forHand, "hand"},
        {R"x(<cache_cursor mode="(sprite)_busy" lock="1"/>)x", forHand, "hand_busy"},
        {R"(<cache_cursor mode="arrow"/>)", Context{}, "arrow"},
    };
    for (const auto& c : cases) {
        auto cache = makeAction(c.element);
        Context context = c.context;
        void* state = nullptr;
        EXPECT_EQ(cache->run(&context, &state), kActionDone) << c.element;
        EXPECT_EQ(cursorNameMap().count(c.cached), 1u) << c.element;
    }
    auto nameless = makeAction("<cache_cursor/>");
    Context none;
    void* state = nullptr;
    // Having no name is not an error that holds up the script: the action still reports that it is
    // done.
    EXPECT_EQ(nameless->run(&none, &state), kActionDone);
    EXPECT_EQ(cursorNameMap().size(), 3u) << "without a mode or a sprite there is no name to cache";

    // Of the three cached cursors, "hand" and "arrow" were cached without a lock and go.
    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_EQ(cursorNameMap().size(), 1u);
    EXPECT_EQ(cursorNameMap().count("hand_busy"), 1u) << "the locked cursor stays";
}

} // namespace
} // namespace kesto
