// The sprite side of image masks on damaged data: every truncation of valid
// mask bytes and random mutations of them, under random source rectangles,
// offsets, mask scales and filters. Nothing may read or write outside a
// buffer (the sanitizer build runs this too), a sprite mask never holds more
// cells than the image mask it was rasterised from, and the masks built and
// filtered are those of the plain walks over every pixel and every cell.

#include "core/float_convert.h"
#include "platform/render/temp_textures.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_image.h"
#include "scene/sprites/static_sprite.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/mask_images.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace kesto {
namespace {

int countBits(const std::vector<std::uint8_t>& bytes)
{
    int count = 0;
    for (std::uint8_t byte : bytes)
        count += __builtin_popcount(byte);
    return count;
}

// A sprite's mask grid as plain cells, for the walks below.
struct Grid {
    std::vector<std::uint8_t> bytes;
    std::int64_t columns;
    std::int64_t rows;

    bool at(std::int64_t x, std::int64_t y) const
    {
        std::int64_t bit = y * columns + x;
        return (bytes[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1;
    }
    void set(std::int64_t x, std::int64_t y)
    {
        std::int64_t bit = y * columns + x;
        bytes[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
};

// The image's mask ORed in pixel by pixel, every pixel of the source
// rectangle that lies in the image.
void rasteriseEveryPixel(const SpriteImage& record, const Sprite& sprite, Grid& grid)
{
    const IntRect& source = record.sourceRect;
    std::int64_t w = static_cast<std::int64_t>(source.right) - source.left;
    std::int64_t h = static_cast<std::int64_t>(source.bottom) - source.top;
    int s = hitMaskScale();
    std::int64_t baseX = floatToInt(record.offsetX - static_cast<float>(w >> 1) - static_cast<float>(sprite.maskRect.left));
    std::int64_t baseY = floatToInt(record.offsetY - static_cast<float>(h >> 1) - static_cast<float>(sprite.maskRect.top));
    const Image& image = *record.image;
    for (std::int64_t j = std::max<std::int64_t>(0, -source.top);
         j <= std::min<std::int64_t>(h, std::int64_t{image.height} - 1 - source.top); ++j) {
        for (std::int64_t i = std::max<std::int64_t>(0, -source.left);
             i <= std::min<std::int64_t>(w, std::int64_t{image.width} - 1 - source.left); ++i) {
            std::int64_t x = baseX + i;
            std::int64_t y = baseY + j;
            if (x >= 0 && y >= 0 && (x >> s) < grid.columns && (y >> s) < grid.rows &&
                imageMaskBit(static_cast<int>(source.left + i), static_cast<int>(source.top + j), image))
                grid.set(x >> s, y >> s);
        }
    }
}

// Every line of the grid, rows then columns: runs of fewer than `gap` clear
// cells between two set cells are set.
void closeEveryGap(Grid& grid, std::int64_t gap)
{
    auto line = [&](std::int64_t length, auto cellAt, auto setAt) {
        std::int64_t last = length;
        for (std::int64_t j = 0; j < length; ++j) {
            if (!cellAt(j))
                continue;
            if (last < j && j - last < gap)
                for (std::int64_t k = last; k < j; ++k)
                    setAt(k);
            last = j + 1;
        }
    };
    for (std::int64_t y = 0; y < grid.rows; ++y)
        line(grid.columns, [&](std::int64_t x) { return grid.at(x, y); }, [&](std::int64_t x) { grid.set(x, y); });
    for (std::int64_t x = 0; x < grid.columns; ++x)
        line(grid.rows, [&](std::int64_t y) { return grid.at(x, y); }, [&](std::int64_t y) { grid.set(x, y); });
}

// Rounds of growth into the four neighbours over the whole grid.
void growEveryCell(Grid& grid, std::int64_t passes)
{
    for (std::int64_t pass = 0; pass < passes; ++pass) {
        Grid before = grid;
        for (std::int64_t y = 0; y < grid.rows; ++y)
            for (std::int64_t x = 0; x < grid.columns; ++x)
                if ((x > 0 && before.at(x - 1, y)) || (x + 1 < grid.columns && before.at(x + 1, y)) ||
                    (y > 0 && before.at(x, y - 1)) || (y + 1 < grid.rows && before.at(x, y + 1)))
                    grid.set(x, y);
    }
}

// Rasterises, filters and probes one sprite over the image, placed twice:
// the second copy is sometimes far enough below the first that the filters
// treat the two apart.
void exercise(const test::MaskImage& picture, std::mt19937& random, int maskScale)
{
    const Image& image = *picture.image();
    std::uniform_int_distribution<int> coordinate(-40, 100);
    std::uniform_int_distribution<int> below(-20, 140);
    std::uniform_int_distribution<int> filter(0, 3);
    SpriteImage record{picture.image(), static_cast<float>(coordinate(random)) / 3.0f,
                       static_cast<float>(coordinate(random)) / 3.0f,
                       {coordinate(random), coordinate(random), coordinate(random), coordinate(random)}};
    // Most rectangles lie on the picture, give or take a few pixels.
    auto near = [&random](std::uint32_t size) { return static_cast<int>(random() % (size + 6)) - 3; };
    if (random() % 4 != 0)
        record.sourceRect = {near(image.width / 2), near(image.width), near(image.height / 2), near(image.height)};
    if (random() % 8 == 0)
        record.sourceRect = {INT32_MIN, INT32_MAX, -5, 5};
    SpriteImage copy = record;
    copy.offsetX += static_cast<float>(coordinate(random)) / 3.0f;
    copy.offsetY += static_cast<float>(below(random));

    test::TestSprite sprite;
    sprite.filterClickMask = filter(random);
    IntRect box = kGrowingBoundsStart;
    extendBounds(record, box);
    allocateMasks(box, box, &sprite, 2);
    float offset[2] = {record.offsetX, record.offsetY};
    rasteriseImageMask(record, &sprite, offset, record.sourceRect, 0);
    rasteriseImageMask(record, &sprite, offset, record.sourceRect, static_cast<int>(random() % 4) - 1);
    Grid plain{std::vector<std::uint8_t>(sprite.hitMasks[0].size(), 0), maskColumns(&sprite), maskRows(&sprite)};
    if (!plain.bytes.empty())
        rasteriseEveryPixel(record, sprite, plain);
    EXPECT_EQ(sprite.hitMasks[0], plain.bytes) << "one copy";

    if (maskScale == 0 && sprite.filterClickMask != 3) {
        int imageCells = 0;
        for (std::uint32_t y = 0; y < image.height; ++y)
            for (std::uint32_t x = 0; x < image.width; ++x)
                imageCells += imageMaskBit(static_cast<int>(x), static_cast<int>(y), image);
        EXPECT_LE(countBits(sprite.hitMasks[0]), imageCells);
    }

    IntRect both = kGrowingBoundsStart;
    extendBounds(record, both);
    extendBounds(copy, both);
    allocateMasks(both, both, &sprite, 1);
    Grid grid{std::vector<std::uint8_t>(sprite.hitMasks[0].size(), 0), maskColumns(&sprite), maskRows(&sprite)};
    for (const SpriteImage* placed : {&record, &copy}) {
        float at[2] = {placed->offsetX, placed->offsetY};
        rasteriseImageMask(*placed, &sprite, at, placed->sourceRect, 0);
        if (!grid.bytes.empty())
            rasteriseEveryPixel(*placed, sprite, grid);
    }
    EXPECT_EQ(sprite.hitMasks[0], grid.bytes) << "two copies";
    filterMasks(&sprite);
    std::int64_t cell = std::int64_t{1} << maskScale;
    if (!grid.bytes.empty() && sprite.filterClickMask == 2)
        closeEveryGap(grid, (maskFilterSettings().smoothRange + cell - 1) / cell);
    if (!grid.bytes.empty() && sprite.filterClickMask == 3)
        growEveryCell(grid, (maskFilterSettings().expandCount + cell - 1) / cell);
    EXPECT_EQ(sprite.hitMasks[0], grid.bytes) << "filtered in mode " << sprite.filterClickMask;

    sprite.drawnTransform = DrawnTransform{0.0f, 0.0f, 0.0f, -1.0f, 1.0f};
    for (int probe = 0; probe < 20; ++probe) {
        float world[2] = {static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random))};
        for (int mode = 1; mode <= 8; ++mode)
            sprite.hitTestWorld(world, mode);
    }
    hitMaskCoversRect(image, coordinate(random), coordinate(random), coordinate(random), coordinate(random));
}

TEST(HitMaskFuzz, TruncatedAndMutatedMasksStayInsideTheirBuffers)
{
    std::mt19937 random(20261217);
    maskFilterSettings().smoothRange = 6;
    maskFilterSettings().expandCount = 3;
    for (int maskScale = 0; maskScale <= 2; ++maskScale) {
        textureSettings().maskScale = static_cast<unsigned>(maskScale);
        for (int shape = 0; shape < 6; ++shape) {
            std::uint32_t width = 1 + random() % 40;
            std::uint32_t height = 1 + random() % 20;
            std::size_t cells = static_cast<std::size_t>(width >> maskScale) * (height >> maskScale);
            std::vector<std::uint8_t> valid((cells + 7) / 8);
            for (std::uint8_t& byte : valid)
                byte = static_cast<std::uint8_t>(random());
            for (std::size_t length = 0; length <= valid.size(); ++length) {
                test::MaskImage picture(width, height,
                                        std::vector<std::uint8_t>(valid.begin(), valid.begin() + length));
                exercise(picture, random, maskScale);
            }
            for (int mutation = 0; mutation < 30; ++mutation) {
                std::vector<std::uint8_t> bytes = valid;
                bytes.resize(random() % (valid.size() + 4));
                // Sparse now and then, so that gaps and islands show.
                bool sparse = random() % 2 == 0;
                for (std::uint8_t& byte : bytes) {
                    if (random() % 4 == 0)
                        byte = static_cast<std::uint8_t>(random());
                    if (sparse)
                        byte &= static_cast<std::uint8_t>(random() & random() & random());
                }
                // The picture's size disagrees with its mask now and then.
                std::uint32_t claimedWidth = random() % 3 == 0 ? width * 2 + random() % 5 : width;
                test::MaskImage picture(claimedWidth, height, bytes);
                exercise(picture, random, maskScale);
            }
        }
    }
}

// Pictures that claim a size far beyond their few mask bytes, drawn whole
// through every filter: the sprite's masks stay within their cap, and
// rasterising, filtering and probing them end.
TEST(HitMaskFuzz, PicturesClaimingSizesFarBeyondTheirMaskBytes)
{
    maskFilterSettings().smoothRange = 6;
    maskFilterSettings().expandCount = 3;
    textureSettings().maskScale = 0;
    for (test::PictureSize size : test::farClaimedPictureSizes()) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        test::MaskImage picture(size.width, size.height, std::vector<std::uint8_t>(16, 0xA5));
        auto last = [](std::uint32_t side) { return static_cast<int>(std::min<std::uint32_t>(side, INT32_MAX) - 1); };
        SpriteImage record{picture.image(), 0.0f, 0.0f, {0, last(size.width), 0, last(size.height)}};
        for (int filter = 0; filter <= 3; ++filter) {
            test::TestSprite sprite;
            sprite.filterClickMask = filter;
            IntRect box = kGrowingBoundsStart;
            extendBounds(record, box);
            allocateMasks(box, box, &sprite, 1);
            float offset[2] = {record.offsetX, record.offsetY};
            rasteriseImageMask(record, &sprite, offset, record.sourceRect, 0);
            filterMasks(&sprite);
            EXPECT_LE(sprite.hitMasks[0].size(), std::size_t{1} << 25) << "a mask holds at most 2^28 bits";
            sprite.drawnTransform = DrawnTransform{0.0f, 0.0f, 0.0f, -1.0f, 1.0f};
            float world[2] = {1.0f, 1.0f};
            sprite.hitTestWorld(world, 1);
        }
    }
}

// A 4 x 4 picture grown by an expand count of 1000 pixels: growth went round
// by round over an ever larger box, a thousand rounds (minutes for 3000).
// It costs the area it can reach now, and reaches exactly the pixels within
// 1000 steps across and down of the picture.
TEST(HitMaskFuzz, ALargeExpandCountCostsTheAreaItReaches)
{
    textureSettings().maskScale = 0;
    maskFilterSettings().expandCount = 1000;
    test::MaskImage picture(4, 4, {0xFF, 0xFF});
    StaticSprite sprite(nullptr, "", nullptr, nullptr);
    sprite.picture = SpriteImage{picture.image(), 0.0f, 0.0f, {0, 3, 0, 3}};
    sprite.clickMode = kClickPixel;
    sprite.filterClickMask = 3;
    std::uint64_t before = hitMaskWork();
    sprite.updateBounds();
    filterMasks(&sprite);
    auto cells = static_cast<std::uint64_t>(maskColumns(&sprite)) * static_cast<std::uint64_t>(maskRows(&sprite));
    EXPECT_LE(hitMaskWork() - before, 8 * cells);
    // The picture's pixels lie from -1 to 2 around the sprite's origin.
    auto hits = [&sprite](float x, float y) {
        const float local[2] = {x, y};
        return sprite.hitTest(local, kClickPixel);
    };
    EXPECT_TRUE(hits(1002.0f, 0.0f));
    EXPECT_FALSE(hits(1003.0f, 0.0f));
    EXPECT_TRUE(hits(-1001.0f, -1.0f));
    EXPECT_FALSE(hits(-1002.0f, -1.0f));
    EXPECT_TRUE(hits(502.0f, 502.0f));
    EXPECT_FALSE(hits(502.0f, 503.0f));
    EXPECT_TRUE(hits(0.0f, -1001.0f));
}

} // namespace
} // namespace kesto
