// The temporary texture pages: shelf packing with guards, handles that go
// stale by generation and by eviction, uploads with their guard ring, the
// page growing to the back buffer and the "texture" section.

#include "app/window.h"
#include "platform/render/renderer_settings.h"
#include "platform/render/temp_textures.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kesto {
namespace {

// Bitmaps are placed on one shared page, and the tests read back where each went, whether its
// handle still holds, and which pixels were written. A handle has its slot in the low 16 bits and
// a generation above them, so a reused slot makes the old handle stale. Page, slot table and
// settings are global, so the fixture resets them before each test, and the order of allocations
// decides every position. Rectangles include both ends: a bitmap 10 wide at 0 ends at 9.
void expectRect(const IntRect& rect, int left, int right, int top, int bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.bottom, bottom);
}

class TempTexturesTest : public ::testing::Test {
protected:
    // Other tests leave pages of other sizes behind, such as 64 by 32, which would move every
    // expected rectangle. The settings go back first, so the emptied table starts out with the
    // default page of 1024 by 1024.
    TempTexturesTest()
    {
        textureSettings() = TextureSettings{};
        clearTempTextureTable();
    }

    // Allocates without a handle to reuse; the record's source rectangle is
    // where the bitmap went.
    int allocate(int width, int height, SpriteDrawData* where = nullptr)
    {
        SpriteDrawData data;
        IntRect guard;
        // The 0 says that there is no earlier place to reuse. As a result, 0 means that the bitmap
        // did not fit.
        int handle = allocateTempTexture(width, height, 0, data, guard);
        if (where)
            *where = data;
        return handle;
    }

    static bool valid(int handle)
    {
        SpriteDrawData data;
        return lookupTempTexture(handle, data);
    }
};

TEST_F(TempTexturesTest, AllSlotsHoldSmallBitmapsAndTheNextTakesSlotZeroWithANewGeneration)
{
    std::vector<int> handles;
    // Each bitmap takes 12 columns with its guards, so 85 fit on a shelf and four shelves hold
    // them all. The 257th therefore runs out of slots, not of space.
    for (int i = 0; i < 256; ++i)
        handles.push_back(allocate(10, 10));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(handles[static_cast<std::size_t>(i)] & 0xFFFF, i);
        EXPECT_TRUE(valid(handles[static_cast<std::size_t>(i)])) << "bitmap " << i;
    }
    int next = allocate(10, 10);
    EXPECT_EQ(next & 0xFFFF, 0);
    EXPECT_NE(next, handles[0]);
    EXPECT_TRUE(valid(next));
    EXPECT_FALSE(valid(handles[0])) << "the old handle of slot 0 is of the old generation";
    EXPECT_TRUE(valid(handles[1]));
    // Slot 0 of a live generation is not 0 as a handle, which leaves 0 free to mean "none".
    EXPECT_FALSE(valid(0));
}

TEST_F(TempTexturesTest, APageSizedBitmapLiesAtTheOriginAndEvictsEverythingElse)
{
    std::vector<int> handles{allocate(10, 10), allocate(300, 40), allocate(1000, 500)};
    SpriteDrawData whole;
    // A bitmap as large as the page is still accepted, since no guard is needed at the page's
    // edges. One pixel more in either direction answers 0.
    int page = allocate(1024, 1024, &whole);
    ASSERT_NE(page, 0);
    expectRect(whole.sourceRect, 0, 1023, 0, 1023);
    EXPECT_EQ(whole.renderMode, 2);
    for (int handle : handles)
        EXPECT_FALSE(valid(handle));
    EXPECT_TRUE(valid(page));
    EXPECT_EQ(allocate(1025, 10), 0) << "wider than the page";
    EXPECT_EQ(allocate(10, 1025), 0) << "taller than the page";
}

TEST_F(TempTexturesTest, ShelvesFillLeftToRightWithAOnePixelGuard)
{
    struct Case {
        int secondWidth;
        int left, right, top, bottom;
    };
    // The first bitmap covers columns 0 to 999, its guard ends at 1000, so
    // the shelf goes on at 1001 and a bitmap starts one pixel further.
    const Case cases[] = {
        {22, 1002, 1023, 0, 9},  // ends on the page's last column
        {23, 0, 22, 13, 22},     // would end exactly at the page width: a new shelf
    };
    for (const Case& c : cases) {
        clearTempTextureTable();
        // Each case needs an empty page, because the second position depends on the first bitmap
        // alone. For 22 columns, 1002 + 22 - 1 = 1023.
        allocate(1000, 10);
        SpriteDrawData second;
        ASSERT_NE(allocate(c.secondWidth, 10, &second), 0);
        SCOPED_TRACE(c.secondWidth);
        expectRect(second.sourceRect, c.left, c.right, c.top, c.bottom);
    }
}

TEST_F(TempTexturesTest, AValidHandleKeepsItsPlaceForAnEqualOrSmallerBitmap)
{
    SpriteDrawData first;
    // Pushes the next bitmap away from the left edge, to column 7, so that it has a guard column
    // at 6. It still touches the top, where the guard is cut off at row 0.
    allocate(5, 5);
    int handle = allocate(20, 20, &first);
    for (int size : {20, 7}) {
        SpriteDrawData again;
        IntRect guard;
        EXPECT_EQ(allocateTempTexture(size, size / 2, handle, again, guard), handle);
        expectRect(again.sourceRect, first.sourceRect.left, first.sourceRect.left + size - 1, first.sourceRect.top,
                   first.sourceRect.top + size / 2 - 1);
        SpriteDrawData looked;
        ASSERT_TRUE(lookupTempTexture(handle, looked));
        expectRect(looked.sourceRect, again.sourceRect.left, again.sourceRect.right, again.sourceRect.top,
                   again.sourceRect.bottom);
        // The guard stays that of the first 20 by 20 bitmap, columns 6 to 27, even when the new
        // one is smaller, while the source rectangle shrinks to the new size.
        expectRect(guard, first.sourceRect.left - 1, first.sourceRect.right + 1, 0, 20);
    }
    SpriteDrawData larger;
    IntRect guard;
    int moved = allocateTempTexture(21, 20, handle, larger, guard);
    EXPECT_NE(moved, handle) << "a larger bitmap needs a new place";
    EXPECT_TRUE(valid(handle)) << "and the old place is not overlapped";
}

TEST_F(TempTexturesTest, AShelfReachingTheBottomStartsOverAtTheTopAndEvictsWhatItOverlaps)
{
    int top = allocate(1000, 600);
    SpriteDrawData lower;
    int bottom = allocate(1000, 400, &lower);
    expectRect(lower.sourceRect, 0, 999, 603, 1002);
    SpriteDrawData wrapped;
    // Beside the lower bitmap 1002 + 100 exceeds 1024, and a shelf below row 1002 has no room for
    // 100 rows, so the packing goes back to row 0. There it overlaps only the 600 row bitmap.
    int again = allocate(100, 100, &wrapped);
    expectRect(wrapped.sourceRect, 0, 99, 0, 99);
    EXPECT_FALSE(valid(top));
    EXPECT_TRUE(valid(bottom));
    EXPECT_TRUE(valid(again));
}

TEST_F(TempTexturesTest, ResetInvalidatesEveryHandleAndEmptiesThePage)
{
    // Moves the next bitmap away from the origin, so that landing at 0, 0 after the reset shows
    // that the page was emptied.
    allocate(300, 300);
    int handle = allocate(10, 10);
    resetTempTextures();
    EXPECT_FALSE(valid(handle));
    SpriteDrawData data;
    allocate(10, 10, &data);
    expectRect(data.sourceRect, 0, 9, 0, 9);
}

TEST_F(TempTexturesTest, UploadsWriteTheRowsAndRepeatTheBorderIntoTheGuardRing)
{
    // Never passed to the calls below: constructing it is enough for uploads to reach it, and it
    // must live as long as they go on.
    test::RecordingRenderer device;
    allocate(10, 10);
    // Opens a second shelf, so the next bitmap has a guard on every side.
    allocate(1014, 10);
    const std::uint32_t pixels[] = {1, 2, 3, 4, 5, 6};
    SpriteDrawData data;
    int handle = uploadPixelsToTempTexture(data, 0, pixels, 3, 2);
    ASSERT_NE(handle, 0);
    const IntRect& r = data.sourceRect;
    expectRect(r, 1016, 1018, 13, 14);
    auto at = [&device](int x, int y) { return device.tempPage[static_cast<std::size_t>(y) * 1024 + x]; };
    const std::uint32_t expected[4][5] = {
        {1, 1, 2, 3, 3},
        {1, 1, 2, 3, 3},
        {4, 4, 5, 6, 6},
        {4, 4, 5, 6, 6},
    };
    // Walks the 3 by 2 bitmap with one pixel more on each side. The repeated border keeps
    // filtering at the edge from mixing in a neighbour's colour; corners repeat the corner pixel.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(at(r.left - 1 + x, r.top - 1 + y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(at(r.left - 2, r.top), 0u) << "nothing beyond the guard";

    const std::uint8_t coverage[] = {0, 0x80, 0xFF};
    SpriteDrawData alpha;
    // The smaller 3 by 1 bitmap reuses the handle's place, so r still points at it. Coverage
    // becomes the alpha of white: 0x80 gives 0x80FFFFFF.
    ASSERT_NE(uploadAlphaToTempTexture(alpha, handle, coverage, 3, 1), 0);
    EXPECT_EQ(at(r.left, r.top), 0x00FFFFFFu);
    EXPECT_EQ(at(r.left + 1, r.top), 0x80FFFFFFu);
    EXPECT_EQ(at(r.left + 2, r.top), 0xFFFFFFFFu);
}

TEST_F(TempTexturesTest, AFailedLockOrATooLargeBitmapUploadsNothing)
{
    test::RecordingRenderer device;
    std::uint32_t pixel = 0xFF00FF00;
    SpriteDrawData data;
    device.failLocks = true;
    EXPECT_EQ(uploadPixelsToTempTexture(data, 0, &pixel, 1, 1), 0);
    // Locks work again, so the next failure can only come from the width of 2048 on a page of
    // 1024.
    device.failLocks = false;
    std::vector<std::uint32_t> wide(2048, pixel);
    EXPECT_EQ(uploadPixelsToTempTexture(data, 0, wide.data(), 2048, 1), 0);
}

TEST_F(TempTexturesTest, ThePageGrowsInPowersOfTwoToCoverTheBackBuffer)
{
    windowSettings().clientWidth = 800;
    windowSettings().clientHeight = 600;
    // The width doubles from 256 over 512 to 1024, the first power of two step that covers 800.
    // The height already covers 600 and is not reduced. Growing drops the bitmaps, so the handle
    // taken before it goes stale.
    textureSettings().tempPageWidth = 256;
    textureSettings().tempPageHeight = 1024;
    int handle = allocate(10, 10);
    EXPECT_TRUE(fitTempTextures());
    EXPECT_EQ(textureSettings().tempPageWidth, 1024);
    EXPECT_EQ(textureSettings().tempPageHeight, 1024) << "tall enough already";
    EXPECT_FALSE(valid(handle));
    EXPECT_FALSE(fitTempTextures()) << "it covers the back buffer now";
}

TEST_F(TempTexturesTest, TheTextureSectionDefaultsToTheRendererPageSize)
{
    rendererSettings().defaultTempTextureWidth = 2048;
    rendererSettings().defaultTempTextureHeight = 512;
    // Missing keys differ: a missing page size falls back to the renderer's default, here the
    // width of 2048, whereas a missing scale leaves the setting as it was.
    test::ParsedDocument partial("<config><texture temp_texture_height=\"256\" mask_scale=\"2\"/></config>");
    readTextureSection(partial.get());
    EXPECT_EQ(textureSettings().tempPageWidth, 2048);
    EXPECT_EQ(textureSettings().tempPageHeight, 256);
    EXPECT_EQ(textureSettings().maskScale, 2u);
    EXPECT_EQ(textureSettings().textureScale, 0u);

    test::ParsedDocument full(
        "<config><texture temp_texture_width=\"64\" temp_texture_height=\"32\" texture_scale=\"1\"/></config>");
    readTextureSection(full.get());
    EXPECT_EQ(textureSettings().tempPageWidth, 64);
    EXPECT_EQ(textureSettings().tempPageHeight, 32);
    EXPECT_EQ(textureSettings().textureScale, 1u);
    EXPECT_EQ(textureSettings().maskScale, 2u) << "a missing key keeps its value";
}

} // namespace
} // namespace kesto
