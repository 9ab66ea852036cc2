// Watched pointers to sprites and containers: the destruction of the object
// clears every watch of it, copies included, and marks them lost.

#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "script/scene_events.h"
#include "script/watched.h"
#include "tests/support/test_container.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kesto {
namespace {

// The hooks must be connected before a watched object dies, since they carry its destruction to
// the watches. They are disconnected after each test so that none stays active in the next one.
class WatchedTest : public ::testing::Test {
protected:
    WatchedTest() { connectWatchedHooks(); }
    ~WatchedTest() override { disconnectStartupHooks(); }
};

TEST_F(WatchedTest, TheDestructionOfTheObjectClearsEveryWatchOfIt)
{
    auto* kept = new test::TestSprite("kept");
    auto* doomed = new test::TestSprite("doomed");
    Watched<Sprite> watch(doomed);
    // This copy sits on the heap so that it can be destroyed on its own once the object is gone.
    auto copy = std::make_unique<Watched<Sprite>>(watch);
    Watched<Sprite> other(kept);
    Watched<Sprite> none;
    std::vector<Watched<Sprite>> many(5, Watched<Sprite>(doomed));

    delete doomed;
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_TRUE(watch.lost());
    EXPECT_EQ(copy->get(), nullptr);
    // Destroying a watch that was already cleared must leave the remaining watches intact.
    copy.reset();
    for (const Watched<Sprite>& each : many)
        EXPECT_TRUE(each.lost());
    EXPECT_EQ(other.get(), kept);
    EXPECT_FALSE(other.lost());
    // A watch that never had an object is null but not lost; lost means that an object was there
    // and died.
    EXPECT_FALSE(none.lost());

    // Given a new object, a watch is no longer lost.
    watch = kept;
    EXPECT_FALSE(watch.lost());
    delete kept;
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_EQ(other.get(), nullptr);
}

TEST_F(WatchedTest, AContextLosesItsContainerWhenTheLayerIsDestroyed)
{
    test::TestContainer room(baseElementRegistry(), "room", false);
    auto* key = new test::TestSprite("key");
    room.addSprite(key, nullptr);
    WatchedContext context(Context{&room, key, nullptr});
    WatchedContext empty;
    EXPECT_FALSE(context.lost());
    // The event is fired by hand and room itself stays alive, so it is the event that clears the
    // container.
    fireEvent<EventDestroyingLayerArgListType>(&room);
    EXPECT_TRUE(context.lost());
    EXPECT_EQ(context.get().container, nullptr);
    // The sprite was not destroyed and stays readable; losing one part is enough for the whole
    // context to count as lost.
    EXPECT_EQ(context.get().sprite, key);
    EXPECT_FALSE(empty.lost());
}

} // namespace
} // namespace kesto
