// Hit masks: the mask grid and its edges, the click modes, the mask scale,
// the gap-closing and growing filters with the "filters" section, image
// masks, the drawn transform and picking.

#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "platform/render/temp_textures.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_image.h"
#include "scene/sprites/static_sprite.h"
#include "tests/support/mask_images.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kesto {
namespace {

using test::TestSprite;

// A sprite drawn at the origin with one unit per pixel and no rotation, so
// that world and local points are the same.
class MaskedSprite : public TestSprite {
public:
    // The tests of this class never draw, so the constructor fills in by hand the transform a draw
    // would leave; without it every world point would miss.
    MaskedSprite() : TestSprite("masked")
    {
        drawSize = 1.0f;
        drawnTransform = DrawnTransform{0.0f, 0.0f, 0.0f, -1.0f, 1.0f};
    }

    // Takes mask cells counted from the mask's top left corner, not local coordinates. Cells run
    // row by row without padding, low bit first: with 10 columns, column 3 of row 2 is bit 23, the
    // top bit of byte 2. There is no range check, and allocateMasks must have run first, since the
    // column count and the bytes come from it.
    void setBit(int mask, int column, int row)
    {
        int bit = row * maskColumns(this) + column;
        hitMasks[static_cast<std::size_t>(mask)][static_cast<std::size_t>(bit / 8)] |=
            static_cast<std::uint8_t>(1u << (bit % 8));
    }
    // Takes the column first, whereas maskBit takes the row first.
    bool bit(int mask, int column, int row) const
    {
        return maskBit(row, hitMasks[static_cast<std::size_t>(mask)], column, maskColumns(this));
    }
    bool hitsAt(float x, float y, int mode) const
    {
        float world[2] = {x, y};
        return hitTestWorld(world, mode);
    }
};

TEST(HitMasks, EdgesAreInclusiveAndPointsOutsideAreRejected)
{
    MaskedSprite sprite;
    // Rectangles are given as left, right, top, bottom with both ends included, so -3 to 6 is 10
    // columns and -2 to 2 is 5 rows.
    allocateMasks({-3, 6, -2, 2}, {-3, 6, -2, 2}, &sprite, 1);
    EXPECT_EQ(maskColumns(&sprite), 10);
    EXPECT_EQ(maskRows(&sprite), 5);
    // With every cell set, a miss below can come only from the edge checks.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 10; ++column)
            sprite.setBit(0, column, row);
    // Mode 1 tests the rectangle and mode 7 the bits of the current mask; both must agree on where
    // the edges are.
    for (int mode : {1, 7}) {
        EXPECT_TRUE(sprite.hitsAt(6.0f, 2.0f, mode)) << "right and bottom are inside, mode " << mode;
        EXPECT_TRUE(sprite.hitsAt(-3.0f, -2.0f, mode));
        EXPECT_FALSE(sprite.hitsAt(7.0f, 0.0f, mode)) << "one pixel beyond";
        EXPECT_FALSE(sprite.hitsAt(0.0f, 3.0f, mode));
        // Point (-4, 0) is column -1 of row 2. Without a column check that would be bit 2 * 10 - 1
        // = 19, the last cell of row 1, which is set.
        EXPECT_FALSE(sprite.hitsAt(-4.0f, 0.0f, mode)) << "left of the mask is not wrapped in";
        EXPECT_FALSE(sprite.hitsAt(0.0f, -3.0f, mode));
    }
}

TEST(HitMasks, ClickModesChooseTheMasks)
{
    MaskedSprite sprite;
    // Mask n has just cell n set, so the x that is hit tells which mask answered. Cell 3 is clear
    // in all three masks.
    allocateMasks({0, 7, 0, 0}, {0, 7, 0, 0}, &sprite, 3);
    sprite.setBit(0, 0, 0);
    sprite.setBit(1, 1, 0);
    sprite.setBit(2, 2, 0);
    sprite.currentMask = 1;
    struct Case {
        int mode;
        bool hits[4];
    };
    // With mask 1 current, modes 2, 7 and 8 hit at x 1 alone. Mode 6 accepts a bit in any of the
    // masks, mode 5 hits nothing, and mode 1 also hits x 3, where no mask has a bit.
    const Case cases[] = {
        {1, {true, true, true, true}},    {2, {false, true, false, false}}, {5, {false, false, false, false}},
        {6, {true, true, true, false}},   {7, {false, true, false, false}}, {8, {false, true, false, false}},
    };
    for (const Case& c : cases)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(sprite.hitsAt(static_cast<float>(x), 0.0f, c.mode), c.hits[x]) << c.mode << " at " << x;

    // An index of -1 means that no mask is current, so there are no bits to read.
    sprite.currentMask = -1;
    EXPECT_FALSE(sprite.hitsAt(1.0f, 0.0f, 7));
    EXPECT_TRUE(sprite.hitsAt(1.0f, 0.0f, 1)) << "the rectangle mode needs no mask";
    sprite.currentMask = 5;
    EXPECT_FALSE(sprite.hitsAt(1.0f, 0.0f, 7)) << "a mask index past the masks hits nothing";
    // Mode 6 ignores the current index, but with an empty list it has no mask to search.
    sprite.hitMasks.clear();
    sprite.currentMask = 0;
    EXPECT_FALSE(sprite.hitsAt(1.0f, 0.0f, 6));
}

TEST(HitMasks, WithMaskScaleOneACellIsTwoByTwoPixels)
{
    // The scale is a shift and has to be set before allocateMasks, which sizes the grid by it: 4
    // pixels shifted right by 1 leave 2 columns.
    textureSettings().maskScale = 1;
    MaskedSprite sprite;
    allocateMasks({0, 3, 0, 3}, {0, 3, 0, 3}, &sprite, 1);
    EXPECT_EQ(maskColumns(&sprite), 2);
    sprite.setBit(0, 0, 0);
    // Pixels 0 and 1 both shift to cell 0 on each axis, so the one set bit answers for four
    // pixels. Pixel 2 shifts to cell 1, which is clear.
    for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        EXPECT_TRUE(sprite.hitsAt(x, y, 7)) << x << "," << y;
    EXPECT_FALSE(sprite.hitsAt(2.0f, 0.0f, 7));
    EXPECT_FALSE(sprite.hitsAt(0.0f, 2.0f, 7));
}

TEST(HitMasks, SmoothingClosesGapsShorterThanTheRange)
{
    maskFilterSettings().smoothRange = 20;
    MaskedSprite sprite;
    // The rectangle starts at 0, so cell numbers and pixel numbers are the same here.
    allocateMasks({0, 40, 0, 40}, {0, 40, 0, 40}, &sprite, 1);
    // Row 0: a gap of 19 clear pixels; row 1: a gap of 20; column 30: a
    // vertical gap of 19 from row 10 to row 30.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 0}, {22, 0}, {2, 1}, {23, 1}, {30, 10}, {30, 30}})
        sprite.setBit(0, x, y);
    // The three groups are placed so that filling one direction opens no new gap in the other.
    // After the rows are joined, column 30 still has its two bits, and the filled column adds a
    // single bit to each of its rows.
    filterMask(0, &sprite, 2);
    for (int x = 2; x <= 22; ++x)
        EXPECT_TRUE(sprite.bit(0, x, 0)) << x;
    // The loop leaves out the two set ends, 2 and 23, and looks at the 20 cells between them,
    // which are one too many for a range of 20.
    for (int x = 3; x <= 22; ++x)
        EXPECT_FALSE(sprite.bit(0, x, 1)) << x;
    for (int y = 10; y <= 30; ++y)
        EXPECT_TRUE(sprite.bit(0, 30, y)) << y;
    EXPECT_FALSE(sprite.bit(0, 0, 0)) << "before the first set bit nothing is filled";
    EXPECT_FALSE(sprite.bit(0, 40, 0)) << "nor after the last";
    EXPECT_FALSE(sprite.bit(0, 30, 31));
}

TEST(HitMasks, GrowingMakesADiamondAndWidensTheRectangle)
{
    // The growth count and the sprite's filter mode must both be set before allocateMasks, because
    // the mask has to be made large enough for the growth that filterMasks applies later.
    maskFilterSettings().expandCount = 5;
    MaskedSprite sprite;
    sprite.filterClickMask = 3;
    // One pixel widened by 5 on each side gives an 11 by 11 mask, so local (0, 0) becomes cell (5,
    // 5).
    allocateMasks({0, 0, 0, 0}, {0, 0, 0, 0}, &sprite, 1);
    EXPECT_EQ(sprite.maskRect.left, -5);
    EXPECT_EQ(sprite.maskRect.right, 5);
    EXPECT_EQ(sprite.maskRect.top, -5);
    EXPECT_EQ(sprite.maskRect.bottom, 5);
    EXPECT_EQ(sprite.bounds.right, 0) << "the bounds are not widened";
    sprite.setBit(0, 5, 5);
    filterMasks(&sprite);
    // Distance is counted in steps along rows and columns, with no diagonal steps. Cell (8, 7) is
    // 3 + 2 = 5 steps from the centre and is set, while (8, 8) is 6 steps away and stays clear.
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x)
            EXPECT_EQ(sprite.bit(0, x, y), std::abs(x - 5) + std::abs(y - 5) <= 5) << x << "," << y;
}

TEST(HitMasks, FiltersRunOnlyForTheirModes)
{
    // The two bits set below have 8 clear cells between them, well under the range of 20, so
    // smoothing would fill cell 5 if it ran in modes 0 or 1.
    maskFilterSettings().smoothRange = 20;
    for (int mode : {0, 1}) {
        MaskedSprite sprite;
        sprite.filterClickMask = mode;
        allocateMasks({0, 9, 0, 0}, {0, 9, 0, 0}, &sprite, 1);
        sprite.setBit(0, 0, 0);
        sprite.setBit(0, 9, 0);
        filterMasks(&sprite);
        EXPECT_FALSE(sprite.bit(0, 5, 0)) << mode;
    }
}

TEST(HitMasks, TheFiltersSectionIsReadWithTheSystemConfiguration)
{
    // The section is reached through an event, so the hooks must be connected before it is fired;
    // they are disconnected at the end of the test.
    connectHitMaskHooks();
    test::ParsedDocument config("<config><filters smooth_range=\"7\"/></config>");
    fireEvent<EventLoadSysConfigArgListType>(const_cast<XmlElement*>(config.get()));
    EXPECT_EQ(maskFilterSettings().smoothRange, 7u);
    // The section names only smooth_range, so the growth count stays at what it was before the
    // event.
    EXPECT_EQ(maskFilterSettings().expandCount, 5u) << "a missing key keeps its value";
    test::ParsedDocument wrapped("<config><filters expand_count=\"-1\"/></config>");
    // The reader gets the root element, as the event does, and finds the section beneath it. The
    // value -1 is stored as unsigned and wraps to 2^32 - 1.
    readFiltersSection(wrapped.get());
    EXPECT_EQ(maskFilterSettings().expandCount, 4294967295u);
    // A null element must be accepted. Nothing is compared afterwards; the call just has to
    // return.
    readFiltersSection(nullptr);
    disconnectStartupHooks();
}

TEST(HitMasks, AnEnormousGrowthLeavesTheSpriteUnhitInsteadOfExhaustingMemory)
{
    // This count does not fit a signed 32-bit int, and a mask widened by it on every side could
    // not be allocated.
    maskFilterSettings().expandCount = 4000000000u;
    MaskedSprite sprite;
    sprite.filterClickMask = 3;
    allocateMasks({0, 0, 0, 0}, {0, 0, 0, 0}, &sprite, 2);
    // Both entries of the list exist even though no mask of that size was made, so filterMasks
    // must cope with them. Mode 6 looks through every mask, so the one hit test below covers both.
    EXPECT_EQ(sprite.hitMasks.size(), 2u);
    filterMasks(&sprite);
    EXPECT_FALSE(sprite.hitsAt(0.0f, 0.0f, 6));
}

TEST(HitMasks, ImageMasksAreRasterisedAroundTheOffset)
{
    // A 16 x 8 image with pixels (3, 2) and (15, 7) set.
    test::MaskImage picture(16, 8, test::maskBytes(16, 8, {{3, 2}, {15, 7}}));
    SpriteImage record{picture.image(), 0.0f, 0.0f, {0, 15, 0, 7}};
    // The box begins at the start value for growing and is then widened by the record. The result
    // is 17 by 9 cells, one more each way than the 16 by 8 image, as the left edge is -8 and the
    // top edge is -4.
    IntRect box = kGrowingBoundsStart;
    extendBounds(record, box);
    EXPECT_EQ(box.left, -8);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.top, -4);
    EXPECT_EQ(box.bottom, 4);

    MaskedSprite sprite;
    allocateMasks(box, box, &sprite, 1);
    float offset[2] = {record.offsetX, record.offsetY};
    // A pixel's local position is its index less the centre index, (16 - 1) / 2 = 7 across and (8
    // - 1) / 2 = 3 down. Pixel (3, 2) therefore lands at (-4, -1) and pixel (15, 7) at (8, 4).
    rasteriseImageMask(record, &sprite, offset, record.sourceRect, 0);
    // The image's centre (7, 3) lies at the local origin.
    EXPECT_TRUE(sprite.hitsAt(-4.0f, -1.0f, 7));
    EXPECT_FALSE(sprite.hitsAt(-5.0f, -1.0f, 7));
    EXPECT_TRUE(sprite.hitsAt(8.0f, 4.0f, 7));
    // Counting the bits of the whole mask shows that nothing was set besides the two pixels hit
    // above.
    int set = 0;
    for (std::uint8_t byte : sprite.hitMasks[0])
        set += __builtin_popcount(byte);
    EXPECT_EQ(set, 2);

    // Mask index 3 is past the single mask, and the record after it has no image. Both calls must
    // return without writing; there is no expectation after them.
    rasteriseImageMask(record, &sprite, offset, record.sourceRect, 3);
    SpriteImage bare{SharedPtr<Image>(), 0.0f, 0.0f, {0, 15, 0, 7}};
    rasteriseImageMask(bare, &sprite, offset, bare.sourceRect, 0);
}

// A picture whose header claims far more pixels than its mask file holds:
// building a sprite's mask from it costs what the file holds, and nothing at
// all when the mask is refused for its size.
TEST(HitMasks, PicturesClaimingHugeSizesCostWhatTheirMaskFilesHold)
{
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        bool refused;
        std::uint64_t mostWork;
    };
    // The work limit of the second case follows from the file: 128 * 8 = 1024 bits plus a margin
    // of 400, against the three million pixels claimed by the header.
    const Case cases[] = {
        // 3 x 2147483647 pixels: the sprite's mask would be 2^31 rows.
        {"taller than any mask", 3, 2147483647u, true, 0},
        // A million rows of which the 128 bytes hold 341.
        {"taller than its file", 3, 1000000u, false, 128 * 8 + 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MaskImage picture(c.width, c.height, std::vector<std::uint8_t>(128, 0xFF));
        StaticSprite sprite(nullptr, "", nullptr, nullptr);
        sprite.picture.image = picture.image();
        // The right and bottom edges are inclusive, hence the subtraction, done while the values
        // are still unsigned.
        sprite.picture.sourceRect = IntRect{0, static_cast<int>(c.width - 1), 0, static_cast<int>(c.height - 1)};
        sprite.clickMode = kClickPixel;
        // The counter keeps running across sprites, so only the difference over updateBounds,
        // which builds the mask, is compared.
        std::uint64_t before = hitMaskWork();
        sprite.updateBounds();
        EXPECT_LE(hitMaskWork() - before, c.mostWork);
        // A refused mask leaves an empty entry in the list rather than no entry. The assertion
        // also guards the index 0 used below.
        ASSERT_EQ(sprite.hitMasks.size(), 1u);
        EXPECT_EQ(sprite.hitMasks[0].empty(), c.refused);
        if (c.refused)
            continue;
        // The file's bits end in row 341: pixel (1, 340) is set and (1, 341)
        // is not. Local x 0 is pixel column 1.
        const float last[2] = {0.0f, 340.0f - 499999.0f};
        // Row (1000000 - 1) / 2 = 499999 lies at local y 0, so row 341 is at -499658, a whole
        // number that a float holds exactly. With 3 columns, pixel (1, 340) is bit 1021 and (1,
        // 341) is bit 1024, the first one past the file.
        const float beyond[2] = {0.0f, 341.0f - 499999.0f};
        // This sprite has not been drawn, so the test uses the local point directly instead of
        // going through a drawn transform.
        EXPECT_TRUE(sprite.hitTest(last, kClickPixel));
        EXPECT_FALSE(sprite.hitTest(beyond, kClickPixel));
    }
}

TEST(HitMasks, ImageMaskBitsOutsideTheImageOrTheMaskFileAreClear)
{
    // Two of the four bytes the 16 x 2 picture needs.
    test::MaskImage truncated(16, 2, {0xFF, 0xFF});
    const Image& image = *truncated.image();
    // A row of 16 pixels takes two bytes, so row 0 is wholly in the file and row 1 would start at
    // byte 2, just past its end. The three checks after that leave the picture itself, at the
    // right, the left and the bottom.
    EXPECT_TRUE(imageMaskBit(15, 0, image));
    EXPECT_FALSE(imageMaskBit(0, 1, image)) << "past the end of the mask file";
    EXPECT_FALSE(imageMaskBit(16, 0, image));
    EXPECT_FALSE(imageMaskBit(-1, 0, image));
    EXPECT_FALSE(imageMaskBit(0, 2, image));
}

TEST(HitMasks, CoveredRectanglesOfAnImageMask)
{
    // 12 x 3: every cell set except (10, 1). Rows are not byte-aligned.
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x)
            if (!(x == 10 && y == 1))
                cells.emplace_back(x, y);
    // Row 1 starts at bit 12, in the middle of a byte, and the clear cell (10, 1) is bit 22. A
    // check that compares whole bytes has to mask off the neighbours at both ends.
    test::MaskImage picture(12, 3, test::maskBytes(12, 3, cells));
    const Image& image = *picture.image();
    // The arguments are left, right, top, bottom, all inclusive. The three covered rectangles pass
    // to the left of the hole, to its right and below it.
    EXPECT_TRUE(hitMaskCoversRect(image, 0, 9, 0, 2));
    EXPECT_TRUE(hitMaskCoversRect(image, 11, 11, 0, 2));
    EXPECT_TRUE(hitMaskCoversRect(image, 0, 11, 2, 2));
    EXPECT_FALSE(hitMaskCoversRect(image, 0, 11, 0, 2));
    EXPECT_FALSE(hitMaskCoversRect(image, 10, 10, 1, 1));
    // Column 12 of row 0 would be bit 12, which is the set cell (0, 1), so the range check has to
    // come before the bits are read.
    EXPECT_FALSE(hitMaskCoversRect(image, 0, 12, 0, 0)) << "beyond the image";
    // An image without mask data covers nothing, not even a single cell.
    test::MaskImage unmasked(4, 4, {});
    EXPECT_FALSE(hitMaskCoversRect(*unmasked.image(), 0, 0, 0, 0));
}

// Picking through the transform of the last draw.
class PickTest : public ::testing::Test {
protected:
    PickTest()
    {
        sprite.drawSize = 1.0f;
        sprite.clickMode = 1;
        sprite.maskRect = {0, 9, 0, 0};
    }

    // The result is cleared for each pick, so a miss shows a null sprite. The grab point is not
    // cleared and keeps what the previous pick left.
    bool pickAt(float x, float y, std::string_view mode = "")
    {
        float world[2] = {x, y};
        result = PickResult{};
        return sprite.pick(grab, world, mode, result, nullptr);
    }

    TestSprite sprite{"line"};
    IntPoint grab;
    PickResult result;
};

TEST_F(PickTest, ANeverDrawnOrHiddenSpriteIsNotHit)
{
    EXPECT_FALSE(pickAt(1.0f, 0.0f)) << "never drawn, not even in the rectangle mode";
    sprite.draw();
    EXPECT_TRUE(pickAt(1.0f, 0.0f));
    // Hiding drops the drawn transform and showing does not bring it back, so the sprite cannot be
    // hit at a place where it is no longer on screen.
    sprite.setVisible(false);
    sprite.setVisible(true);
    EXPECT_FALSE(pickAt(1.0f, 0.0f)) << "hidden: not hit until drawn again";
    sprite.draw();
    // Writing the field directly bypasses setVisible, so the transform of the last draw is still
    // there and the miss comes from the flag itself.
    sprite.visible = false;
    EXPECT_FALSE(pickAt(1.0f, 0.0f));
}

TEST_F(PickTest, ARotatedSpriteIsHitWhereItIsDrawn)
{
    sprite.location = {100.0f, 50.0f};
    // A quarter turn sends the local x axis down the screen: local (5, 0) becomes world (100, 55).
    sprite.angle = 1.5707964f;
    sprite.draw();
    EXPECT_TRUE(pickAt(100.0f, 55.0f)) << "the line turned to point down";
    EXPECT_FALSE(pickAt(105.0f, 50.0f));
    EXPECT_EQ(result.sprite, nullptr);
    ASSERT_TRUE(pickAt(100.4f, 58.9f));
    EXPECT_EQ(result.sprite, &sprite);
    // The grab point is the world offset from the sprite's location, (0.4, 8.9), cut to whole
    // numbers. It is not turned into local space, where the line's length would appear in x.
    EXPECT_EQ(grab.x, 0);
    EXPECT_EQ(grab.y, 8);

    float point[2] = {5.0f, 0.0f};
    EXPECT_TRUE(sprite.localToWorld(point));
    EXPECT_NEAR(point[0], 100.0f, 1e-4f);
    EXPECT_NEAR(point[1], 55.0f, 1e-4f);
    EXPECT_TRUE(sprite.worldToLocal(point));
    EXPECT_NEAR(point[0], 5.0f, 1e-4f);
    EXPECT_NEAR(point[1], 0.0f, 1e-4f);
}

TEST_F(PickTest, ASpriteScaledToNothingIsNeverHit)
{
    // An aspect of 0 squeezes the width to nothing, so the transform has no inverse and no world
    // point can be brought back to local space.
    sprite.aspect = 0.0f;
    sprite.draw();
    EXPECT_FALSE(pickAt(0.0f, 0.0f));
    float point[2] = {1.0f, 2.0f};
    sprite.location = {10.0f, 20.0f};
    EXPECT_FALSE(sprite.localToWorld(point)) << "without a transform the location is added";
    EXPECT_FLOAT_EQ(point[0], 11.0f);
    EXPECT_FLOAT_EQ(point[1], 22.0f);
}

TEST_F(PickTest, TheCursorModeFilterAndTheExcludedSprite)
{
    sprite.draw();
    // A leading exclamation mark reverses the pattern and the star matches any ending. An empty
    // cursor mode passes this filter as well.
    sprite.cursorModeFilter = "!drag*";
    EXPECT_FALSE(pickAt(1.0f, 0.0f, "drag_item"));
    EXPECT_TRUE(pickAt(1.0f, 0.0f, "point"));
    EXPECT_TRUE(pickAt(1.0f, 0.0f, ""));
    sprite.cursorModeFilter = "drag*";
    EXPECT_TRUE(pickAt(1.0f, 0.0f, "drag_item"));
    EXPECT_FALSE(pickAt(1.0f, 0.0f, "point"));
    // The filter is cleared so that the next miss can come only from the excluded sprite, the last
    // argument, which pickAt leaves null.
    sprite.cursorModeFilter.clear();
    float world[2] = {1.0f, 0.0f};
    EXPECT_FALSE(sprite.pick(grab, world, "", result, &sprite));
    sprite.clickMode = 5;
    EXPECT_FALSE(pickAt(1.0f, 0.0f));
}

TEST_F(PickTest, AnotherSpriteAnswersInThisSpritesDrawnSpace)
{
    // This sprite is not drawn itself; it lends only its rectangle, x 0 to 1, while the transform
    // comes from the picked sprite.
    TestSprite shown("shown");
    shown.maskRect = {0, 1, 0, 0};
    sprite.hitTarget = &shown;
    sprite.location = {50.0f, 0.0f};
    sprite.draw();
    // World x 51 is local x 1, the inclusive right edge of the shown rectangle. World x 53 is
    // local x 3, which lies in the picked sprite's own rectangle but not in the shown one.
    EXPECT_TRUE(pickAt(51.0f, 0.0f));
    EXPECT_FALSE(pickAt(53.0f, 0.0f)) << "the shown sprite's rectangle";
    // A null target means there is nothing to hit. There is no fall back to the sprite's own
    // rectangle, which does contain local x 1.
    sprite.hitTarget = nullptr;
    EXPECT_FALSE(pickAt(51.0f, 0.0f));
}

TEST_F(PickTest, HitHooksClaimPicksFromTheLastRecordFirst)
{
    std::vector<std::string> calls;
    // Makes a hook that logs its label and returns the given claim. The log is held by reference
    // and dies before the fixture's sprite, so these hooks must not run after the test body; the
    // detached hook below, which does, leaves it alone.
    auto hook = [&calls](std::string label, bool claims) {
        return [&calls, label, claims](Sprite*, const AttachedObject*, std::string_view, const float*, PickResult&,
                                       Sprite*, IntPoint&) {
            calls.push_back(label);
            return claims;
        };
    };
    const int kind = newAttachmentTypeId();
    for (const char* name : {"first", "second"}) {
        AttachedObject* record = newAttachedObject(kind, name, nullptr);
        // The record is freed by its own detached hook, which runs when the sprite is destroyed.
        record->setDetachedHook([](Sprite*, const AttachedObject* self) { freeAttachedObject(self); });
        sprite.pushAttached(record);
    }
    AttachedObject* first = sprite.attached[0];
    AttachedObject* second = sprite.attached[1];
    first->preHit = hook("pre first", false);
    second->preHit = hook("pre second", false);
    first->postHit = hook("post first", true);
    second->postHit = hook("post second", false);

    // No pre-hit hook claims the pick and the sprite's own test fails, so the post-hit hooks are
    // asked, again from the last record to the first.
    EXPECT_TRUE(pickAt(1.0f, 0.0f)) << "never drawn: the post-hit hooks claim it";
    EXPECT_EQ(calls, (std::vector<std::string>{"pre second", "pre first", "post second", "post first"}));
    // A claiming hook makes the pick succeed but has to fill in the result itself; these hooks do
    // not.
    EXPECT_EQ(result.sprite, nullptr);

    sprite.draw();
    calls.clear();
    EXPECT_TRUE(pickAt(1.0f, 0.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"pre second", "pre first"})) << "a hit skips the post-hit hooks";
    EXPECT_EQ(result.sprite, &sprite);

    // A claim before the hit test ends the pick at once: the other record's hook is not asked.
    second->preHit = hook("pre second", true);
    calls.clear();
    EXPECT_TRUE(pickAt(1.0f, 0.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"pre second"}));
}

} // namespace
} // namespace kesto
