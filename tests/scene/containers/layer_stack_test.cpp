// The layer stack: its lists and their changes, the layer events, the update
// pass over a copy of the stack, the draw pass with its opaque cover and the
// loading screen, the pick from the top, and the solve check.

#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "core/view_layout.h"
#include "games/puzzle_registration.h"
#include "games/solve_state.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/region_sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "script/scene_events.h"
#include "tests/support/layer_stack_probes.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/test_solve_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::CoveringSprite;
using test::DestroyedLog;
using test::DisplaySprite;
using test::Names;
using test::namesOf;
using test::stackNames;
using test::TestContainer;
using test::TestSolveItem;

// The stack is reached through static functions and one shared LayerStack::state(), so the tests
// count on starting with empty lists. The helpers push, cache, topmost and newContainer are
// inherited; push puts the new container on top of the stack.
class LayerStackTest : public test::SceneTest {};

TEST_F(LayerStackTest, QueriesOverTheStack)
{
    // An empty stack answers with null and an empty name instead of failing, so callers can ask
    // without checking the size first.
    EXPECT_EQ(LayerStack::bottom(), nullptr);
    EXPECT_EQ(LayerStack::top(), nullptr);
    EXPECT_EQ(LayerStack::bottomName(), "");
    SpriteContainer* low = push("low");
    SpriteContainer* high = push("high");
    EXPECT_EQ(LayerStack::bottom(), low);
    EXPECT_EQ(LayerStack::top(), high);
    EXPECT_EQ(LayerStack::bottomName(), "low");
    EXPECT_EQ(LayerStack::below(high), low);
    EXPECT_EQ(LayerStack::above(low), high);
    EXPECT_EQ(LayerStack::below(low), nullptr);
    EXPECT_EQ(LayerStack::above(high), nullptr);
    // Null is accepted as a question and gets null back, just like a container that is not on the
    // stack.
    EXPECT_EQ(LayerStack::below(nullptr), nullptr);
    SpriteContainer* apart = cache("apart");
    EXPECT_EQ(LayerStack::below(apart), nullptr) << "a container off the stack has nothing below";
    EXPECT_EQ(LayerStack::above(apart), nullptr);
    // The two similar queries look at different lists. isResident takes a pointer and is true for
    // what cache() put on the cache list, while isCached takes a name and goes by the preload
    // list.
    EXPECT_TRUE(LayerStack::isResident(apart));
    EXPECT_FALSE(LayerStack::isResident(low));

    LayerStack::state().preloadList.push_back(newContainer("next"));
    EXPECT_TRUE(LayerStack::isCached("next"));
    EXPECT_FALSE(LayerStack::isCached("low")) << "only the preload list counts";
}

TEST_F(LayerStackTest, FindByNameSearchesTheTopmostThenTheCacheThenTheStack)
{
    // The three places are filled in the reverse of the search order, so each new container of the
    // same name takes over the result. The second room on the stack is not returned, because the
    // scan from the bottom stops at the first match.
    SpriteContainer* lowRoom = push("room");
    SpriteContainer* highRoom = push("room");
    EXPECT_EQ(LayerStack::findByName("room"), lowRoom) << "the stack from the bottom";
    SpriteContainer* cachedRoom = cache("room");
    EXPECT_EQ(LayerStack::findByName("room"), cachedRoom);
    SpriteContainer* topmostRoom = topmost("room");
    EXPECT_EQ(LayerStack::findByName("room"), topmostRoom);
    EXPECT_EQ(LayerStack::findByName("hall"), nullptr);
    EXPECT_NE(highRoom, nullptr);
}

TEST_F(LayerStackTest, InsertAndMovePutContainersInPlaceUnderAFloatingTop)
{
    SpriteContainer* a = newContainer("a");
    SpriteContainer* b = newContainer("b");
    SpriteContainer* c = newContainer("c");
    SpriteContainer* d = newContainer("d");
    // The second argument is the container that the new one goes directly under, and null means
    // the top. So b lands under a, and c, whose place d is not on the stack yet, goes to the top:
    // b, a, c from the bottom.
    LayerStack::insert(a, nullptr);
    LayerStack::insert(b, a);
    LayerStack::insert(c, d);
    EXPECT_EQ(stackNames(), (Names{"b", "a", "c"})) << "a place that is not on the stack means the top";

    LayerStack::state().floatTop = true;
    // With floatTop set, the place for null is one below the top: d goes in under c, and the move
    // that follows takes b from the bottom to that same place.
    LayerStack::insert(d, nullptr);
    EXPECT_EQ(stackNames(), (Names{"b", "a", "d", "c"})) << "the floating top stays on top";
    LayerStack::move(b, nullptr);
    EXPECT_EQ(stackNames(), (Names{"a", "d", "b", "c"}));
    LayerStack::state().floatTop = false;
    // The list is written directly to get a duplicate, giving a, d, b, c, a. The move has to drop
    // both entries of a before it puts one back under c. The flag is cleared first, so that the
    // second a does not count as a floating top.
    LayerStack::state().stack.push_back(a);
    LayerStack::move(a, c);
    EXPECT_EQ(stackNames(), (Names{"d", "b", "a", "c"})) << "every occurrence is taken off first";
}

TEST_F(LayerStackTest, AContainerMovedOrPutTopmostIsHeldInOnePlaceOnly)
{
    // The log gathers the names of destroyed containers in the order they go, so an empty log
    // proves that a container only changed its place.
    DestroyedLog destroyed;
    SpriteContainer* locked = topmost("locked");
    push("low");
    // The slot has to let go when the container joins the stack. Held in both places, it would be
    // met twice when the lists are destroyed at shutdown.
    LayerStack::move(locked, nullptr);
    EXPECT_EQ(LayerStack::state().topmostLayer, nullptr) << "moved out of the topmost slot";
    EXPECT_EQ(stackNames(), (Names{"low", "locked"}));

    // The flag says that whatever is on top floats. Here that is the locked container, so when it
    // leaves for the slot the flag has to go too, or low would become the floating top by
    // accident.
    LayerStack::state().floatTop = true;
    LayerStack::putTopmost(locked);
    EXPECT_EQ(LayerStack::state().topmostLayer, locked);
    EXPECT_EQ(stackNames(), (Names{"low"})) << "taken off the stack";
    EXPECT_FALSE(LayerStack::state().floatTop) << "it was the floating top";
    // Putting the slot's own container there again must not run the step that destroys the
    // previous holder, because the slot would then keep a pointer to a destroyed container.
    LayerStack::putTopmost(locked);
    EXPECT_TRUE(destroyed.names.empty()) << "the slot's own container stays";

    SpriteContainer* veil = newContainer("veil");
    LayerStack::putTopmost(veil);
    EXPECT_EQ(LayerStack::state().topmostLayer, veil);
    EXPECT_EQ(destroyed.names, (Names{"locked"})) << "the one held there before is destroyed";
}

TEST_F(LayerStackTest, RemoveTopKeepsAFloatingTopInPlace)
{
    DestroyedLog destroyed;
    push("bottom");
    push("middle");
    push("floating");
    // From here removeTop takes the container under the top. The first call destroys middle, the
    // second bottom, and the third finds nothing under the floating one and changes nothing.
    LayerStack::state().floatTop = true;
    LayerStack::removeTop();
    EXPECT_EQ(stackNames(), (Names{"bottom", "floating"}));
    LayerStack::removeTop();
    LayerStack::removeTop();
    EXPECT_EQ(stackNames(), (Names{"floating"})) << "alone, the floating top is kept";
    LayerStack::state().floatTop = false;
    LayerStack::removeTop();
    EXPECT_TRUE(stackNames().empty());
    EXPECT_EQ(destroyed.names, (Names{"middle", "bottom", "floating"}));
}

TEST_F(LayerStackTest, RemoveTakesTheTopmostOrAContainerOfTheStack)
{
    DestroyedLog destroyed;
    int itemListUpdates = 0;
    // Every container that is really removed raises one item list update, from the topmost slot as
    // well as from the stack. The request for the cached one raises none, so three removals give a
    // count of 3.
    int updatesId = Event<EventUpdateItemListArgListType>::connect(
        [&itemListUpdates](const EventUpdateItemListArgListType&) { ++itemListUpdates; });
    SpriteContainer* low = push("low");
    SpriteContainer* floating = push("floating");
    SpriteContainer* held = topmost("held");
    SpriteContainer* apart = cache("apart");
    LayerStack::state().floatTop = true;

    LayerStack::remove(apart);
    EXPECT_TRUE(destroyed.names.empty()) << "a container that is not on the stack stays";
    EXPECT_EQ(itemListUpdates, 0);
    LayerStack::remove(held);
    EXPECT_EQ(LayerStack::state().topmostLayer, nullptr);
    LayerStack::remove(floating);
    EXPECT_FALSE(LayerStack::state().floatTop) << "the floating top went";
    LayerStack::remove(low);
    EXPECT_EQ(destroyed.names, (Names{"held", "floating", "low"}));
    EXPECT_EQ(itemListUpdates, 3);
    // The handler holds a reference to a local of this test, so it has to be disconnected before
    // that local goes out of scope.
    Event<EventUpdateItemListArgListType>::disconnect(updatesId);
}

TEST_F(LayerStackTest, LockingTheTopMakesItTheTopmostLayer)
{
    DestroyedLog destroyed;
    topmost("old");
    push("first");
    SpriteContainer* second = push("second");
    LayerStack::state().floatTop = true;
    // Locking does three things at once: the old topmost container is destroyed, second moves from
    // the stack into the slot, and the floating flag is cleared because the container it spoke of
    // has left the stack.
    LayerStack::lockTop();
    EXPECT_EQ(LayerStack::state().topmostLayer, second);
    EXPECT_EQ(stackNames(), (Names{"first"}));
    EXPECT_FALSE(LayerStack::state().floatTop);
    // Unlocking is the way back and destroys nothing: second returns to the top of the stack and
    // the slot is empty again, so the log still holds just the old one.
    LayerStack::unlockTop();
    EXPECT_EQ(LayerStack::state().topmostLayer, nullptr);
    EXPECT_EQ(stackNames(), (Names{"first", "second"}));
    EXPECT_EQ(destroyed.names, (Names{"old"}));

    // This empties the stack and adds its two containers to the log, which is why the last check
    // looks at the final name alone.
    LayerStack::destroyAll(LayerStack::state().stack);
    topmost("alone");
    LayerStack::lockTop();
    EXPECT_EQ(LayerStack::state().topmostLayer, nullptr) << "with an empty stack only the topmost goes";
    EXPECT_EQ(destroyed.names.back(), "alone");
}

TEST_F(LayerStackTest, LayerEventsChangeTheStackAtTheNextTick)
{
    // The hooks connect the stack to its events. Without them the posted events would find no
    // handler, and the matching disconnect at the end keeps them out of other tests.
    LayerStack::connectStartupHooks();
    DestroyedLog destroyed;
    int transitions = 0;
    int transitionId = Event<EventLayerTransitionArgListType>::connect(
        [&transitions](const EventLayerTransitionArgListType&) { ++transitions; });
    push("a");
    SpriteContainer* b = push("b");
    push("c");
    topmost("t");
    cache("kept");

    // Posted calls run in the order of posting. First b is taken from the middle, then the
    // remove-top event finds c on top, so a is left. Run the other way round, c would go first and
    // the destroyed log would differ.
    LayerStack::postRemove(b);
    postEvent<EventRemoveTopLayerArgListType>();
    EXPECT_EQ(stackNames(), (Names{"a", "b", "c"})) << "posted: nothing happens yet";
    DeferredCallQueue::instance().run();
    EXPECT_EQ(stackNames(), (Names{"a"}));

    // Locking through the event works like lockTop: t is destroyed to make room and a moves from
    // the stack into the slot. The next event then destroys a there.
    postEvent<EventLockTopmostLayerArgListType>();
    DeferredCallQueue::instance().run();
    EXPECT_EQ(LayerStack::state().topmostLayer->name, "a");
    postEvent<EventRemoveTopmostLayerArgListType>();
    DeferredCallQueue::instance().run();
    EXPECT_EQ(LayerStack::state().topmostLayer, nullptr);

    push("d");
    // Removing all layers raises the layer transition once, while the single removals before it
    // raised none. The cache list is left alone, so kept outlives the screen.
    postEvent<EventRemoveAllLayersArgListType>();
    DeferredCallQueue::instance().run();
    EXPECT_TRUE(stackNames().empty());
    EXPECT_EQ(transitions, 1) << "removing every layer ends the screen";
    EXPECT_EQ(destroyed.names, (Names{"b", "c", "t", "a", "d"}));
    EXPECT_EQ(namesOf(LayerStack::state().cacheList), (Names{"kept"}));
    Event<EventLayerTransitionArgListType>::disconnect(transitionId);
    disconnectStartupHooks();
}

TEST_F(LayerStackTest, ShutdownDestroysEveryListTopFirst)
{
    DestroyedLog destroyed;
    int transitions = 0;
    int transitionId = Event<EventLayerTransitionArgListType>::connect(
        [&transitions](const EventLayerTransitionArgListType&) { ++transitions; });
    push("a");
    push("b");
    cache("c");
    topmost("t");
    LayerStack::state().preloadList.push_back(newContainer("p"));
    // The level layer is a second pointer to b, which the stack also holds. Shutdown destroys b
    // through the stack and must clear this pointer as well, or it would dangle.
    LayerStack::setLevelLayer(LayerStack::top());
    // The list counts into the same variable as the transition event. If shutdown ran the list
    // besides raising the transition, the count would be 2 instead of 1.
    LayerStack::state().checkSolveActions = test::countingList(&transitions);

    LayerStack::shutdown();
    // The order is the topmost slot, the stack from the top down, the cache list and last the
    // preload list.
    EXPECT_EQ(destroyed.names, (Names{"t", "b", "a", "c", "p"}));
    EXPECT_EQ(transitions, 1);
    const LayerStack::State& lists = LayerStack::state();
    EXPECT_TRUE(lists.stack.empty() && lists.cacheList.empty() && lists.preloadList.empty());
    EXPECT_EQ(lists.topmostLayer, nullptr);
    EXPECT_EQ(lists.levelLayer, nullptr);
    EXPECT_FALSE(lists.checkSolveActions) << "the screen's solve check lists end with it";
    Event<EventLayerTransitionArgListType>::disconnect(transitionId);
}

TEST_F(LayerStackTest, TheCaptureRequestForgetsItsRegionAndItsContainerWhenTheyGo)
{
    LayerStack::connectStartupHooks();
    SpriteContainer* room = push("room");
    auto* region = new RegionSprite(room, nullptr, nullptr);
    room->addSprite(region, nullptr);
    // The request holds two plain pointers, the container and then the target region. The region
    // goes first while its room lives on, so each pointer can be seen to clear by itself.
    LayerStack::state().displayCapture = {room, region};
    // removeSprite only takes the sprite off the room. It does not destroy it, so the test deletes
    // the region itself.
    room->removeSprite(region);
    delete region;
    EXPECT_EQ(LayerStack::state().displayCapture.target, nullptr);
    EXPECT_EQ(LayerStack::state().displayCapture.container, room);
    LayerStack::remove(room);
    EXPECT_EQ(LayerStack::state().displayCapture.container, nullptr);
    disconnectStartupHooks();
}

// A loaded container that writes its updates into a log and may act on the
// stack while it updates. A container added during the pass may take the
// address of one destroyed in it.
class ScriptedContainer : public TestContainer {
public:
    // The load is stepped to its end right here, so a container of this kind can be handed to the
    // stack as a finished one, even from inside an update pass.
    ScriptedContainer(std::string name, Names& log) : TestContainer(baseElementRegistry(), std::move(name), false), log_(log)
    {
        while (loadStep()) {
        }
    }
    // The name is logged before the hook runs, so the log keeps the order of the pass even when
    // the hook changes the stack.
    void update() override
    {
        log_.push_back(name);
        if (onUpdate)
            onUpdate();
    }
    // Empty unless a test sets it, hence the check before the call: calling an empty std::function
    // throws.
    std::function<void()> onUpdate;

private:
    // One log is shared by all containers of a test, which makes the order between them visible.
    Names& log_;
};

TEST_F(LayerStackTest, TheUpdatePassWalksACopyOfTheStack)
{
    Names log;
    auto* low = new ScriptedContainer("low", log);
    auto* doomed = new ScriptedContainer("doomed", log);
    auto* high = new ScriptedContainer("high", log);
    auto* held = new ScriptedContainer("held", log);
    auto* preloading = new TestContainer(baseElementRegistry(), "preloading", false);
    for (SpriteContainer* container : {static_cast<SpriteContainer*>(low), static_cast<SpriteContainer*>(doomed),
                                       static_cast<SpriteContainer*>(high)})
        LayerStack::insert(container, nullptr);
    LayerStack::state().topmostLayer = held;
    LayerStack::state().preloadList.push_back(preloading);
    bool changed = false;
    low->onUpdate = [&log, &changed, doomed] {
        // low is updated again in the second pass, when doomed points to a destroyed container.
        // The guard keeps the removal and the insertion to the first pass.
        if (changed)
            return;
        changed = true;
        LayerStack::remove(doomed);
        LayerStack::insert(new ScriptedContainer("added", log), nullptr);
    };
    log.clear();

    LayerStack::updateAll();
    // The copy holds low, doomed and high. After low's hook the pass must notice that doomed is
    // gone before touching it. Comparing addresses alone would not do: the added container may sit
    // at the same address, and its name would then show up between low and high.
    EXPECT_EQ(log, (Names{"held", "low", "high"})) << "the removed one is skipped, the added one waits";
    EXPECT_FALSE(preloading->isLoading()) << "the preloaded screen stepped its load";
    EXPECT_EQ(LayerStack::state().updatingContainer, nullptr);
    log.clear();
    LayerStack::updateAll();
    EXPECT_EQ(log, (Names{"held", "low", "high", "added"}));
}

// The drawing tests compare the colours of the recorded quads in draw order, so each part gets a
// colour of its own. The top byte is the alpha that decides about covering; the low digits just
// tell the parts apart.
class LayerStackDrawTest : public test::DrawingSceneTest {
protected:
    // A loaded container on top of the stack, its background and one sprite
    // in colours of their own.
    static SpriteContainer* layered(std::string name, std::uint32_t background, std::uint32_t spriteColour)
    {
        SpriteContainer* container = loadedContainer(name);
        container->backgroundColor = background;
        coloured(container, name, spriteColour);
        return container;
    }
};

TEST_F(LayerStackDrawTest, AnEmptyStackDrawsTheBlackBackdrop)
{
    LayerStack::drawAll();
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].color, 0xFF000000u);
    EXPECT_FALSE(renderStateCache().coverPending);
}

TEST_F(LayerStackDrawTest, AnOpaqueContainerSuppressesEverythingBelowIt)
{
    // A background of 0 draws no quad, so this container contributes its sprite alone. The opaque
    // background above it covers that sprite and the backdrop, while the half transparent one on
    // top covers nothing.
    layered("below", 0, 0xFF000001);
    SpriteContainer* opaque = layered("opaque", 0xFF000010, 0xFF000002);
    layered("over", 0x80000020, 0xFF000003);

    LayerStack::drawAll();
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000010, 0xFF000002, 0x80000020, 0xFF000003}))
        << "no backdrop, nothing of the container below";

    device.quads.clear();
    // An alpha of F0 in the tint makes even the FF background see-through. The six quads are the
    // backdrop, one sprite of the lowest container, and a background and a sprite for each of the
    // other two.
    opaque->tint = 0xF0FFFFFF;
    LayerStack::drawAll();
    EXPECT_EQ(device.quads.size(), 6u) << "a see-through tint covers nothing: backdrop and everything";
}

TEST_F(LayerStackDrawTest, AnOpaqueSpriteCoversWhatIsDrawnBeforeIt)
{
    layered("below", 0, 0xFF000001);
    SpriteContainer* room = layered("room", 0x80000010, 0xFF000002);
    auto* cover = new CoveringSprite("cover");
    cover->color = 0xFF000003;
    // The cover goes in above the room's first sprite. It hides that sprite, the room's own half
    // transparent background, the container below and the backdrop, so two of the six possible
    // quads are left.
    room->addSprite(cover, nullptr);
    coloured(room, "over", 0xFF000004);

    LayerStack::drawAll();
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000003, 0xFF000004}));
}

TEST_F(LayerStackDrawTest, AContainerStillLoadingIsNeverTheCover)
{
    layered("below", 0, 0xFF000001);
    SpriteContainer* loading = push("loading");
    // With a size and an opaque background the container would qualify as a cover, so its
    // unfinished load is the one thing that rules it out. If it suppressed what lies below without
    // drawing itself, the screen would stay empty.
    loading->setBackground(nullptr, 100, 100);
    loading->backgroundColor = 0xFF000010;

    LayerStack::drawAll();
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000000, 0xFF000001}))
        << "the backdrop and the container below are drawn";
    EXPECT_FALSE(renderStateCache().coverPending) << "nothing stays suppressed after the pass";
}

TEST_F(LayerStackDrawTest, TheTopmostLayerIsDrawnLastAndCanCoverTheStack)
{
    layered("room", 0, 0xFF000001);
    SpriteContainer* held = topmost("held");
    while (held->loadStep()) {
    }
    held->setBackground(nullptr, 100, 100);
    coloured(held, "held", 0xFF000002);
    LayerStack::drawAll();
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000000, 0xFF000001, 0xFF000002}));

    device.quads.clear();
    // The foreground is drawn after the container's own sprites, so an opaque one hides those too
    // and a single quad remains.
    held->foregroundColor = 0xFF000020;
    LayerStack::drawAll();
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000020}))
        << "everything under its foreground is suppressed";
}

TEST_F(LayerStackDrawTest, TheLoadingScreenShowsWhileAnythingLoads)
{
    test::registerTestActions();
    Layer* screen = new Layer("loading", false);
    GameData::instance()->loadingScreen = screen;
    while (screen->loadStep()) {
    }
    screen->setBackground(nullptr, 100, 100);
    coloured(screen, "spinner", 0xFF0000AA);
    // Counts the runs of the hidden list, to show that the screen is really hidden once and not
    // just left out of the drawing.
    int hidden = 0;
    screen->hiddenActions = test::countingList(&hidden);

    LayerStack::drawAll();
    EXPECT_TRUE(screen->shown) << "an empty stack draws nothing";
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000000, 0xFF0000AA}));

    // push leaves the room unloaded, so it draws nothing itself and keeps the loading screen up.
    SpriteContainer* loading = push("room");
    device.quads.clear();
    LayerStack::drawAll();
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000000, 0xFF0000AA}))
        << "drawn over a stack that still loads";

    while (loading->loadStep()) {
    }
    device.quads.clear();
    LayerStack::drawAll();
    // With the room loaded nothing is waiting any more: the draw pass itself hides the loading
    // screen, which runs its hidden list, and the bare backdrop is left.
    EXPECT_FALSE(screen->shown);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000000}));
}

class LayerStackPickTest : public test::SceneTest {
protected:
    // The view spans x from 0 to 160 and y from 0 to 120. Left and top edges belong to it, right
    // and bottom edges do not.
    LayerStackPickTest() { viewLayout().letterbox = {0, 160, 0, 120}; }

    // Only the container that takes the pick matters to these tests, so the details the pick
    // writes into its out parameters are dropped.
    static SpriteContainer* pickAt(float x, float y)
    {
        PickResult result;
        IntPoint grab;
        return LayerStack::pickAt(KestoPoint{x, y}, "", result, grab, nullptr);
    }
};

TEST_F(LayerStackPickTest, PicksGoFromTheTopDownAndOnlyToTheTopmostWhileThereIsOne)
{
    SpriteContainer* blocking = push("blocking");
    // The flag makes a container take a pick itself. The open one above it does not have the flag
    // yet, so the pick falls through to this one.
    blocking->blockHitTest = true;
    SpriteContainer* open = push("open");
    EXPECT_EQ(pickAt(10, 10), blocking);
    open->blockHitTest = true;
    EXPECT_EQ(pickAt(10, 10), open);
    open->shown = false;
    EXPECT_EQ(pickAt(10, 10), blocking) << "a hidden container takes no pick";

    SpriteContainer* held = topmost("held");
    EXPECT_EQ(pickAt(10, 10), held) << "the stack gets no picks at all";

    // held still fills the topmost slot and would take a pick inside the view, so null can only
    // come from the position. -0.5 must not be rounded to 0, and 160 and 120 lie just past the
    // last accepted values.
    for (KestoPoint outside : {KestoPoint{-1, 10}, KestoPoint{10, -0.5f}, KestoPoint{160, 10}, KestoPoint{10, 120}})
        EXPECT_EQ(pickAt(outside.x, outside.y), nullptr) << outside.x << ", " << outside.y;
}

class SolveCheckTest : public test::SceneTest {
protected:
    // The registration stands in the constructor so that it is done before layerWith creates a
    // layer and uses its solveState without a check.
    SolveCheckTest() { registerPuzzleNames(); }

    // A layer on the stack whose main state holds one item of the counts.
    static Layer* layerWith(const std::string& name, int targets, int solved)
    {
        auto* layer = new Layer(name, false);
        LayerStack::insert(layer, nullptr);
        layer->solveState->items.push_back(new TestSolveItem("", targets, solved));
        return layer;
    }
};

TEST_F(SolveCheckTest, EveryContainerIsBroughtUpToDateAndTheProgressSummed)
{
    int checks = 0;
    int allSolved = 0;
    LayerStack::State& lists = LayerStack::state();
    lists.checkSolveActions = test::countingList(&checks);
    lists.allSolvedActions = test::countingList(&allSolved);
    // The figures are chosen to give an unsolved and a solved layer: 1 of 4 and 4 of 4, together 5
    // of 8.
    Layer* hall = layerWith("hall", 4, 1);
    Layer* room = layerWith("room", 4, 4);
    std::vector<SpriteContainer*> hooked;
    // The hook logs the container of its context, which shows that each layer's own hook runs with
    // that layer and that the stack is walked from the bottom.
    auto hook = [&hooked](Context* context, void**) {
        hooked.push_back(context->container);
        return kActionDone;
    };
    hall->solveCheckHook = makeSingleActionList(new test::FunctionAction(hook));
    room->solveCheckHook = makeSingleActionList(new test::FunctionAction(hook));
    DisplaySprite hallDisplay(8);
    DisplaySprite total(8);
    hall->solveDisplay = &hallDisplay;
    // Counting from zero shows the progress as it stands. Otherwise it is measured from the
    // baseline taken at the first check, and the first page would be 0.
    hall->solveDisplayFromZero = true;
    lists.solveDisplay = &total;
    lists.solveDisplayFromZero = true;

    EXPECT_FALSE(LayerStack::checkSolveState());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(hooked, (std::vector<SpriteContainer*>{hall, room}));
    // The pages match count times pages over total: 1 * 8 / 4 is 2 for the hall, and 5 * 8 / 8 is
    // 5 for the sum.
    EXPECT_EQ(hallDisplay.page(), 2u) << "1 of 4 from zero on 8 pages";
    EXPECT_EQ(total.page(), 5u) << "5 of 8 from zero";
    EXPECT_EQ(allSolved, 0);

    // Now both layers are at 4 of 4. The check list runs on every call, three times in all, but
    // the all-solved list must not repeat while the screen stays solved.
    static_cast<TestSolveItem*>(hall->solveState->items[0])->solved = 4;
    EXPECT_TRUE(LayerStack::checkSolveState());
    EXPECT_TRUE(LayerStack::checkSolveState());
    EXPECT_EQ(allSolved, 1) << "the all-solved list runs once";
    EXPECT_EQ(checks, 3);
}

TEST_F(SolveCheckTest, SumsOfHugeFiguresStopAtTheIntLimit)
{
    // The largest int: adding even the 3 of the second layer would overflow, which is undefined
    // for signed values, so the sums have to stop at this figure.
    constexpr int kHuge = 2147483647;
    LayerStack::State& lists = LayerStack::state();
    DisplaySprite total(8);
    lists.solveDisplay = &total;
    Layer* hall = layerWith("hall", kHuge, kHuge);
    layerWith("room", 3, 3);
    for (const char* name : {"a", "b"})
        hall->addSecondaryState(name)->items.push_back(new TestSolveItem("", kHuge, kHuge));
    EXPECT_TRUE(LayerStack::checkSolveState());
    EXPECT_EQ(hall->blockTotal(), kHuge);
    EXPECT_EQ(hall->blockCount(), kHuge);
    EXPECT_EQ(hall->blockBaseline(), kHuge);
    // The baseline is taken during this first check. Count and baseline both stop at the limit,
    // their difference is 0, and the display stays on page 0 although everything is solved.
    EXPECT_EQ(total.page(), 0u) << "the summed count stays at its summed baseline";
}

} // namespace
} // namespace kesto
