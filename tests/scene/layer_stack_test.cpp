/*
 * Checks three duties of the layer lists: neighbour queries, the order in which shutdown destroys
 * containers, and a display capture request letting go of things that are gone. The tests place
 * named containers through the fixture's helpers, act through static LayerStack functions, then
 * compare the shared state or the events received.
 */
#include "core/event.h"
#include "scene/layer_stack.h"
#include "scene/region_sprite.h"
#include "scene/scene_events.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

class LayerStackTest : public test::SceneTest {};

TEST_F(LayerStackTest, QueriesOverTheStack)
{
    EXPECT_EQ(LayerStack::bottom(), nullptr);
    EXPECT_EQ(LayerStack::top(), nullptr);
    SpriteContainer* low = push("low");
    SpriteContainer* high = push("high");
    EXPECT_EQ(LayerStack::bottom(), low);
    EXPECT_EQ(LayerStack::top(), high);
    EXPECT_EQ(LayerStack::below(high), low);
    EXPECT_EQ(LayerStack::below(low), nullptr);
    EXPECT_EQ(LayerStack::below(nullptr), nullptr);
    SpriteContainer* apart = cache("apart");
    EXPECT_EQ(LayerStack::below(apart), nullptr) << "a container off the stack has nothing below";
}

TEST_F(LayerStackTest, ShutdownDestroysEveryListTopFirst)
{
    std::vector<std::string> destroyed;
    int transitions = 0;
    // The handler copies the name while the event runs, because the container no longer exists
    // when the names are compared.
    int layerId = Event<EventDestroyingLayerArgListType>::connect(
        [&destroyed](const EventDestroyingLayerArgListType& args) { destroyed.push_back(args.container->name); });
    int transitionId = Event<EventLayerTransitionArgListType>::connect(
        [&transitions](const EventLayerTransitionArgListType&) { ++transitions; });
    push("a");
    push("b");
    cache("c");
    topmost("t");
    LayerStack::setLevelLayer(LayerStack::top());

    LayerStack::shutdown();
    // Pushing a then b means the stack unwinds as b, a. The topmost layer t goes before it and the
    // cached c after it.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"t", "b", "a", "c"}));
    EXPECT_EQ(transitions, 1);
    const LayerStack::State& lists = LayerStack::state();
    EXPECT_TRUE(lists.stack.empty() && lists.cacheList.empty());
    EXPECT_EQ(lists.topmostLayer, nullptr);
    EXPECT_EQ(lists.levelLayer, nullptr);
    // Both handlers hold references to locals of this test, so they must be disconnected before it
    // returns.
    Event<EventDestroyingLayerArgListType>::disconnect(layerId);
    Event<EventLayerTransitionArgListType>::disconnect(transitionId);
}

TEST_F(LayerStackTest, TheCaptureRequestForgetsItsRegionAndItsContainerWhenTheyGo)
{
    LayerStack::connectStartupHooks();
    SpriteContainer* room = push("room");
    auto* region = new RegionSprite(room, nullptr, nullptr);
    room->addSprite(region, nullptr);
    LayerStack::state().displayCapture = {room, region};
    room->removeSprite(region);
    delete region;
    // The two pointers are cleared separately: deleting the region leaves the container set until
    // the room itself is removed.
    EXPECT_EQ(LayerStack::state().displayCapture.target, nullptr);
    EXPECT_EQ(LayerStack::state().displayCapture.container, room);
    LayerStack::remove(room);
    EXPECT_EQ(LayerStack::state().displayCapture.container, nullptr);
}

} // namespace
} // namespace kesto
