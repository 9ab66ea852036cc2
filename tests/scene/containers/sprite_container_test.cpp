// The sprite container as the layer stack sees it: what it draws and in
// which order, its fills and tint, the opaque cover, the pick from the top,
// the sprites drawn with another container, showing and enabling, its start
// actions and the solve display.

#include "app/app.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/drawn_with_layer.h"
#include "scene/containers/solve_display.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "script/scene_events.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::CoveringSprite;
using test::DisplaySprite;
using test::TestSprite;

// A sprite that records its refreshes and updates in one log.
class LoggingSprite : public TestSprite {
public:
    LoggingSprite(std::string spriteName, std::vector<std::string>& log) : TestSprite(spriteName), log_(log) {}
    void update() override { log_.push_back(name); }

private:
    std::vector<std::string>& log_;
};

class SpriteContainerTest : public test::DrawingSceneTest {
protected:
    static Sprite* pickAt(SpriteContainer* container, float x, float y, bool* stopped = nullptr)
    {
        const float point[2] = {x, y};
        PickResult result;
        IntPoint grab;
        bool stop = container->pick(point, "", result, grab, nullptr);
        if (stopped)
            *stopped = stop;
        return result.sprite;
    }
};

TEST_F(SpriteContainerTest, SpritesDrawFirstToLastAndArePickedLastToFirst)
{
    SpriteContainer* room = loadedContainer("room");
    TestSprite* low = coloured(room, "low", 0xFF000001);
    TestSprite* middle = coloured(room, "middle", 0xFF000002);
    TestSprite* high = coloured(room, "high", 0xFF000003);
    EXPECT_TRUE(room->draw(nullptr));
    // The untinted container sends each sprite's colour as it is.
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF000001, 0xFF000002, 0xFF000003}));
    EXPECT_EQ(renderStateCache().globalTint, 0xFFFFFFFFu);

    EXPECT_EQ(pickAt(room, 50, 50), high);
    high->setVisible(false);
    EXPECT_EQ(pickAt(room, 50, 50), middle);
    middle->clickMode = 5;
    EXPECT_EQ(pickAt(room, 50, 50), low);
    bool stopped = true;
    EXPECT_EQ(pickAt(room, 90, 90, &stopped), nullptr);
    EXPECT_FALSE(stopped) << "nothing hit and nothing blocks";
    room->blockHitTest = true;
    pickAt(room, 90, 90, &stopped);
    EXPECT_TRUE(stopped);
    room->blockHitTest = false;
    room->panEnabled = true;
    pickAt(room, 90, 90, &stopped);
    EXPECT_TRUE(stopped) << "a pannable view takes the press";
    room->setShown(false);
    EXPECT_EQ(pickAt(room, 50, 50, &stopped), nullptr);
    EXPECT_FALSE(stopped) << "a hidden container is passed by";
}

TEST_F(SpriteContainerTest, WhatIsDrawnAndWhatIsReported)
{
    SpriteContainer* room = loadedContainer("room");
    coloured(room, "a", 0xFFFFFFFF);
    room->width = 0;
    EXPECT_TRUE(room->draw(nullptr)) << "an empty area draws nothing but reports drawn";
    EXPECT_TRUE(device.quads.empty());
    EXPECT_EQ(room->findOpaqueCover(), nullptr);

    room->width = 100;
    room->shown = false;
    EXPECT_TRUE(room->draw(nullptr));
    EXPECT_TRUE(device.quads.empty());

    test::TestContainer* loading = push("loading");
    loading->setBackground(nullptr, 100, 100);
    coloured(loading, "b", 0xFFFFFFFF);
    EXPECT_FALSE(loading->draw(nullptr)) << "not drawn while loading";
    EXPECT_TRUE(device.quads.empty());
}

TEST_F(SpriteContainerTest, TheTintModulatesTheSpritesAndTheBackgroundButNotTheForeground)
{
    SpriteContainer* room = loadedContainer("room");
    coloured(room, "a", 0xFFFFFFFF);
    room->tint = 0x80FFFFFF;
    room->backgroundColor = 0xFF000000;
    room->foregroundColor = 0x40FFFFFF;
    room->draw(nullptr);
    ASSERT_EQ(device.quads.size(), 3u) << "background, sprite, foreground";
    EXPECT_EQ(device.quads[0].color, 0x80000000u);
    EXPECT_EQ(device.quads[1].color, 0x80FFFFFFu) << "half the alpha";
    EXPECT_EQ(device.quads[2].color, 0x40FFFFFFu) << "the foreground is filled untinted";
    // The fills cover the container's area and 10 units beyond each side.
    EXPECT_FLOAT_EQ(device.quads[0].world.m[1][1], -121.0f);

    device.quads.clear();
    room->foregroundColor = 0xFF00FF00;
    room->draw(nullptr);
    ASSERT_EQ(device.quads.size(), 2u) << "no background under an opaque foreground";
    EXPECT_EQ(device.quads[1].color, 0xFF00FF00u);
}

TEST_F(SpriteContainerTest, TheCoverContainerEndsTheSkipAtItsFillAndOthersDoNotFill)
{
    SpriteContainer* below = loadedContainer("below");
    coloured(below, "hidden", 0xFFFFFFFF);
    below->backgroundColor = 0xFF0000FF;
    SpriteContainer* cover = loadedContainer("cover");
    coloured(cover, "shown", 0xFFFFFFFF);
    cover->backgroundColor = 0xFF00FF00;
    SpriteContainer* above = loadedContainer("above");
    above->backgroundColor = 0xFFFF0000;
    coloured(above, "top", 0xFF123456);

    RenderStateCache& cache = renderStateCache();
    cache.coverPending = true;
    below->draw(cover);
    EXPECT_TRUE(device.quads.empty()) << "below the cover nothing is drawn";
    cover->draw(cover);
    EXPECT_FALSE(cache.coverPending);
    above->draw(nullptr);
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF00FF00, 0xFFFFFFFF, 0xFFFF0000, 0xFF123456}));

    device.quads.clear();
    above->draw(cover);
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0xFF123456})) << "only the cover fills";
}

TEST_F(SpriteContainerTest, TheOpaqueCoverIsTheTopmostShownOpaqueCoveringSprite)
{
    SpriteContainer* room = loadedContainer("room");
    auto* lowest = new CoveringSprite("lowest");
    room->addSprite(lowest, nullptr);
    auto* faint = new CoveringSprite("faint");
    faint->color = 0xFEFFFFFF;
    room->addSprite(faint, nullptr);
    auto* hidden = new CoveringSprite("hidden");
    hidden->setVisible(false);
    room->addSprite(hidden, nullptr);
    addSprite(room, "plain");
    EXPECT_EQ(room->findOpaqueCover(), lowest);

    auto* bound = new CoveringSprite("bound");
    room->addSprite(bound, nullptr);
    EXPECT_EQ(room->findOpaqueCover(), bound);
    SpriteContainer* other = loadedContainer("other");
    setDrawWithLayer(bound, room, other, true);
    EXPECT_EQ(room->findOpaqueCover(), lowest) << "a sprite drawn with another container covers nothing here";
    room->shown = false;
    EXPECT_EQ(room->findOpaqueCover(), nullptr);
}

TEST_F(SpriteContainerTest, SpritesDrawnWithAnotherContainerTakeTheirPlaceThereInTheirOwnView)
{
    connectDrawWithLayerHooks();
    App::layoutView();
    SpriteContainer* room = loadedContainer("room");
    SpriteContainer* hud = loadedContainer("hud", 200);
    hud->tint = 0x80FFFFFF;
    coloured(room, "room sprite", 0xFF000010);
    TestSprite* under = coloured(hud, "under", 0xFF000020);
    TestSprite* over = coloured(hud, "over", 0xFF000030);
    over->location = {100.0f, 100.0f};
    setDrawWithLayer(under, hud, room, false);
    setDrawWithLayer(over, hud, room, true);

    hud->draw(nullptr);
    EXPECT_TRUE(device.quads.empty()) << "its own container skips both";
    room->draw(nullptr);
    ASSERT_EQ(device.quads.size(), 3u);
    EXPECT_EQ(drawnColours(), (std::vector<std::uint32_t>{0x80000020, 0xFF000010, 0x80000030}))
        << "below, the room's own, above; in the tint of their own container";
    EXPECT_FLOAT_EQ(device.quads[0].projection.m[0][0], 2.0f / 200.0f) << "in their own container's view";
    EXPECT_FLOAT_EQ(device.quads[1].projection.m[0][0], 2.0f / 100.0f);

    // The hud is twice the room's size: the room's (50, 50) is the hud's
    // (100, 100), where the sprite drawn above lies.
    EXPECT_EQ(pickAt(room, 50, 50), over);
    over->setVisible(false);
    EXPECT_EQ(pickAt(room, 50, 50), room->sprites[0]);
    EXPECT_EQ(pickAt(hud, 100, 100), nullptr) << "not picked in its own container";

    hud->removeSprite(over);
    delete over;
    EXPECT_FALSE(isDrawnWithLayer(over)) << "a destroyed sprite leaves the list";
    setDrawWithLayer(under, hud, nullptr, false);
    EXPECT_FALSE(isDrawnWithLayer(under)) << "no target erases the entry";
    setDrawWithLayer(under, hud, room, true);
    LayerStack::remove(room);
    EXPECT_FALSE(isDrawnWithLayer(under)) << "nor is a sprite bound to a container that went away";
}

TEST_F(SpriteContainerTest, UpdatingStepsTheLoadOrEverySpriteInOrder)
{
    test::TestContainer* room = push("room");
    std::vector<std::string> log;
    room->addSprite(new LoggingSprite("first", log), nullptr);
    room->addSprite(new LoggingSprite("second", log), nullptr);
    LayerStack::updateAll();
    EXPECT_TRUE(log.empty()) << "a loading container only steps its load";
    EXPECT_FALSE(room->isLoading());
    room->update();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(LayerStack::state().updatingContainer, room);
    LayerStack::updateAll();
    EXPECT_EQ(LayerStack::state().updatingContainer, nullptr) << "cleared after the pass";
}

TEST_F(SpriteContainerTest, ShowingAndHiding)
{
    SpriteContainer* room = loadedContainer("room");
    int shownRuns = 0;
    int hiddenRuns = 0;
    int itemListUpdates = 0;
    room->shownActions = test::countingList(&shownRuns);
    room->hiddenActions = test::countingList(&hiddenRuns);
    int listener = Event<EventUpdateItemListArgListType>::connect(
        [&itemListUpdates](const EventUpdateItemListArgListType&) { ++itemListUpdates; });
    TestSprite* background = coloured(room, "background", 0xFFFFFFFF);
    TestSprite* sprite = coloured(room, "sprite", 0xFFFFFFFF);
    room->draw(nullptr);

    EXPECT_TRUE(room->setShown(true));
    EXPECT_EQ(itemListUpdates, 0) << "no change, nothing happens";
    EXPECT_FALSE(room->setShown(false));
    EXPECT_EQ(hiddenRuns, 1);
    EXPECT_EQ(itemListUpdates, 1);
    EXPECT_FLOAT_EQ(sprite->drawnTransform.upY, 0.0f) << "not hit until drawn again";
    EXPECT_TRUE(sprite->visible);
    room->setShown(true);
    EXPECT_EQ(shownRuns, 1);

    room->setAllSpritesShown(false);
    EXPECT_TRUE(background->visible) << "the first sprite stays";
    EXPECT_FALSE(sprite->visible);
    room->setAllSpritesShown(true);
    EXPECT_TRUE(sprite->visible);
    Event<EventUpdateItemListArgListType>::disconnect(listener);
}

TEST_F(SpriteContainerTest, EnablingTheNamedSprites)
{
    SpriteContainer* room = loadedContainer("room");
    auto* named = new test::CountingSprite("named");
    auto* unnamed = new test::CountingSprite("");
    room->addSprite(named, nullptr);
    room->addSprite(unnamed, nullptr);
    room->setNamedSpritesEnabled(true);
    EXPECT_EQ(named->changes, 0) << "already enabled";
    room->setNamedSpritesEnabled(false);
    EXPECT_FALSE(named->enabled);
    EXPECT_EQ(named->changes, 1);
    EXPECT_TRUE(unnamed->enabled);
    EXPECT_TRUE(room->hasEnabledSprite());
    unnamed->setEnabled(false);
    EXPECT_FALSE(room->hasEnabledSprite());
}

TEST_F(SpriteContainerTest, RenamingKeepsTheEntryOfALaterNamesake)
{
    SpriteContainer* room = loadedContainer("room");
    TestSprite* first = addSprite(room, "twin");
    TestSprite* later = addSprite(room, "twin");
    room->renameSprite("single", first);
    EXPECT_EQ(room->findSprite("twin"), later);
    EXPECT_EQ(room->findSprite("single"), first);
    EXPECT_EQ(first->name, "single");
    room->renameSprite("", later);
    EXPECT_EQ(room->findSprite("twin"), nullptr);
    EXPECT_EQ(room->spritesByName.size(), 1u);
}

TEST_F(SpriteContainerTest, TheStartListIsFoundByNameOnceAndTheAfterStartListFollows)
{
    test::TestContainer* room = push("room");
    int starts = 0;
    int afterStarts = 0;
    room->actionLists["begin"] = test::countingList(&starts);
    room->startActionsRef = "begin";
    room->afterStartActions = test::countingList(&afterStarts);
    while (room->loadStep()) {
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(afterStarts, 1);
    EXPECT_TRUE(room->startActionsRef.empty());
    room->runStartActions();
    EXPECT_EQ(starts, 1) << "the lists run once";

    test::TestContainer* other = push("other");
    other->startActionsRef = "missing";
    other->runStartActions();
    EXPECT_TRUE(other->startActionsRef.empty()) << "a name that finds nothing runs nothing";
}

TEST_F(SpriteContainerTest, TheRootAttributesAndTheFlags)
{
    SpriteContainer* room = loadedContainer("room");
    test::ParsedDocument document("<layer block_hit_test=\"1\" block_mouse=\"0\" red=\"16\"/>");
    room->readAttributes(document.get());
    EXPECT_FALSE(room->blockHitTest) << "\"block_mouse\" is read last";
    EXPECT_EQ(room->backgroundColor, 0xFF100000u);
    room->flags.insert("locked");
    EXPECT_TRUE(room->hasFlag("locked"));
    EXPECT_FALSE(room->hasFlag("lock"));
}

TEST_F(SpriteContainerTest, AMoveInAnotherSpaceIsConvertedIntoThisOne)
{
    SpriteContainer* room = loadedContainer("room");
    SpriteContainer* hud = loadedContainer("hud", 200);
    TestSprite* sprite = coloured(room, "walker", 0xFFFFFFFF);
    App::layoutView();
    KestoPoint delta;
    EXPECT_EQ(room->moveDuration(sprite, {80.0f, 20.0f}, nullptr, 500, &delta), 500);
    EXPECT_FLOAT_EQ(delta.x, 30.0f);
    EXPECT_FLOAT_EQ(delta.y, -30.0f);
    room->moveDuration(sprite, {160.0f, 40.0f}, hud, 500, &delta);
    EXPECT_FLOAT_EQ(delta.x, 30.0f) << "the hud's (160, 40) is the room's (80, 20)";
    EXPECT_FLOAT_EQ(delta.y, -30.0f);
}

TEST(SolveDisplay, PlaysToTheShareOfTheWayFromTheBaselineToTheTotal)
{
    struct Case {
        int count, total, baseline;
        std::uint32_t frames;
        std::uint32_t page;
        // The first page is shown at once; every other page is played to.
        bool atOnce;
    };
    const Case cases[] = {
        {3, 5, 1, 8, 4, false},   // truncate(0.5 x 8)
        {3, 5, -1, 8, 0, true},   // no baseline: the first page
        {1, 5, 1, 8, 0, true},    // not past the baseline
        {5, 5, 1, 8, 7, false},   // the total reached: the last page
        {4, 3, 5, 8, 0, true},    // below a baseline above the total
        {6, 3, 5, 8, 7, false},   // past a baseline at or above the total
        {2, 3, 0, 2, 1, false},   // truncate(2 / 3 x 2)
        {-1, 5, 1, 8, 7, false},  // counts compare unsigned: -1 is above every total
    };
    for (const Case& c : cases) {
        DisplaySprite display(c.frames);
        updateSolveDisplay(c.count, c.total, &display, c.baseline);
        if (c.atOnce) {
            EXPECT_EQ(display.player.current, c.page) << c.count << " of " << c.total << " from " << c.baseline;
            EXPECT_EQ(display.player.mode, kPlayModePage);
        } else {
            EXPECT_EQ(display.player.target, c.page) << c.count << " of " << c.total << " from " << c.baseline;
            EXPECT_EQ(display.player.mode, kPlayModePlayToPage);
            EXPECT_TRUE(display.player.backward) << "directly from page 99, not round the end";
        }
    }
    DisplaySprite single(1);
    updateSolveDisplay(3, 5, &single, 1);
    EXPECT_EQ(single.player.current, 99u) << "a display of one page is left alone";
    EXPECT_EQ(single.player.mode, 0u);
    updateSolveDisplay(3, 5, nullptr, 1);
}

TEST(SolveDisplay, AFlipbookDisplayTurnsItsPagesToTheProgress)
{
    compat::useVirtualTime(1000);
    updateGlobalTime();
    FlipbookSprite display(Clock::get(""));
    display.setFlipbook(test::flipbookOfPages(8), 0, 0);
    display.setMode(false, easeLinear, kPlayModeFirst);
    updateSolveDisplay(3, 5, &display, 1);
    for (int frame = 0; frame < 10; ++frame) {
        compat::advanceVirtualTime(16);
        updateGlobalTime();
        display.update();
    }
    EXPECT_EQ(display.player.current, 4u);
    EXPECT_EQ(display.player.mode, kPlayModePage) << "arrived";
}

} // namespace
} // namespace kesto
