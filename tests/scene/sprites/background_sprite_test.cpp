// Background sprites: the frame files of an animated background, the next
// file decoded on a worker while at most two are decoded, holding the frame
// on screen across a switch, frame sources, covering, saved state and the
// lock-step set. Decode workers run on threads: these tests also run under
// ThreadSanitizer.

#include "core/clock.h"
#include "core/decompress_job.h"
#include "core/element_registries.h"
#include "core/event.h"
#include "platform/render/image_job.h"
#include "scene/containers/container_view.h"
#include "scene/sprites/background_sprite.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_state.h"
#include "script/scene_events.h"
#include "tests/support/background_data.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace kesto {
namespace {

using Files = std::set<std::uint32_t>;

// Runs background sprites against frame files written to a temporary folder, on virtual time.
// Frame n lies in file n / 2, in the lower half when n is odd. Most tests load with load(), then
// alternate advance(), update() and drawData(), and look into the sprite's pages to see which
// files are decoded.
class BackgroundSpriteTest : public test::RendererFixture {
protected:
    void SetUp() override
    {
        // The folder is entered before anything is written or loaded, because the tests name their
        // files by relative paths.
        folder.enter();
        registerSpriteKinds();
        ASSERT_TRUE(start());
        updateGlobalTime();
    }

    // Runs after the test body has ended, so the sprites held in its local variables are already
    // destroyed when the images are released.
    void TearDown() override { releaseAllImages(); }

    // A background element without a plain image.
    std::unique_ptr<BackgroundSprite> bare(SpriteContainer* container = nullptr)
    {
        // The parsed document lives only until this function returns, so the sprite has to take
        // what it needs from the element during construction.
        test::ParsedDocument element("<background/>");
        return std::make_unique<BackgroundSprite>(container, "room", element.get(), Clock::get(""));
    }

    // A bare background switched to the animated one and loaded.
    std::unique_ptr<BackgroundSprite> animated(const std::string& name, std::uint32_t mode)
    {
        auto sprite = bare();
        sprite->setBackground(name, mode, easeLinear, false);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. A test goes on with the sprite even if loading did not end.
        EXPECT_TRUE(load(*sprite));
        return sprite;
    }

    // A looping background whose first file is on screen and whose second
    // is being decoded on a worker.
    std::unique_ptr<BackgroundSprite> decodingSecondFile(const std::string& name)
    {
        // The order matters: the draw brings file 0 on screen, and the update after it starts the
        // worker for file 1. The two checks confirm this state before a test builds on it.
        auto sprite = animated(name, kPlayModeLoop);
        sprite->update();
        drawData(*sprite);
        sprite->update();
        EXPECT_EQ(sprite->pendingPage, 1u);
        EXPECT_TRUE(sprite->pages[1]->worker);
        return sprite;
    }

    // Steps the loading until it ends; false when it keeps going.
    static bool load(BackgroundSprite& sprite)
    {
        // The bound turns a load that does not end into a failed check instead of a test that
        // hangs.
        for (int step = 0; step < 100; ++step)
            if (!sprite.loadStep())
                return true;
        return false;
    }

    static void advance(DWORD milliseconds)
    {
        // Both steps are needed: the first moves the virtual clock, the second makes the global
        // time follow it. At frame_rate 10 a frame lasts 100 ms, so advance(100) is one frame and
        // advance(25) a quarter of one.
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }

    // Lets every running decode worker end, so that what the next update
    // finds does not depend on how fast the threads ran.
    static void finishWorkers(BackgroundSprite& sprite)
    {
        // Only waits. The page keeps its worker pointer, and it is left to the sprite to collect
        // the image in a later update or draw.
        for (const auto& page : sprite.pages)
            if (page->worker)
                page->worker->join();
    }

    // The frame files that hold a decoded image or are being decoded.
    static Files decodedFiles(const BackgroundSprite& sprite)
    {
        Files files;
        // A file being decoded counts like a decoded one, because the limit of two files covers
        // both. A file with an image and a worker would still count once.
        for (std::uint32_t file = 0; file < sprite.pages.size(); ++file)
            if (sprite.pages[file]->image || sprite.pages[file]->worker)
                files.insert(file);
        return files;
    }

    static SpriteDrawData drawData(BackgroundSprite& sprite, int* result = nullptr)
    {
        // Asking for the draw data is not a mere query: it is also what brings in the file of the
        // current frame. Some tests therefore call this and ignore the returned data. The answer
        // the tests expect in result is 2 when there is something to draw and 0 when there is
        // nothing.
        SpriteDrawData data;
        float anchor[2] = {0.0f, 0.0f};
        int answer = sprite.getDrawData(data, anchor);
        if (result)
            *result = answer;
        return data;
    }

    // The rectangle of the top of a frame in its half of the file.
    static IntRect frameRect(bool lowerHalf)
    {
        // The edges are inclusive, in the order left, right, top, bottom: 800 x 500 pixels at rows
        // 0 to 499 or 512 to 1011. Rows 500 to 511 belong to neither rectangle.
        int top = lowerHalf ? 512 : 0;
        return IntRect{0, 799, top, top + 499};
    }

    test::TempFolder folder;
};

TEST_F(BackgroundSpriteTest, FiveFramesComeFromThreeFrameFilesTwoToAFile)
{
    // The entries cover a name used twice, a name without an index and an index without a name.
    // Five frames at two to a file need three files, the last one used only in its upper half.
    test::writeBackground(folder, "dusk", 5, R"(<b frame_rate="10" frame_count="5">
  <frame name="door" index="3"/><frame name="door" index="1"/><frame name="start"/><frame index="2"/>
</b>)");
    auto sprite = bare();
    EXPECT_FALSE(sprite->visible) << "no plain image";
    sprite->setBackground("dusk", kPlayModeFirst, easeLinear, false);
    EXPECT_TRUE(sprite->documentPending);
    EXPECT_TRUE(sprite->isLoadingFrames());
    ASSERT_TRUE(load(*sprite));
    EXPECT_TRUE(sprite->visible);
    EXPECT_EQ(sprite->player.frameCount, 5u);
    ASSERT_EQ(sprite->pages.size(), 3u);
    for (std::uint32_t file = 0; file < 3; ++file)
        EXPECT_EQ(sprite->pages[file]->fileName, "kesto_win\\backgrounds\\dusk" + std::to_string(file) + ".kct");
    // First means first in the document, not the lowest index: "door" is listed with 3 before it
    // is listed with 1. The entry "start" has no index and stands for frame 0.
    EXPECT_EQ(sprite->player.pageByName("door"), 3u) << "the first frame of a name wins";
    EXPECT_EQ(sprite->player.pageByName("start"), 0u);
    EXPECT_EQ(sprite->player.pageNames.size(), 2u) << "a frame without a name is no named frame";

    struct Case {
        std::uint32_t frame, file;
        bool lowerHalf;
    };
    // Frame 3 gives file 3 / 2 = 1 and is odd, so it is in the lower half. Frame 4 gives file 2
    // and is even, so it is in the upper half.
    for (Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{3, 1, true}, Case{4, 2, false}}) {
        SCOPED_TRACE(c.frame);
        sprite->setPage(c.frame);
        int result = 0;
        SpriteDrawData data = drawData(*sprite, &result);
        EXPECT_EQ(result, 2);
        ASSERT_TRUE(sprite->pages[c.file]->image);
        EXPECT_EQ(data.image.get(), sprite->pages[c.file]->image.get());
        EXPECT_EQ(data.sourceRect, frameRect(c.lowerHalf));
        // The position is the centre of the 800 x 500 top part, not its corner. The rest of the
        // frame is drawn separately, which drawStrips announces.
        EXPECT_FLOAT_EQ(data.x, 400.0f);
        EXPECT_FLOAT_EQ(data.y, 250.0f);
        EXPECT_TRUE(sprite->drawStrips);
    }
}

TEST_F(BackgroundSpriteTest, WhilePlayingTheNextFileIsDecodedOnAWorkerAndAtMostTwoAreDecoded)
{
    test::writeBackground(folder, "dusk", 6, R"(<b frame_rate="10" frame_count="6"/>)");
    struct Case {
        const char* mode;
        // The file whose arrival is watched, and the files decoded then: the
        // one on screen and the one the player needs next.
        std::uint32_t watched;
        Files decoded;
    };
    // Six frames fill files 0, 1 and 2. Looping forwards, file 2 is followed by file 0. Playing
    // once ends in file 2, which leaves file 1 as the second decoded file. The two reverse modes
    // mirror this with file 0 watched.
    const Case cases[] = {
        {"loop", 2, {2, 0}},
        {"play", 2, {2, 1}},
        {"loop_reverse", 0, {0, 2}},
        {"reverse", 0, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto sprite = animated("dusk", parsePlayMode(c.mode));
        bool watchedSeen = false;
        int workersStarted = 0;
        // Sixty ticks of 25 ms make 1500 ms, or fifteen frames. That is more than two rounds of a
        // loop, and enough for the modes that play once to reach their end and stay there.
        for (int tick = 0; tick < 60; ++tick) {
            // Ending the workers before the update makes the tick on which a decoded file is
            // picked up the same in every run.
            finishWorkers(*sprite);
            // Remembered so that a worker started by this update can be told from one that was
            // already pending.
            std::uint32_t pendingBefore = sprite->pendingPage;
            advance(25);
            sprite->update();
            std::uint32_t shown = sprite->player.current / 2;
            EXPECT_LE(decodedFiles(*sprite).size(), 2u) << "tick " << tick;
            if (sprite->pendingPage != BackgroundSprite::kNoPage && sprite->pendingPage != pendingBefore) {
                ++workersStarted;
                EXPECT_TRUE(sprite->pages[sprite->pendingPage]->worker) << "the next file decodes on a worker";
            }
            // Only the first arrival is compared. Tick 0 is left out, because nothing has been
            // drawn before its update.
            if (shown == c.watched && !watchedSeen && tick > 0) {
                watchedSeen = true;
                EXPECT_EQ(decodedFiles(*sprite), c.decoded) << "tick " << tick;
            }
            SpriteDrawData data = drawData(*sprite);
            ASSERT_TRUE(sprite->pages[shown]->image);
            EXPECT_EQ(data.image.get(), sprite->pages[shown]->image.get());
            EXPECT_EQ(data.sourceRect, frameRect(sprite->player.current % 2 == 1));
            // Checked a second time because the draw can itself bring in a file, beyond what the
            // update did.
            EXPECT_LE(decodedFiles(*sprite).size(), 2u) << "tick " << tick;
        }
        // Without these two checks the test could pass with the watched file not reached or
        // without a worker ever started.
        EXPECT_TRUE(watchedSeen);
        EXPECT_GT(workersStarted, 0);
    }
}

TEST_F(BackgroundSpriteTest, AJumpWhileAWorkerDecodesKeepsThatWorkersFileAndTheOneOnScreen)
{
    test::writeBackground(folder, "dusk", 8, R"(<b frame_rate="10" frame_count="8"/>)");
    auto sprite = decodingSecondFile("dusk");
    ASSERT_EQ(decodedFiles(*sprite), (Files{0, 1}));

    // Frame 6 is in file 3, which is neither on screen nor being decoded. The draw needs it at
    // once while the worker still holds file 1, so file 0 has to go to stay within two files.
    sprite->setPage(6);
    SpriteDrawData data = drawData(*sprite);
    ASSERT_TRUE(sprite->pages[3]->image);
    EXPECT_EQ(data.image.get(), sprite->pages[3]->image.get());
    EXPECT_EQ(decodedFiles(*sprite), (Files{1, 3})) << "the file left behind goes; the worker's stays";

    // With its worker ended, file 1 can be dropped. That makes room for the next worker, which
    // takes file 2 beside file 3 on screen.
    finishWorkers(*sprite);
    sprite->update();
    EXPECT_EQ(sprite->pendingPage, 2u) << "standing on frame 6, the previous file comes next";
    EXPECT_EQ(decodedFiles(*sprite), (Files{2, 3}));
}

TEST_F(BackgroundSpriteTest, SwitchingBackgroundsHoldsTheFrameOnScreenUntilAPageOrModeIsSet)
{
    test::writeBackground(folder, "dusk", 8, R"(<b frame_rate="10" frame_count="8"/>)");
    test::writeBackground(folder, "dawn", 4, R"(<b frame_rate="10" frame_count="4"><f name="noon" index="3"/></b>)");
    struct Case {
        const char* what;
        std::function<void(BackgroundSprite&)> endHolding;
        std::uint32_t frame;
    };
    // The frame is the one "dawn" should stand on when the hold ends. The last of its four frames
    // is 3. Both cases that play to a page expect 0, because no time passes between the call and
    // the draw, so even the way to "noon" at 3 has not begun.
    const Case cases[] = {
        {"page", [](BackgroundSprite& s) { s.setPage(2); }, 2},
        {"mode", [](BackgroundSprite& s) { s.setMode(kPlayModeLast, easeLinear); }, 3},
        {"play to a named page", [](BackgroundSprite& s) { s.playToNamedPage("noon", easeLinear); }, 0},
        {"play to the page on screen", [](BackgroundSprite& s) { s.playToPage(0, easeLinear); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sprite = animated("dusk", kPlayModeFirst);
        // Frame 7 is in the lower half of file 3. That is why heldHalf is expected to be true, and
        // why the held rectangle is the lower one.
        sprite->setPage(7);
        drawData(*sprite);
        // This reference keeps the image alive after the sprite has let its pages go, so the
        // pointer comparisons below cannot match a new image at a reused address.
        SharedPtr<Image> onScreen = sprite->pages[3]->image;
        ASSERT_TRUE(onScreen);

        sprite->setBackground("dawn", kPlayModeFirst, easeLinear, false);
        EXPECT_TRUE(sprite->holding);
        EXPECT_TRUE(sprite->heldHalf);
        EXPECT_EQ(sprite->heldFrame.get(), onScreen.get());
        EXPECT_TRUE(sprite->pages.empty()) << "the old frame files are let go";
        ASSERT_TRUE(load(*sprite));
        // "dawn" is fully loaded by now and time moves on. That the old picture is still drawn
        // shows that arriving frames alone do not end the hold.
        for (int tick = 0; tick < 3; ++tick) {
            advance(100);
            sprite->update();
            SpriteDrawData held = drawData(*sprite);
            EXPECT_EQ(held.image.get(), onScreen.get()) << "the held frame stays while the new one plays";
            EXPECT_EQ(held.sourceRect, frameRect(true));
        }
        // A held frame does not count as covering, just like an animated one.
        EXPECT_FALSE(sprite->covers(ContainerView{}));

        c.endHolding(*sprite);
        EXPECT_FALSE(sprite->holding);
        EXPECT_FALSE(sprite->heldFrame);
        SpriteDrawData data = drawData(*sprite);
        EXPECT_EQ(sprite->player.current, c.frame);
        EXPECT_EQ(data.image.get(), sprite->pages[c.frame / 2]->image.get());
    }
}

TEST_F(BackgroundSpriteTest, TheHeldFrameWhoseFileAWorkerDecodesIsTakenOnceTheWorkerEnded)
{
    test::writeBackground(folder, "dusk", 6, R"(<b frame_rate="10" frame_count="6"/>)");
    test::writeBackground(folder, "dawn", 2, R"(<b frame_rate="10" frame_count="2"/>)");
    auto sprite = decodingSecondFile("dusk");
    // Frame 3 is in the file the worker decodes; nothing has drawn it yet.
    sprite->setPage(3);
    // Frame 3 is the lower half of file 1, whose picture only the worker can deliver. The switch
    // therefore has to wait for the worker and take the image before it clears the pages.
    sprite->setBackground("dawn", kPlayModeFirst, easeLinear, false);
    ASSERT_TRUE(sprite->heldFrame);
    EXPECT_TRUE(sprite->heldHalf);
    EXPECT_EQ(sprite->pendingPage, BackgroundSprite::kNoPage);
    EXPECT_TRUE(sprite->pages.empty());
    SpriteDrawData data = drawData(*sprite);
    EXPECT_EQ(data.image.get(), sprite->heldFrame.get());
    // The width shows that the held image has the decoded picture in it and is not an empty one.
    EXPECT_EQ(sprite->heldFrame->width, 1024u);
}

TEST_F(BackgroundSpriteTest, DestroyingOrSwitchingWhileAWorkerDecodesWaitsForIt)
{
    test::writeBackground(folder, "dusk", 6, R"(<b frame_rate="10" frame_count="6"/>)");
    // finishWorkers() is left out on purpose: the sprite itself has to wait for a worker that may
    // still be running.
    for (bool destroy : {true, false}) {
        auto sprite = decodingSecondFile("dusk");
        if (destroy) {
            // There is nothing to check after the destruction. The case passes when the destructor
            // ends the worker without a crash, a hang or a data race.
            sprite.reset();
            continue;
        }
        sprite->setBackground("", kPlayModeFirst, easeLinear, false);
        EXPECT_TRUE(sprite->pages.empty());
        EXPECT_FALSE(sprite->holding) << "no new background and no plain image: nothing to hold";
    }
}

TEST_F(BackgroundSpriteTest, AFrameSourceShowsOneFrameOfAnotherBackground)
{
    test::writeBackground(folder, "dusk", 5, R"(<b frame_rate="10" frame_count="5"/>)");
    // This document has no frame_count, so the last frame asked for in the third case cannot be
    // worked out.
    test::writeBackground(folder, "blank", 2, R"(<b frame_rate="10"/>)");
    struct Case {
        const char* name;
        std::uint32_t index;
        // The frame file asked for, and the half of it shown; none when no
        // frame source is shown.
        const char* file;
        bool lowerHalf;
    };
    // kNoPage asks for the last frame. With five frames that is frame 4, the upper half of file 2.
    // Index 3 is the lower half of file 1.
    const Case cases[] = {
        {"dusk", BackgroundSprite::kNoPage, "kesto_win\\backgrounds\\dusk2.kct", false},
        {"dusk", 3, "kesto_win\\backgrounds\\dusk1.kct", true},
        {"blank", BackgroundSprite::kNoPage, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        auto sprite = bare();
        sprite->setFrameSource(c.index, c.name);
        // Only the last frame needs the document, for its frame count. An index given outright
        // names its file at once, and so the job can be checked before any loading step.
        EXPECT_EQ(sprite->sourceDocumentPending, c.index == BackgroundSprite::kNoPage);
        EXPECT_TRUE(sprite->isLoadingFrames());
        if (!sprite->sourceDocumentPending) {
            EXPECT_EQ(sprite->frameSourceJob->fileName, c.file);
        }
        ASSERT_TRUE(load(*sprite)) << "a frame file that cannot be read ends the loading too";
        // The job is gone whether the file could be read or not. A job left behind would keep the
        // sprite loading.
        EXPECT_FALSE(sprite->frameSourceJob);
        int result = 0;
        SpriteDrawData data = drawData(*sprite, &result);
        if (!c.file) {
            EXPECT_FALSE(sprite->frameSource) << "without a frame count there is no last frame";
            EXPECT_EQ(result, 0);
            continue;
        }
        ASSERT_TRUE(sprite->frameSource);
        EXPECT_EQ(sprite->frameSourceHalf, c.lowerHalf);
        EXPECT_EQ(data.image.get(), sprite->frameSource.get());
        EXPECT_EQ(data.sourceRect, frameRect(c.lowerHalf));
        // A frame source does not count as covering either, even though it is what is drawn.
        EXPECT_FALSE(sprite->covers(ContainerView{}));

        sprite->setFrameSource(0, "");
        EXPECT_FALSE(sprite->frameSource);
        drawData(*sprite, &result);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(BackgroundSpriteTest, ThePlainImageSizesTheContainerAndCoversOnlyWhileNothingElseShows)
{
    folder.write("kesto_win/room/wall.dds", test::solidDxt1(0x001F));
    folder.write("kesto_win/room/wall.kes", std::string(8, '\xFF'));
    test::writeBackground(folder, "dusk", 2, R"(<b frame_rate="10" frame_count="2"/>)");
    test::TestContainer room(baseElementRegistry(), "room", false);
    room.version = 1;
    test::ParsedDocument element(R"(<background image="wall" right="8" bottom="8"/>)");
    // The sprite goes into the room by addSprite() and is not deleted here. The reference below is
    // used only while the room is alive.
    auto* owned = new BackgroundSprite(&room, "room", element.get(), Clock::get(""));
    room.addSprite(owned, nullptr);
    BackgroundSprite& sprite = *owned;
    EXPECT_EQ(room.background, &sprite);
    EXPECT_EQ(room.width, 7u) << "right lowered by one in a version 1 document, less left";
    EXPECT_EQ(room.height, 7u);
    // The middle of 0 to 7 comes out as 3, not 3.5, so the halving is done in whole numbers.
    EXPECT_FLOAT_EQ(sprite.location.x, 3.0f);
    EXPECT_TRUE(sprite.visible);
    EXPECT_EQ(sprite.clickMode, 5) << "never hit";

    EXPECT_FALSE(sprite.covers(room.view)) << "opacity is known once the image has loaded";
    // The body is empty because the call to isLoading() itself moves the loading on. The bound
    // keeps a load that does not end from hanging the test.
    for (int i = 0; i < 50 && sprite.isLoading(); ++i) {
    }
    ASSERT_FALSE(sprite.isLoading());
    EXPECT_TRUE(sprite.opaque);
    EXPECT_TRUE(sprite.covers(room.view));
    EXPECT_TRUE(sprite.covers(ContainerView{1.0f, 1.0f, 5000.0f, 5000.0f, 0.0f, -1.0f})) << "the view is not compared";
    SpriteDrawData data = drawData(sprite);
    EXPECT_EQ(data.image.get(), sprite.picture.image.get());
    // Inclusive edges 0 to 7 take in all eight pixels each way, although the container's size,
    // right less left, is 7.
    EXPECT_EQ(data.sourceRect, (IntRect{0, 7, 0, 7}));
    EXPECT_FALSE(sprite.drawStrips);

    sprite.setBackground("dusk", kPlayModeFirst, easeLinear, false);
    EXPECT_TRUE(sprite.covers(room.view)) << "the plain image shows while the frames load";
    ASSERT_TRUE(load(sprite));
    // Setting a page ends any hold, so that the check below looks at the animated background
    // itself and not at a picture kept from before.
    sprite.setPage(0);
    EXPECT_FALSE(sprite.covers(room.view)) << "an animated background never covers";
    sprite.setBackground("", kPlayModeFirst, easeLinear, false);
    EXPECT_TRUE(sprite.covers(room.view)) << "back to the plain image";
}

TEST_F(BackgroundSpriteTest, ThePlainImageShowsUntilTheFramesArriveAndWhenTheyCannotBeRead)
{
    folder.write("kesto_win/room/wall.dds", test::solidDxt1(0x001F));
    test::writeBackground(folder, "dusk", 4, R"(<b frame_rate="10" frame_count="4"/>)");
    test::ParsedDocument element(R"(<background image="wall" right="7" bottom="7"/>)");
    BackgroundSprite sprite(nullptr, "room", element.get(), Clock::get(""));
    sprite.setBackground("dusk", kPlayModeLoop, easeLinear, false);
    // The document arrives and asks for the frame files, which are then
    // cancelled before they are fetched.
    while (sprite.documentPending)
        sprite.loadStep();
    // Four frames make two files. The document has been read at this point, but neither file has
    // delivered its data.
    ASSERT_EQ(sprite.pages.size(), 2u);
    EXPECT_TRUE(sprite.isLoadingFrames());
    EXPECT_EQ(drawData(sprite).image.get(), sprite.picture.image.get());
    // Cancelling stands in for files that fail to arrive: the loading has to end without them, not
    // wait for them.
    sprite.cancelRequests();
    EXPECT_FALSE(sprite.loadStep()) << "a cancelled file is one that cannot be read";
    // Time moves on, so the looping player may change frames. Whatever frame it stands on has no
    // picture, and each draw has to fall back to the plain image.
    for (int tick = 0; tick < 3; ++tick) {
        advance(100);
        sprite.update();
        int result = 0;
        SpriteDrawData data = drawData(sprite, &result);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(data.image.get(), sprite.picture.image.get());
        EXPECT_FALSE(sprite.drawStrips);
    }
    // No update or draw may have started a worker for a file without data.
    EXPECT_TRUE(decodedFiles(sprite).empty());
}

TEST_F(BackgroundSpriteTest, SavedStateRestartsTheBackgroundOnItsFirstFrameBeforeThePlayersState)
{
    test::writeBackground(folder, "dusk", 6, R"(<b frame_rate="10" frame_count="6"/>)");
    auto playing = animated("dusk", kPlayModeFirst);
    // Setting a page switches the player from its first-frame mode to page mode, which is why
    // "page" is saved together with index 3.
    playing->setPage(3);
    SpriteState saved;
    playing->saveState(saved);
    EXPECT_EQ(SpriteState::lookup(saved.textMap, "back_anim", std::string()), "dusk");
    EXPECT_EQ(SpriteState::lookup(saved.textMap, "page_mode", std::string()), "page");
    EXPECT_EQ(SpriteState::lookup(saved.intMap, "page_index", -1), 3);
    EXPECT_TRUE(saved.flagMap.count("visible")) << "then the sprite's own keys";

    struct Case {
        const char* what;
        bool withPlayerState;
        std::uint32_t mode, frame;
    };
    // With the player's keys the saved page 3 comes back. Without them the background restarts in
    // first-frame mode on frame 0, which shows that this restart happens before the player's state
    // is applied.
    for (Case c : {Case{"the player's state", true, kPlayModePage, 3}, Case{"no player state", false, kPlayModeFirst, 0}}) {
        SCOPED_TRACE(c.what);
        SpriteState state = saved;
        if (!c.withPlayerState) {
            state.textMap.erase("page_mode");
            state.intMap.erase("page_index");
        }
        auto restored = bare();
        restored->restoreState(state);
        EXPECT_EQ(restored->backgroundName, "dusk");
        EXPECT_TRUE(restored->documentPending);
        // The mode is in place right after the restore. The frame is checked only after load(),
        // because the number of frames comes from the document.
        EXPECT_EQ(restored->player.mode, c.mode);
        ASSERT_TRUE(load(*restored));
        EXPECT_EQ(restored->player.current, c.frame);
        SpriteDrawData data = drawData(*restored);
        EXPECT_EQ(data.image.get(), restored->pages[c.frame / 2]->image.get());
    }

    SpriteState plain;
    bare()->saveState(plain);
    EXPECT_FALSE(plain.textMap.count("back_anim")) << "no animated background, no key";
    // A state without the "back_anim" key must not start a load.
    auto untouched = bare();
    untouched->restoreState(plain);
    EXPECT_FALSE(untouched->documentPending);
}

TEST_F(BackgroundSpriteTest, ACloneLoadsTheFramesAnewWithABandRecordOfItsOwn)
{
    test::writeBackground(folder, "dusk", 4, R"(<b frame_rate="10" frame_count="4"/>)");
    auto source = animated("dusk", kPlayModeLoop);
    // Declared after source, so it is destroyed first while source still points to it. This relies
    // on a destroyed set being dropped by the background, which the lock-step test checks at its
    // end.
    SpriteSet set("followers");
    source->setLockStepSet(&set);

    std::unique_ptr<Sprite> copy(source->clone(Clock::get("")));
    // clone() returns the base type. The comparison of kinds that follows backs up this cast.
    auto& clone = static_cast<BackgroundSprite&>(*copy);
    EXPECT_EQ(clone.kindId(), source->kindId());
    EXPECT_EQ(clone.backgroundName, "dusk");
    EXPECT_TRUE(clone.documentPending) << "its frames load anew";
    EXPECT_TRUE(clone.pages.empty());
    EXPECT_EQ(clone.player.mode, kPlayModeLoop);
    EXPECT_EQ(clone.lockStepSet, &set);
    ASSERT_EQ(clone.attached.size(), 1u) << "its own bottom-band record";
    // The record must be a new one: if both sprites held the same record, destroying one of them
    // could leave the other with a dangling pointer.
    EXPECT_NE(clone.attached[0], source->attached[0]);
    ASSERT_TRUE(load(clone));
    SpriteDrawData data = drawData(clone);
    EXPECT_EQ(data.image.get(), clone.pages[0]->image.get());
    // Both images show the same frame of the same background, so only the pointers can tell that
    // the clone decoded its own.
    EXPECT_NE(data.image.get(), source->pages[0]->image.get()) << "its own frame files";
}

TEST_F(BackgroundSpriteTest, FlipbookSpritesOfTheLockStepSetStandOnTheBackgroundsFrame)
{
    test::writeBackground(folder, "dusk", 6, R"(<b frame_rate="10" frame_count="6"/>)");
    auto sprite = animated("dusk", kPlayModeLoop);
    // Destroyed before the sprite, which it does not own.
    test::TestContainer room(baseElementRegistry(), "room", false);
    room.setBackground(sprite.get(), 800, 600);

    // A flipbook of four pages, told apart by their rectangles, that loops
    // on its own; and another background, whose player is not a flipbook's.
    FlipbookSprite member(Clock::get(""));
    member.flipbook = test::flipbookOfPages(4);
    // Page n gets the right edge n, which shownPage() reads back to tell which page is drawn.
    for (std::uint32_t page = 0; page < 4; ++page)
        member.flipbook->pages[page].sourceRect = IntRect{0, static_cast<int>(page), 0, 0};
    member.player.setFrameCount(4);
    member.player.setMode(false, easeLinear, kPlayModeLoop);
    auto other = animated("dusk", kPlayModeLoop);
    // Held by pointer so that the test can destroy the set while the background is still bound to
    // it.
    auto set = std::make_unique<SpriteSet>("followers");
    set->addSprite(&member, &room);
    set->addSprite(other.get(), &room);
    room.setBackgroundLockStep(set.get());
    EXPECT_EQ(sprite->lockStepSet, set.get());

    auto shownPage = [&member] {
        SpriteDrawData data;
        float anchor[2] = {0.0f, 0.0f};
        member.getDrawData(data, anchor);
        return static_cast<std::uint32_t>(data.sourceRect.right);
    };
    // Starts at 1 because the background already stands on frame 0. Each round moves it by one
    // frame, and the update hands the new number to the flipbooks of the set.
    for (std::uint32_t frame = 1; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        advance(100);
        sprite->update();
        ASSERT_EQ(sprite->player.current, frame);
        EXPECT_EQ(member.player.current, frame);
        EXPECT_EQ(member.player.mode, kPlayModePage);
        EXPECT_FALSE(member.player.isMoving());
        EXPECT_EQ(member.player.frameCount, 4u) << "its own page count stays";
        // The member's player takes the number as it is, and only the drawing limits it. On frame
        // 5 its current page is 5, but the page drawn is 3, the last of four.
        EXPECT_EQ(shownPage(), std::min(frame, 3u)) << "a page it lacks shows its last one";
        EXPECT_EQ(other->player.mode, kPlayModeLoop) << "only flipbook sprites follow";
    }

    room.setBackgroundLockStep(nullptr);
    // The background wraps from frame 5 to 0. The member staying on 5 shows that it no longer
    // receives numbers.
    advance(100);
    sprite->update();
    EXPECT_EQ(sprite->player.current, 0u);
    EXPECT_EQ(member.player.current, 5u) << "unbound: the last page set stays";

    // Binding alone moves no member. The background stands on frame 0 here, yet the member is
    // still on 5 at the end.
    sprite->setLockStepSet(set.get());
    set.reset();
    // The background does not own the set, so it has to learn of the destruction. A pointer left
    // in place would be followed by the next update.
    EXPECT_EQ(sprite->lockStepSet, nullptr) << "a destroyed set is dropped";
    advance(100);
    sprite->update();
    EXPECT_EQ(member.player.current, 5u);
}

} // namespace
} // namespace kesto
