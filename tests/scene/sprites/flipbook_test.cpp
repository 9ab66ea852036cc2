// Flipbook page documents and the flipbook cache with its hold sets.

#include "core/app_events.h"
#include "core/event.h"
#include "core/file_loader.h"
#include "core/startup_hooks.h"
#include "platform/render/dds.h"
#include "scene/sprites/flipbook.h"
#include "scene/sprites/flipbook_cache.h"
#include "script/scene_events.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// Page documents written as loose files in a folder of the test's own.
class FlipbookTest : public ::testing::Test {
protected:
    // The folder is entered before a test writes or requests anything. The cache hooks are
    // connected here because the hold tests fire layer transition and shutdown events and expect
    // the cache to answer them.
    FlipbookTest()
    {
        folder_.enter();
        connectFlipbookCacheHooks();
    }

    // The order matters: the shutdown event makes the cache drop its holds, persistent ones
    // included, and it can only do so while the hooks are still connected. Without it, a hold
    // taken in one test would outlive that test.
    ~FlipbookTest() override
    {
        fireEvent<EventShutdownArgListType>();
        disconnectStartupHooks();
    }

    void writePages(const std::string& object, const std::string& text) const
    {
        test::writePageDocument(folder_, "anim", object, text);
    }

    // Writes the document before requesting it, then drives the load to its end, so callers can
    // read pages and attributes at once. A failed load is reported with EXPECT because ASSERT
    // cannot be used in a function that returns a value; the flipbook is returned either way.
    SharedPtr<Flipbook> loaded(const std::string& object, const std::string& text) const
    {
        writePages(object, text);
        SharedPtr<Flipbook> flipbook = getFlipbook("anim", object);
        EXPECT_TRUE(test::loadFully(*flipbook)) << object;
        return flipbook;
    }

    // As a member it is destroyed after the destructor's body, so the folder object still exists
    // while the shutdown event is handled.
    test::TempFolder folder_;
};

TEST_F(FlipbookTest, APageDocumentGivesAttachPointsAndPagesInOrder)
{
    // Four pages result: "open" is 0, "shut" is 1, the bare page is 2 and the late attach point is
    // 3. Only the two attach points ahead of the first page become names.
    SharedPtr<Flipbook> flipbook = loaded("hero", R"(<flipbook>
  <attach_point name="hand"/>
  <attach_point name="foot"/>
  <page image="missing" left="1" right="10" top="2" bottom="20" anchorX="1.5" anchorY="-2" name="open">
    <point x="3" y="4"/><point x="5" y="6"/>
  </page>
  <page name="shut"><point x="7"/></page>
  <page/>
  <attach_point name="late"/>
</flipbook>)");
    EXPECT_EQ(flipbook->attachPointNames, (std::vector<std::string>{"hand", "foot"}));
    ASSERT_EQ(flipbook->pageCount(), 4u) << "an attach point after a page is a page";
    EXPECT_EQ(flipbook->findAttachPoint("foot"), 1);
    // An unknown name gives -3, not -1, so callers have to test for that value or for a negative
    // one.
    EXPECT_EQ(flipbook->findAttachPoint("late"), -3);

    IntRect rect;
    KestoPoint anchor;
    EXPECT_FALSE(flipbook->page(0, rect, anchor)) << "a missing image is no image";
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.right, 10);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.bottom, 20);
    EXPECT_FLOAT_EQ(anchor.x, 1.5f);
    EXPECT_FLOAT_EQ(anchor.y, -2.0f);
    // The same rect is passed again on purpose: right still holds 10 from page 0, so reading 0
    // proves that the call overwrites it.
    flipbook->page(2, rect, anchor);
    EXPECT_EQ(rect.right, 0) << "no rectangle: all 0";

    KestoPoint point;
    ASSERT_TRUE(flipbook->attachPoint(0, 1, point));
    EXPECT_FLOAT_EQ(point.x, 5.0f);
    EXPECT_FLOAT_EQ(point.y, 6.0f);
    // Point 0 of "shut" gives only x, so the y left out reads as 0.
    ASSERT_TRUE(flipbook->attachPoint(1, 0, point));
    EXPECT_FLOAT_EQ(point.x, 7.0f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    EXPECT_FALSE(flipbook->attachPoint(1, 1, point)) << "the page gives fewer points than names";
    // Valid pages are 0 to 3, so 4 is the first index past the end.
    EXPECT_FALSE(flipbook->attachPoint(4, 0, point));

    // The map already holds "shut" under 9, although that page's index is 1, to show that filling
    // does not overwrite.
    std::map<std::string, std::uint32_t, std::less<>> names{{"shut", 9}};
    flipbook->fillPageNames(names);
    EXPECT_EQ(names, (std::map<std::string, std::uint32_t, std::less<>>{{"late", 3}, {"open", 0}, {"shut", 9}}))
        << "an existing name keeps its page; an unnamed page is not entered";
}

TEST_F(FlipbookTest, FrameRateRules)
{
    struct Case {
        const char* object;
        const char* attributes;
        std::uint32_t rate;
    };
    // A frame time becomes its reciprocal with the fraction cut off: 0.5 gives 2, 0.3 gives 3 from
    // 3.33, and 4 gives 0 from 0.25. A speed divides 60, so 3 gives 20, and a speed of 0 leaves
    // the default 60. Where several are given, frame_rate beats frame_time, and frame_time beats
    // speed.
    const Case cases[] = {
        {"both", R"(frame_rate="12" frame_time="0.5")", 12}, {"time", R"(frame_time="0.5")", 2},
        {"speed", R"(speed="3")", 20},                        {"none", "", 60},
        {"third", R"(frame_time="0.3")", 3},                   {"zero_time", R"(frame_time="0")", 0},
        {"zero_speed", R"(speed="0")", 60},                    {"slow", R"(frame_time="4")", 0},
        {"speed_and_time", R"(speed="3" frame_time="0.25")", 4},
    };
    for (const Case& c : cases) {
        // Each case has its own object name and so its own cache key and document.
        SharedPtr<Flipbook> flipbook = loaded(c.object, std::string("<f ") + c.attributes + "><p/></f>");
        EXPECT_EQ(flipbook->frameRate, c.rate) << c.object;
    }
}

TEST_F(FlipbookTest, BlendModeRules)
{
    struct Case {
        const char* object;
        const char* attributes;
        int blendMode;
    };
    const Case cases[] = {
        {"plain", "", 1},
        {"normal", R"(blend_mode="normal")", 1},
        {"added", R"(blend_mode="" render_mode="additive")", 2},
        {"screen", R"(blend_mode="screen")", 3},
        {"first_wins", R"(blend_mode="normal" render_mode="additive")", 1},
    };
    for (const Case& c : cases) {
        SharedPtr<Flipbook> flipbook = loaded(c.object, std::string("<f ") + c.attributes + "/>");
        EXPECT_EQ(flipbook->blendMode, c.blendMode) << c.object;
    }
}

TEST_F(FlipbookTest, MissingDamagedOrUnreadableDocumentsLeaveAnEmptyLoadedFlipbook)
{
    SharedPtr<Flipbook> missing = getFlipbook("anim", "nothing");
    EXPECT_FALSE(missing->loading);
    EXPECT_FALSE(missing->isLoading());

    // The text ends inside the page tag. Its frame_rate of 5 comes before the damage, yet the loop
    // below expects the default 60: nothing of a broken document is kept.
    writePages("broken", "<f frame_rate=\"5\"><p");
    SharedPtr<Flipbook> broken = getFlipbook("anim", "broken");
    EXPECT_TRUE(test::loadFully(*broken));
    for (const SharedPtr<Flipbook>& empty : {missing, broken}) {
        EXPECT_EQ(empty->pageCount(), 0u);
        EXPECT_EQ(empty->frameRate, 60u);
        EXPECT_EQ(empty->blendMode, 1);
    }
}

TEST_F(FlipbookTest, OneFlipbookPerKeyWhileAnyOwnerHoldsIt)
{
    writePages("door", "<f><p/></f>");
    SharedPtr<Flipbook> first = getFlipbook("anim", "door");
    SharedPtr<Flipbook> second = getFlipbook("anim", "door");
    EXPECT_EQ(first.get(), second.get());
    // Same object, different folder: the key is made of both parts. The pointer returned here is a
    // temporary, so that second flipbook loses its owner at the end of the statement.
    EXPECT_NE(getFlipbook("other", "door").get(), first.get());
    EXPECT_EQ(first->key(), "anim\\door");
    EXPECT_TRUE(flipbookCache().entries.count("anim\\door"));

    first.reset();
    second.reset();
    EXPECT_FALSE(flipbookCache().entries.count("anim\\door")) << "the last owner took the key out";
    SharedPtr<Flipbook> again = getFlipbook("anim", "door");
    EXPECT_TRUE(again->loading) << "asked again, it loads anew: the old request was cancelled";
    EXPECT_TRUE(test::loadFully(*again));
    EXPECT_EQ(again->pageCount(), 1u);
}

TEST_F(FlipbookTest, TheCallThatReadsTheDocumentAnswersLoadingAndTheNextOneTheImages)
{
    writePages("plain", "<f><p/><p/></f>");
    SharedPtr<Flipbook> flipbook = getFlipbook("anim", "plain");
    int calls = 0;
    // Loops on the field, not on the call's result, because the call that reads the document still
    // answers true. The limit of 50 keeps a stuck load from hanging the test; the assertion after
    // the loop catches that case.
    while (flipbook->loading && calls < 50) {
        EXPECT_TRUE(flipbook->isLoading());
        ++calls;
    }
    ASSERT_FALSE(flipbook->loading);
    EXPECT_EQ(flipbook->pageCount(), 2u) << "read by the last call that answered true";
    EXPECT_FALSE(flipbook->isLoading()) << "no images to wait for";
}

TEST_F(FlipbookTest, HoldingTemporarilyThenPersistentlyLeavesOnlyThePersistentHold)
{
    holdFlipbook("anim", "kept", false);
    // The raw pointer stays usable after the temporary owner is gone because the hold keeps the
    // flipbook alive. It serves as the key for looking into both hold sets.
    Flipbook* kept = getFlipbook("anim", "kept").get();
    FlipbookCache& cache = flipbookCache();
    EXPECT_EQ(cache.temporaryHolds.count(kept), 1u);
    holdFlipbook("anim", "kept", true);
    EXPECT_EQ(cache.temporaryHolds.count(kept), 0u);
    EXPECT_EQ(cache.persistentHolds.count(kept), 1u);
    holdFlipbook("anim", "kept", false);
    EXPECT_EQ(cache.temporaryHolds.count(kept), 0u) << "a persistent hold is not made temporary";
    holdFlipbook("anim", "kept", true);
    EXPECT_EQ(cache.persistentHolds.size(), 1u);
}

TEST_F(FlipbookTest, AScreenChangeDropsTemporaryHoldsAndShutdownBoth)
{
    holdFlipbook("anim", "brief", false);
    holdFlipbook("anim", "shown", false);
    holdFlipbook("anim", "lasting", true);
    SharedPtr<Flipbook> shown = getFlipbook("anim", "shown");
    // A reference to the live map, so the checks below see each change the events make.
    auto& entries = flipbookCache().entries;
    ASSERT_EQ(entries.size(), 3u);

    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_FALSE(entries.count("anim\\brief")) << "held only temporarily: gone";
    EXPECT_TRUE(entries.count("anim\\shown")) << "still shown by its owner";
    EXPECT_TRUE(entries.count("anim\\lasting"));

    // Taken after the transition, so only the direct release call can remove it.
    holdFlipbook("anim", "purged", false);
    releaseTemporaryFlipbookHolds();
    EXPECT_FALSE(entries.count("anim\\purged"));
    EXPECT_TRUE(entries.count("anim\\lasting"));

    // The local pointer still owns "shown", which is why its entry survives even shutdown.
    fireEvent<EventShutdownArgListType>();
    EXPECT_FALSE(entries.count("anim\\lasting"));
    EXPECT_TRUE(entries.count("anim\\shown"));
}

class FlipbookImageTest : public test::RendererFixture {
protected:
    // The folder is entered before the renderer starts. A failed start is fatal here, so the test
    // body does not run without a renderer.
    void SetUp() override
    {
        folder_.enter();
        ASSERT_TRUE(start());
    }

    test::TempFolder folder_;
};

TEST_F(FlipbookImageTest, PagesLoadTheirImagesFromTheFlipbooksFolder)
{
    test::writePageDocument(folder_, "anim", "walk", R"(<f><p image="step"/><p image="step"/></f>)");
    // DXT1 stores each 4 x 4 pixel block in 8 bytes, so an 8 x 8 picture takes 2 x 2 blocks, 32
    // bytes.
    folder_.write("kesto_win/anim/step.dds", makeDdsFile(8, 8, kDdsDxt1, std::string(8 * 2 * 2, '\x55')));
    // Reads stay in flight over two polls, so the images arrive after the pages.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 2);
    SharedPtr<Flipbook> flipbook = getFlipbook("anim", "walk");
    int calls = 0;
    // Stops as soon as the pages are read, while the image is still in flight; waiting on
    // isLoading() instead would miss the state checked below.
    while (flipbook->loading && calls++ < 50)
        flipbook->isLoading();
    ASSERT_EQ(flipbook->pageCount(), 2u);
    IntRect rect;
    KestoPoint anchor;
    SharedPtr<Image> image = flipbook->page(1, rect, anchor);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.get(), flipbook->page(0, rect, anchor).get()) << "one image of that name";
    EXPECT_EQ(image->name, "kesto_win\\anim\\step");
    EXPECT_TRUE(flipbook->isLoading()) << "the image is still loading";
    // The count carries on from the first loop, so 100 limits both loops together.
    while (flipbook->isLoading() && calls < 100)
        ++calls;
    EXPECT_FALSE(flipbook->isLoading());
    EXPECT_EQ(image->width, 8u);
    // Both local owners are let go before the images are released.
    flipbook.reset();
    image.reset();
    releaseAllImages();
}

} // namespace
} // namespace kesto
