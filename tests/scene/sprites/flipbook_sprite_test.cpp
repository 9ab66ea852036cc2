// The flipbook sprite: construction from elements, the pending flipbook and
// mode, bounds and hit masks by click mode, drawing, attach points, saved
// state and clones.

#include "core/app_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "scene/sprites/sprite_state.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/mask_images.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

// Runs flipbook sprites against page documents in a temporary folder, with reads that take several
// polls to finish. A sprite asks the shared cache for a flipbook; while that loads, the flipbook
// and any mode asked for wait as pending, and the sprite goes on showing what it had. Polling
// through isLoading() or update() swaps the pending pair in, and then page count, rate, names and
// hit masks follow from the new flipbook. The player inside the sprite chooses the page that
// drawing, masks and attach points use.
class FlipbookSpriteTest : public test::PageTimeTest {
protected:
    FlipbookSpriteTest()
    {
        folder_.enter();
        // Reads stay in flight over a few polls, so new flipbooks wait as pending.
        compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
        connectFlipbookCacheHooks();
        // Three pages, named at index 0 and 2. The rate of 12 gives 1000 / 12 = 83 ms a page.
        test::writePageDocument(folder_, "anim", "door", R"(<f frame_rate="12"><p name="shut"/><p/><p name="open"/></f>)");
    }

    ~FlipbookSpriteTest() override
    {
        // Shutdown is fired while the hooks are still connected; after the disconnect they could
        // no longer hear it. Members of this class and the base are destroyed after this body, so
        // the folder still exists here.
        fireEvent<EventShutdownArgListType>();
        disconnectStartupHooks();
    }

    std::unique_ptr<FlipbookSprite> fromElement(const std::string& text) const
    {
        // The parsed document lives only until the return, so the sprite has to take what it needs
        // from the element during construction.
        test::ParsedDocument element(text);
        return std::make_unique<FlipbookSprite>(nullptr, element.get(), clock);
    }

    static void loadFully(FlipbookSprite& sprite)
    {
        // The body is empty because isLoading() does the work: each call polls the read and, once
        // it is done, puts the pending flipbook in place. The limit of 50 keeps a read that never
        // ends from hanging the test.
        for (int i = 0; i < 50 && sprite.isLoading(); ++i) {
        }
        // A failed ASSERT returns from this helper alone, and the calling test goes on.
        ASSERT_FALSE(sprite.isLoading());
    }

    test::TempFolder folder_;
};

TEST_F(FlipbookSpriteTest, AnElementShowsItsFlipbookOnceLoadedAndLoopsByDefault)
{
    std::unique_ptr<FlipbookSprite> sprite = fromElement(R"(<flipbook x="5" y="-6" path="anim" object="door"/>)");
    EXPECT_FLOAT_EQ(sprite->location.x, 5.0f);
    EXPECT_FLOAT_EQ(sprite->location.y, -6.0f);
    ASSERT_TRUE(sprite->pendingFlipbook) << "still loading: pending";
    EXPECT_FALSE(sprite->flipbook);
    // The element names no mode, so loop is asked for, and it waits with the flipbook because
    // there are no pages to play yet.
    EXPECT_EQ(sprite->pendingMode, kPlayModeLoop);
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    // 0 means there is no flipbook to draw.
    EXPECT_EQ(sprite->getDrawData(data, anchor), 0);

    loadFully(*sprite);
    ASSERT_TRUE(sprite->flipbook);
    EXPECT_FALSE(sprite->pendingFlipbook);
    // The pending mode is handed to the player and cleared, so it cannot be applied a second time
    // to a later flipbook.
    EXPECT_EQ(sprite->pendingMode, 0u);
    EXPECT_EQ(sprite->player.mode, kPlayModeLoop);
    EXPECT_TRUE(sprite->player.forward);
    EXPECT_EQ(sprite->player.frameCount, 3u);
    EXPECT_FLOAT_EQ(sprite->player.rate, 12.0f);
    EXPECT_EQ(sprite->player.frameTime, 83u);
    EXPECT_EQ(sprite->player.pageByName("open"), 2u);
    EXPECT_EQ(sprite->flipbook->path, "anim");
}

TEST_F(FlipbookSpriteTest, ElementModes)
{
    struct Case {
        const char* mode;
        std::uint32_t played;
    };
    // "page" and "play_to_page" are real mode names, yet from an element they fall back to loop,
    // just as an unknown name does.
    const Case cases[] = {{nullptr, kPlayModeLoop},        {"page", kPlayModeLoop},
                          {"play_to_page", kPlayModeLoop}, {"nonsense", kPlayModeLoop},
                          {"", kPlayModeLoop},             {"play", kPlayModePlay},
                          {"pingpong", kPlayModePingpong}, {"last", kPlayModeLast}};
    for (const Case& c : cases) {
        // The tag is left open so that the mode can be added; the closing part follows at
        // construction.
        std::string text = R"(<flipbook object="none")";
        if (c.mode)
            text += std::string(" mode=\"") + c.mode + "\"";
        std::unique_ptr<FlipbookSprite> sprite = fromElement(text + "/>");
        EXPECT_EQ(sprite->player.mode, c.played) << (c.mode ? c.mode : "(absent)");
        // No document has to be waited for here, so the flipbook and the mode are in place without
        // any polling.
        ASSERT_TRUE(sprite->flipbook) << "a missing document is an empty flipbook";
        EXPECT_EQ(sprite->flipbook->path, "") << "no path: the empty path";
    }
}

TEST_F(FlipbookSpriteTest, SpritesOfOnePathAndObjectShareOneFlipbookAndOneRequest)
{
    std::unique_ptr<FlipbookSprite> first = fromElement(R"(<flipbook path="anim" object="door"/>)");
    std::unique_ptr<FlipbookSprite> second = fromElement(R"(<flipbook path="anim" object="door" mode="play"/>)");
    ASSERT_TRUE(first->pendingFlipbook);
    // The pointers are compared, not the contents: both sprites wait for the very same object.
    EXPECT_EQ(first->pendingFlipbook.get(), second->pendingFlipbook.get());
    EXPECT_EQ(flipbookCache().entries.size(), 1u) << "one flipbook, so one document request";
    loadFully(*first);
    // Sharing the flipbook does not share the swap. Each sprite puts its own pending flipbook in
    // place and keeps its own mode.
    loadFully(*second);
    EXPECT_EQ(first->flipbook.get(), second->flipbook.get());
    EXPECT_EQ(second->player.mode, kPlayModePlay);
}

TEST_F(FlipbookSpriteTest, AFlipbookSetWhileAnotherLoadsReplacesThePendingOneAndTakesTheModeAskedMeanwhile)
{
    test::writePageDocument(folder_, "anim", "b", "<f><p/><p/></f>");
    test::writePageDocument(folder_, "anim", "c", "<f><p/><p/><p/><p/><p/></f>");
    FlipbookSprite sprite(clock);
    // A flipbook built in memory is ready at once, so it is shown without a pending stage and
    // gives the sprite something to keep showing.
    sprite.setFlipbook(test::flipbookOfPages(2), 0, 0);
    sprite.setMode(false, easeLinear, kPlayModeLoop);
    ASSERT_EQ(sprite.player.frameCount, 2u);

    sprite.setFlipbook(getFlipbook("anim", "b"), 0, 0);
    // The mode is asked for while "b" is pending, and it outlives "b": when "c" takes its place,
    // the waiting mode and curve stay and are applied to "c".
    sprite.setMode(false, easeOut, kPlayModePlay);
    sprite.setFlipbook(getFlipbook("anim", "c"), 0, 0);
    EXPECT_EQ(sprite.pendingFlipbook->object, "c");
    EXPECT_EQ(sprite.player.frameCount, 2u) << "the old flipbook is shown meanwhile";
    EXPECT_EQ(sprite.player.mode, kPlayModeLoop);

    // Here update() drives the loading, as it does in a running scene, and swaps the flipbook in
    // when the read is done.
    for (int i = 0; i < 50 && sprite.pendingFlipbook; ++i)
        sprite.update();
    ASSERT_EQ(sprite.flipbook->object, "c");
    EXPECT_EQ(sprite.player.frameCount, 5u);
    EXPECT_EQ(sprite.player.mode, kPlayModePlay);
    EXPECT_EQ(sprite.player.easing, easeOut);
}

TEST_F(FlipbookSpriteTest, APendingFlipbookArrivesThroughUpdateOnASpriteThatShowedNone)
{
    FlipbookSprite sprite(clock);
    EXPECT_EQ(sprite.clickMode, 5) << "a plain flipbook sprite is not clicked";
    sprite.setFlipbook(getFlipbook("anim", "door"), 0, 0);
    sprite.setMode(false, easeLinear, kPlayModeFirst);
    ASSERT_TRUE(sprite.pendingFlipbook);
    // Having no flipbook to show must not make update() return before it polls the pending one.
    for (int i = 0; i < 50 && sprite.pendingFlipbook; ++i)
        sprite.update();
    EXPECT_TRUE(sprite.flipbook);
    EXPECT_EQ(sprite.player.mode, kPlayModeFirst);
}

TEST_F(FlipbookSpriteTest, SettingAFlipbookTakesItsRateBlendModeNamesAndTheGivenClickSettings)
{
    FlipbookSprite sprite(clock);
    SharedPtr<Flipbook> pages = test::flipbookOfPages(4);
    pages->frameRate = 0;
    pages->blendMode = 2;
    pages->pages[1].name = "middle";
    // A modifier left from earlier use must not act on the new flipbook's rate, so setting a
    // flipbook puts it back to keep.
    sprite.player.rateModifier.operation = kModifierMultiply;
    sprite.setFlipbook(pages, 7, 3);
    EXPECT_EQ(sprite.clickMode, 7);
    EXPECT_EQ(sprite.filterClickMask, 3);
    EXPECT_EQ(sprite.blendMode, 2);
    EXPECT_EQ(sprite.player.frameTime, 0u) << "a rate of 0 stands still";
    EXPECT_EQ(sprite.player.rateModifier.operation, kModifierKeep);
    EXPECT_EQ(sprite.player.pageByName("middle"), 1u);

    sprite.setFlipbook(test::flipbookOfPages(2, "other"), 0, 0);
    EXPECT_EQ(sprite.clickMode, 7) << "0 keeps the sprite's own";
    EXPECT_EQ(sprite.player.pageByName("middle"), 0u) << "the names are the new flipbook's";

    // An empty pointer takes the flipbook away at once instead of waiting as pending.
    sprite.setFlipbook({}, 0, 0);
    EXPECT_FALSE(sprite.flipbook);
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    EXPECT_EQ(sprite.getDrawData(data, anchor), 0);
}

// Three 4 x 4 pages, each with one opaque pixel; the last page lies 10
// pixels to the right.
class FlipbookMaskTest : public FlipbookSpriteTest {
protected:
    FlipbookMaskTest()
    {
        for (std::size_t i = 0; i < 3; ++i) {
            FlipbookPage& page = pages->pages[i];
            page.image = images[i].image();
            // The fields are left, right, top and bottom, and the far edges are included: 0 to 3
            // is four pixels.
            page.sourceRect = {0, 3, 0, 3};
        }
        pages->pages[2].anchorX = 10.0f;
    }

    bool hits(const FlipbookSprite& sprite, float x, float y) const
    {
        // The point is relative to the sprite's location, in the same space as the mask rectangle.
        // A page pixel p lies at anchor + p - 1, so pixel (0, 0) of the last page is hit at (9,
        // -1).
        const float local[2] = {x, y};
        return sprite.hitTest(local, sprite.clickMode);
    }

    test::MaskImage images[3] = {{4, 4, test::maskBytes(4, 4, {{0, 0}})},
                                 {4, 4, test::maskBytes(4, 4, {{1, 1}})},
                                 {4, 4, test::maskBytes(4, 4, {{0, 0}})}};
    SharedPtr<Flipbook> pages = test::flipbookOfPages(3);
};

TEST_F(FlipbookMaskTest, ClickModesChooseTheMaskRectangleAndTheMasks)
{
    struct Case {
        int clickMode;
        IntRect maskRect;
        std::size_t masks;
    };
    // Rectangles read left, right, top, bottom. Modes 2 and 4 keep one page's mask, the first or
    // the last, and 3 keeps both. Mode 6 merges all pages into one mask and 7 keeps one per page.
    // Mode 1 has the full rectangle without masks.
    const Case cases[] = {
        {1, {-2, 12, -2, 2}, 0}, {2, {-2, 2, -2, 2}, 1},  {3, {-2, 12, -2, 2}, 2}, {4, {7, 12, -2, 2}, 1},
        {5, {3, 3, -4, -4}, 0},  {6, {-2, 12, -2, 2}, 1}, {7, {-2, 12, -2, 2}, 3}, {8, {3, 3, -4, -4}, 0},
    };
    for (const Case& c : cases) {
        FlipbookSprite sprite(clock);
        // Modes 5 and 8 give an empty rectangle at the location cut towards zero: 3.7 becomes 3
        // and -4.2 becomes -4, where rounding down would give -5.
        sprite.location = {3.7f, -4.2f};
        sprite.setFlipbook(pages, c.clickMode, 0);
        EXPECT_EQ(sprite.bounds.left, -2) << c.clickMode;
        // The last page is anchored at 10 and reaches 2 further, which makes 12. The bounds cover
        // all pages whatever the click mode.
        EXPECT_EQ(sprite.bounds.right, 12) << c.clickMode;
        EXPECT_EQ(sprite.maskRect.left, c.maskRect.left) << c.clickMode;
        EXPECT_EQ(sprite.maskRect.right, c.maskRect.right) << c.clickMode;
        EXPECT_EQ(sprite.maskRect.top, c.maskRect.top) << c.clickMode;
        EXPECT_EQ(sprite.maskRect.bottom, c.maskRect.bottom) << c.clickMode;
        EXPECT_EQ(sprite.hitMasks.size(), c.masks) << c.clickMode;
    }
}

TEST_F(FlipbookMaskTest, OnionHitsAnyPageAndPixelOnlyTheCurrentOne)
{
    FlipbookSprite onion(clock);
    onion.setFlipbook(pages, 6, 0);
    EXPECT_TRUE(hits(onion, -1, -1));
    EXPECT_TRUE(hits(onion, 0, 0));
    EXPECT_TRUE(hits(onion, 9, -1));
    // No page has an opaque pixel there, although the point lies inside the mask rectangle.
    EXPECT_FALSE(hits(onion, 1, 1));

    FlipbookSprite pixel(clock);
    pixel.setFlipbook(pages, 7, 0);
    pixel.setMode(false, easeLinear, kPlayModeFirst);
    pixel.player.showPage(1);
    // showPage() changes the player alone; the update brings the sprite's current mask into line
    // with it.
    pixel.update();
    EXPECT_EQ(pixel.currentMask, 1);
    EXPECT_TRUE(hits(pixel, 0, 0));
    EXPECT_FALSE(hits(pixel, -1, -1));
    pixel.player.showPage(2);
    pixel.update();
    EXPECT_TRUE(hits(pixel, 9, -1));
    EXPECT_FALSE(hits(pixel, 0, 0));
}

TEST_F(FlipbookMaskTest, TheCurrentMaskFollowsThePage)
{
    struct Case {
        int clickMode;
        int masks[3];
    };
    // -1 means that no mask applies to the page. In mode 3 the last page uses mask 1, not 2,
    // because the masks are numbered as stored and the middle page has none.
    const Case cases[] = {{2, {0, -1, -1}}, {3, {0, -1, 1}}, {4, {-1, -1, 0}}, {7, {0, 1, 2}}, {6, {0, 0, 0}}};
    for (const Case& c : cases) {
        FlipbookSprite sprite(clock);
        sprite.setFlipbook(pages, c.clickMode, 0);
        for (std::uint32_t page = 0; page < 3; ++page) {
            sprite.player.showPage(page);
            sprite.update();
            EXPECT_EQ(sprite.currentMask, c.masks[page]) << "click mode " << c.clickMode << ", page " << page;
        }
    }
}

TEST_F(FlipbookMaskTest, AMaskFilterGrowsTheMasks)
{
    FlipbookSprite sprite(clock);
    sprite.setFlipbook(pages, 6, 3);
    // The unfiltered left edge is -2, and five more pixels give -7. The rectangle has to grow with
    // the mask, or the grown cells would fall outside it.
    EXPECT_EQ(sprite.maskRect.left, -7) << "widened by the expand count";
    EXPECT_TRUE(hits(sprite, 1, -1)) << "grown by two pixels from (-1, -1)";
}

// Pages anchored 16000 pixels apart make one mask of nearly 2^28 cells that
// holds three small islands: the filters work around the islands.
TEST_F(FlipbookMaskTest, FiltersOfPagesAnchoredFarApartWorkAroundThePages)
{
    maskFilterSettings().smoothRange = 20;
    maskFilterSettings().expandCount = 5;
    // The first page is moved to -8000 and the last to 8000 on both axes, while the middle one
    // stays at 0.
    pages->pages[0].anchorX = pages->pages[0].anchorY = -8000.0f;
    pages->pages[2].anchorX = pages->pages[2].anchorY = 8000.0f;
    for (int filter : {2, 3}) {
        SCOPED_TRACE(filter);
        FlipbookSprite sprite(clock);
        // The counter keeps running across calls, so the work of one filter is the difference
        // between two readings.
        std::uint64_t before = hitMaskWork();
        sprite.setFlipbook(pages, kClickOnion, filter);
        ASSERT_EQ(sprite.hitMasks.size(), 1u);
        ASSERT_FALSE(sprite.hitMasks[0].empty());
        auto cells = static_cast<std::uint64_t>(maskColumns(&sprite)) * static_cast<std::uint64_t>(maskRows(&sprite));
        // With some 256 million cells the limit is about 16 million steps, which a filter visiting
        // the cells one by one would exceed.
        EXPECT_LT(hitMaskWork() - before, cells / 16) << "a word at a time over the clear stretches";
        // Each page's pixel lies one pixel up and left of its anchor.
        bool grown = filter == 3;
        // Filter 3 grows the pixel by five cells: -8001 + 5 = -7996 is hit and -7995 is not.
        // Filter 2 leaves the extent alone, so -7996 is hit with filter 3 and missed with 2.
        EXPECT_TRUE(hits(sprite, -8001, -8001));
        EXPECT_EQ(hits(sprite, -7996, -8001), grown);
        EXPECT_FALSE(hits(sprite, -7995, -8001));
        EXPECT_TRUE(hits(sprite, 0, 0));
        // The middle page's opaque pixel is (1, 1), which falls on the anchor itself, so five
        // cells down from it is (0, 5).
        EXPECT_EQ(hits(sprite, 0, 5), grown);
        EXPECT_TRUE(hits(sprite, 7999, 7999));
        EXPECT_EQ(hits(sprite, 7999, 8004), grown);
        EXPECT_FALSE(hits(sprite, 7999, 8005));
    }
}

TEST_F(FlipbookMaskTest, DrawDataIsTheCurrentPage)
{
    FlipbookSprite sprite(clock);
    pages->pages[1].image.reset();
    sprite.setFlipbook(pages, 0, 0);
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    sprite.player.showPage(2);
    // The result tells three cases apart: 0 without a flipbook, 1 for a page without an image, and
    // 2 when image, rectangle and anchor are filled in.
    EXPECT_EQ(sprite.getDrawData(data, anchor), 2);
    EXPECT_EQ(data.image.get(), images[2].image().get());
    EXPECT_EQ(data.sourceRect.right, 3);
    EXPECT_FLOAT_EQ(anchor[0], 10.0f);

    sprite.player.showPage(1);
    EXPECT_EQ(sprite.getDrawData(data, anchor), 1) << "a page without an image shows nothing";
    // The player accepts a page beyond the count, so the sprite has to limit the index itself
    // before it reads a page.
    sprite.player.showPage(40);
    EXPECT_EQ(sprite.getDrawData(data, anchor), 2);
    EXPECT_EQ(data.image.get(), images[2].image().get()) << "beyond the pages: the last page";
}

// A document of 100 pages of 16 x 16 pixels, the first and last anchored
// far apart, shown one mask per page: each mask covers every page, so the
// masks are bounded together, not only one by one.
TEST_F(FlipbookSpriteTest, MasksOfManyPagesFarApartAreRefusedTogether)
{
    struct Case {
        const char* object;
        int anchor;
        bool refused;
    };
    // The far case spans about 16000 cells each way, some 256 million in one mask, and would need
    // a hundred of them. The near case spans a little over 200 each way and is kept.
    for (Case c : {Case{"far", 8000, true}, Case{"near", 100, false}}) {
        SCOPED_TRACE(c.object);
        std::string text = "<f>";
        for (int page = 0; page < 100; ++page) {
            // The two outer pages alone stretch the common rectangle; the 98 between them sit at
            // 0.
            int anchor = page == 0 ? -c.anchor : page == 99 ? c.anchor : 0;
            text += R"(<p right="15" bottom="15" anchorX=")";
            text += std::to_string(anchor);
            text += R"(" anchorY=")";
            text += std::to_string(anchor);
            text += R"("/>)";
        }
        text += "</f>";
        test::writePageDocument(folder_, "anim", c.object, text);
        std::string element = R"(<flipbook path="anim" click_mode="pixel" object=")";
        element += c.object;
        element += R"("/>)";
        std::unique_ptr<FlipbookSprite> sprite = fromElement(element);
        loadFully(*sprite);
        // Refused masks stay in the list as empty ones, so a page number remains a valid index
        // into it.
        ASSERT_EQ(sprite->hitMasks.size(), 100u) << "one per page, refused or not";
        std::size_t bytes = 0;
        for (const std::vector<std::uint8_t>& mask : sprite->hitMasks)
            bytes += mask.size();
        if (c.refused)
            EXPECT_EQ(bytes, 0u);
        else
            EXPECT_EQ(bytes, 100u * sprite->hitMasks[0].size());
        // The limit of 32 MiB applies to the sum over all masks of the sprite.
        EXPECT_LE(bytes, std::size_t{32} << 20);
    }
}

TEST_F(FlipbookSpriteTest, FramePointsOfTheCurrentPage)
{
    FlipbookSprite sprite(clock);
    float x = 1.0f;
    float y = 1.0f;
    EXPECT_FALSE(sprite.getFramePoint(-1, x, y)) << "no flipbook";
    SharedPtr<Flipbook> pages = test::flipbookOfPages(2);
    sprite.setFlipbook(pages, 0, 0);
    // Index -1 needs a flipbook but no attach points. x and y start at 1, so the 0 read back shows
    // that the call wrote it.
    EXPECT_TRUE(sprite.getFramePoint(-1, x, y));
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FALSE(sprite.getFramePoint(0, x, y)) << "no attach points";

    // The sprite holds the same flipbook as this pointer, so points added now are seen without
    // setting it again.
    pages->attachPointNames = {"hand", "foot"};
    pages->pages[0].points = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    pages->pages[1].points = {{5.0f, 6.0f}};
    EXPECT_TRUE(sprite.getFramePoint(1, x, y));
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 4.0f);
    sprite.player.showPage(1);
    EXPECT_TRUE(sprite.getFramePoint(0, x, y));
    EXPECT_FLOAT_EQ(x, 5.0f);
    // A point must have both a name in the flipbook and a position on the current page. The second
    // page has one position, so index 1 fails there although "foot" is a known name.
    EXPECT_FALSE(sprite.getFramePoint(1, x, y)) << "the page gives no position for it";
    EXPECT_FALSE(sprite.getFramePoint(2, x, y));
    // -1 is the one negative index with a meaning.
    EXPECT_FALSE(sprite.getFramePoint(-2, x, y));
}

TEST_F(FlipbookSpriteTest, SavedStateBringsBackFlipbookRateAndPage)
{
    std::unique_ptr<FlipbookSprite> sprite = fromElement(R"(<flipbook path="anim" object="door"/>)");
    loadFully(*sprite);
    // The rate differs from the document's 12, so the 41 ms expected after the restore, from 1000
    // / 24, can only come from the saved state; the document alone would give 83.
    sprite->player.setRate(24.0f);
    sprite->player.showPage(2);
    SpriteState state;
    sprite->saveState(state);
    EXPECT_EQ(state.textMap["page_path"], "anim");
    EXPECT_EQ(state.textMap["page_obj"], "door");
    EXPECT_FLOAT_EQ(state.floatMap["page_rate"], 24.0f);
    EXPECT_EQ(state.textMap["page_mode"], "page");
    EXPECT_EQ(state.intMap["page_index"], 2);
    EXPECT_TRUE(state.flagMap.count("visible")) << "the sprite's own part follows";

    FlipbookSprite restored(clock);
    // The flipbook is found in the cache by path and object. Because it is loaded, the mode and
    // page can be restored in the same call, without a pending stage.
    restored.restoreState(state);
    EXPECT_EQ(restored.flipbook.get(), sprite->flipbook.get()) << "loaded already: shown at once";
    EXPECT_EQ(restored.player.frameTime, 41u);
    EXPECT_EQ(restored.player.mode, kPlayModePage);
    EXPECT_EQ(restored.player.current, 2u);

    SpriteState none;
    FlipbookSprite empty(clock);
    empty.saveState(none);
    // A sprite without a flipbook writes neither the object nor the mode.
    EXPECT_FALSE(none.textMap.count("page_obj"));
    EXPECT_FALSE(none.textMap.count("page_mode"));
}

TEST_F(FlipbookSpriteTest, RestoringTheShownFlipbookDropsAPendingOne)
{
    test::writePageDocument(folder_, "anim", "late", "<f><p/></f>");
    std::unique_ptr<FlipbookSprite> sprite = fromElement(R"(<flipbook path="anim" object="door"/>)");
    loadFully(*sprite);
    sprite->setFlipbook(getFlipbook("anim", "late"), 0, 0);
    ASSERT_TRUE(sprite->pendingFlipbook);
    SpriteState state;
    state.textMap["page_path"] = "anim";
    state.textMap["page_obj"] = "door";
    // The flipbook named in the state is already on show, but the pending one must still go, or
    // "late" would replace the restored flipbook at a later update.
    sprite->restoreState(state);
    EXPECT_FALSE(sprite->pendingFlipbook);
    EXPECT_EQ(sprite->flipbook->object, "door");
}

TEST_F(FlipbookSpriteTest, AClonePlaysTheSamePagesAfreshOnItsClock)
{
    registerFlipbookSpriteKind();
    std::unique_ptr<FlipbookSprite> sprite = fromElement(R"(<flipbook path="anim" object="door" mode="loop"/>)");
    loadFully(*sprite);
    // 200 ms at 83 ms a page is 2.4 pages, so the source has left page 0 and a restart of the
    // clone can be seen.
    advance(200);
    sprite->update();
    ASSERT_NE(sprite->player.current, 0u);
    Clock* other = Clock::get("other");
    // The caller owns the clone, so it goes straight into a unique_ptr.
    std::unique_ptr<Sprite> copy(sprite->clone(other));
    ASSERT_EQ(copy->kindId(), FlipbookSprite::registeredKindId());
    EXPECT_NE(FlipbookSprite::registeredKindId(), 0);
    // The kind was asserted just above, which is what makes this cast valid.
    auto& flipbookCopy = static_cast<FlipbookSprite&>(*copy);
    EXPECT_EQ(flipbookCopy.flipbook.get(), sprite->flipbook.get());
    EXPECT_EQ(flipbookCopy.player.clock, other);
    EXPECT_EQ(flipbookCopy.player.current, 0u) << "the loop restarts";
    // Copying a player leaves the page names out, so the clone has to take them from its flipbook.
    EXPECT_EQ(flipbookCopy.player.pageByName("open"), 2u) << "the clone knows the pages by name";
}

TEST_F(FlipbookSpriteTest, TheKindIsCreatedByNameFromItsElement)
{
    // The kind has to be registered first, since createSprite finds the constructor through the
    // element's kind.
    registerFlipbookSpriteKind();
    test::ParsedDocument element(R"(<flipbook object="none" x="2"/>)");
    std::unique_ptr<Sprite> sprite(createSprite(nullptr, "room", "clock face", clock, element.get()));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->kindId(), FlipbookSprite::registeredKindId());
    EXPECT_EQ(sprite->name, "clock face");
    EXPECT_FLOAT_EQ(sprite->location.x, 2.0f);
    EXPECT_EQ(sprite->flipbookPlayer(), &static_cast<FlipbookSprite&>(*sprite).player);
}

TEST_F(FlipbookSpriteTest, AskingForThePlayerRestartsAMovingModeButNotAPlayToPage)
{
    FlipbookSprite sprite(clock);
    sprite.setFlipbook(test::flipbookOfPages(10), 0, 0);
    sprite.setMode(false, easeLinear, kPlayModeLoop);
    advance(100);
    sprite.update();
    ASSERT_NE(sprite.player.current, 0u);
    // Asking for the player has a side effect: a moving mode starts over. The tests therefore read
    // sprite.player directly wherever the page must not change.
    EXPECT_EQ(sprite.flipbookPlayer()->current, 0u);

    sprite.player.playToPage(5, easeLinear, false, kPlayModePingpong);
    advance(40);
    sprite.update();
    std::uint32_t page = sprite.player.current;
    ASSERT_NE(page, 0u);
    // A play to a page is left running, since a restart would lose the way already made towards
    // the target.
    EXPECT_EQ(sprite.flipbookPlayer()->current, page);
    EXPECT_EQ(sprite.player.mode, kPlayModePlayToPage);
}

TEST_F(FlipbookSpriteTest, APausedClockHoldsThePage)
{
    FlipbookSprite sprite(clock);
    sprite.setFlipbook(test::flipbookOfPages(10), 0, 0);
    sprite.setMode(false, easeLinear, kPlayModeLoop);
    clock->pause();
    // The time moves on while the clock is paused, so the page would have turned if the player
    // followed it.
    advance(100);
    sprite.update();
    EXPECT_EQ(sprite.player.current, 0u);
    clock->resume(true);
}

} // namespace
} // namespace kesto
