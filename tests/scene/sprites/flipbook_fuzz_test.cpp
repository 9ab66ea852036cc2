// Page documents on damaged data: every truncation of a valid document and
// random mutations of it, read from disk as the engine reads them. Nothing
// may read outside a buffer (the sanitizer build runs this too) or keep
// loading for ever, and what was read must be consistent.

#include "scene/sprites/flipbook.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/mask_images.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace kesto {
namespace {

const char kValidDocument[] = R"(<flipbook frame_rate="24" blend_mode="additive">
  <attach_point name="hand"/>
  <attach_point name="foot"/>
  <page image="a" left="0" right="31" top="0" bottom="15" anchorX="2.5" anchorY="-4" name="open">
    <p x="1" y="2"/><p x="3" y="4"/>
  </page>
  <page image="b" right="7" bottom="7"><p x="5"/></page>
  <page name="shut" anchorX="-1e3"/>
</flipbook>)";

// Reads the document as page document "kesto_win\fuzz\<name>.kfp", uses
// everything it gave and answers its page count.
std::uint32_t readAndUse(const test::TempFolder& folder, const std::string& name, const std::string& text, Clock* clock)
{
    test::writePageDocument(folder, "fuzz", name, text);
    SharedPtr<Flipbook> flipbook(new Flipbook("fuzz", name));
    EXPECT_TRUE(test::loadFully(*flipbook)) << "a damaged document must not keep loading";
    std::uint32_t pages = flipbook->pageCount();
    for (std::uint32_t i = 0; i < pages; ++i) {
        IntRect rect;
        KestoPoint anchor;
        EXPECT_FALSE(flipbook->page(i, rect, anchor)) << "no images exist here";
        KestoPoint point;
        for (std::size_t p = 0; p < flipbook->attachPointNames.size() + 2; ++p)
            flipbook->attachPoint(i, p, point);
    }
    std::map<std::string, std::uint32_t, std::less<>> names;
    flipbook->fillPageNames(names);
    for (const auto& [pageName, page] : names)
        EXPECT_LT(page, pages) << pageName;
    flipbook->findAttachPoint("foot");

    FlipbookSprite sprite(clock);
    sprite.setFlipbook(flipbook, 1, 0);
    sprite.setMode(false, easeLinear, kPlayModeLoopPingpong);
    sprite.update();
    SpriteDrawData data;
    float anchorOffset[2] = {0.0f, 0.0f};
    sprite.getDrawData(data, anchorOffset);
    float x = 0.0f;
    float y = 0.0f;
    sprite.getFramePoint(1, x, y);
    return pages;
}

class FlipbookFuzz : public test::PageTimeTest {
protected:
    FlipbookFuzz() { folder_.enter(); }

    test::TempFolder folder_;
};

TEST_F(FlipbookFuzz, EveryTruncationOfAPageDocumentIsReadSafely)
{
    std::string text = kValidDocument;
    for (std::size_t length = 0; length < text.size(); ++length)
        readAndUse(folder_, "cut" + std::to_string(length), text.substr(0, length), clock);
    EXPECT_EQ(readAndUse(folder_, "whole", text, clock), 3u);
}

TEST_F(FlipbookFuzz, MutatedPageDocumentsAreReadSafely)
{
    std::mt19937 random(20240516);
    const std::string valid = kValidDocument;
    const char replacements[] = "<>/=\" \t9-.e_apx";
    for (int round = 0; round < 400; ++round) {
        std::string text = valid;
        int edits = 1 + static_cast<int>(random() % 6);
        for (int edit = 0; edit < edits; ++edit) {
            std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = replacements[random() % (sizeof(replacements) - 1)];
                break;
            case 1:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, 1, static_cast<char>(random() % 256));
                break;
            }
            if (text.empty())
                text = "<";
        }
        readAndUse(folder_, "mutant" + std::to_string(round), text, clock);
    }
}

TEST_F(FlipbookFuzz, StructurallyDamagedPageDocumentsAreReadSafely)
{
    int round = 0;
    for (const test::StructuralDamage& damage : test::structuralDamage(kValidDocument, 20240517)) {
        SCOPED_TRACE(test::describeDamage(damage));
        readAndUse(folder_, "shape" + std::to_string(round++), damage.text, clock);
    }
}

class FlipbookPictureFuzz : public test::RendererFixture {
protected:
    FlipbookPictureFuzz() { folder_.enter(); }

    test::TempFolder folder_;
};

// Pages cut whole from a picture that claims a size far beyond its bytes,
// with far anchors: loading, bounds and the page masks of pixel hit testing,
// drawing and hit testing all end, within the masks' cap.
TEST_F(FlipbookPictureFuzz, PagesOfPicturesClaimingSizesFarBeyondTheirBytes)
{
    ASSERT_TRUE(start());
    Clock* clock = Clock::get("");
    folder_.write("kesto_win/fuzz/big.kes", std::string(16, '\xA5'));
    for (test::PictureSize size : test::farClaimedPictureSizes()) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        folder_.write("kesto_win/fuzz/big.dds", test::pictureClaiming(size));
        std::string right = std::to_string(std::min<std::uint32_t>(size.width, INT32_MAX) - 1);
        std::string bottom = std::to_string(std::min<std::uint32_t>(size.height, INT32_MAX) - 1);
        std::string page = "<page image=\"big\" right=\"";
        page += right;
        page += "\" bottom=\"";
        page += bottom;
        page += "\"";
        std::string document = "<flipbook>";
        document += page;
        document += " anchorX=\"-8000\"/>";
        document += page;
        document += " anchorY=\"8000\"/></flipbook>";
        test::writePageDocument(folder_, "fuzz", "big", document);
        SharedPtr<Flipbook> flipbook(new Flipbook("fuzz", "big"));
        ASSERT_TRUE(test::loadFully(*flipbook));
        ASSERT_EQ(flipbook->pageCount(), 2u);
        for (int clickMode : {kClickPixel, 2, 3, 4, 5, 6}) {
            FlipbookSprite sprite(clock);
            sprite.setFlipbook(flipbook, 1, 0);
            sprite.clickMode = clickMode;
            sprite.updateBounds();
            for (const std::vector<std::uint8_t>& mask : sprite.hitMasks)
                EXPECT_LE(mask.size(), std::size_t{1} << 25) << "a mask holds at most 2^28 bits";
            sprite.update();
            sprite.draw();
            float world[2] = {1.0f, 1.0f};
            sprite.hitTestWorld(world, 1);
        }
        releaseAllImages();
    }
}

// Two pages side by side a million pixels apart (a page's "right" of
// "1111111(": the number read up to the bracket), each a small picture with
// a mask: the mask filters visited every cell of the rows between them, for
// every page's mask. They work around each page now, apart on a row as they
// do apart in a column.
TEST_F(FlipbookFuzz, FiltersOfPagesFarApartOnOneRowWorkAroundThePages)
{
    maskFilterSettings().smoothRange = 20;
    maskFilterSettings().expandCount = 5;
    test::MaskImage picture(4, 4, test::maskBytes(4, 4, {{0, 0}}));
    SharedPtr<Flipbook> pages = test::flipbookOfPages(2);
    for (FlipbookPage& page : pages->pages) {
        page.image = picture.image();
        page.sourceRect = {0, 3, 0, 3};
    }
    pages->pages[0].anchorX = -500000.0f;
    pages->pages[1].anchorX = 500000.0f;
    for (int filter : {2, 3}) {
        SCOPED_TRACE(filter);
        FlipbookSprite sprite(clock);
        std::uint64_t before = hitMaskWork();
        sprite.setFlipbook(pages, kClickOnion, filter);
        ASSERT_EQ(sprite.hitMasks.size(), 1u);
        ASSERT_FALSE(sprite.hitMasks[0].empty());
        auto cells = static_cast<std::uint64_t>(maskColumns(&sprite)) * static_cast<std::uint64_t>(maskRows(&sprite));
        EXPECT_LT(hitMaskWork() - before, cells / 16) << "a word at a time over the clear stretches";
        // Each page's pixel lies one pixel up and left of its anchor.
        bool grown = filter == 3;
        const float left[2] = {-500001.0f, -1.0f};
        const float grownLeft[2] = {-499996.0f, -1.0f};
        const float right[2] = {499999.0f, -1.0f};
        const float grownRight[2] = {499999.0f, 4.0f};
        const float between[2] = {0.0f, -1.0f};
        EXPECT_TRUE(sprite.hitTest(left, kClickOnion));
        EXPECT_EQ(sprite.hitTest(grownLeft, kClickOnion), grown);
        EXPECT_TRUE(sprite.hitTest(right, kClickOnion));
        EXPECT_EQ(sprite.hitTest(grownRight, kClickOnion), grown);
        EXPECT_FALSE(sprite.hitTest(between, kClickOnion));
    }
}

} // namespace
} // namespace kesto
