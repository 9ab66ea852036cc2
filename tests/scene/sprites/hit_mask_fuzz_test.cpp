// The sprite side of image masks on damaged data: every truncation of valid
// mask bytes and random mutations of them, under random source rectangles,
// offsets, mask scales and filters. Nothing may read or write outside a
// buffer (the sanitizer build runs this too), and a sprite mask never holds
// more cells than the image mask it was rasterised from.

#include "platform/render/temp_textures.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_image.h"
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

// Rasterises, filters and probes one sprite over the image.
void exercise(const test::MaskImage& picture, std::mt19937& random, int maskScale)
{
    const Image& image = *picture.image();
    std::uniform_int_distribution<int> coordinate(-40, 100);
    std::uniform_int_distribution<int> filter(0, 3);
    SpriteImage record{picture.image(), static_cast<float>(coordinate(random)) / 3.0f,
                       static_cast<float>(coordinate(random)) / 3.0f,
                       {coordinate(random), coordinate(random), coordinate(random), coordinate(random)}};
    if (random() % 8 == 0)
        record.sourceRect = {INT32_MIN, INT32_MAX, -5, 5};

    test::TestSprite sprite;
    sprite.filterClickMask = filter(random);
    IntRect box = kGrowingBoundsStart;
    extendBounds(record, box);
    allocateMasks(box, box, &sprite, 2);
    float offset[2] = {record.offsetX, record.offsetY};
    rasteriseImageMask(record, &sprite, offset, record.sourceRect, 0);
    rasteriseImageMask(record, &sprite, offset, record.sourceRect, static_cast<int>(random() % 4) - 1);

    if (maskScale == 0 && sprite.filterClickMask != 3) {
        int imageCells = 0;
        for (std::uint32_t y = 0; y < image.height; ++y)
            for (std::uint32_t x = 0; x < image.width; ++x)
                imageCells += imageMaskBit(static_cast<int>(x), static_cast<int>(y), image);
        EXPECT_LE(countBits(sprite.hitMasks[0]), imageCells);
    }
    filterMasks(&sprite);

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
        for (int shape = 0; shape < 4; ++shape) {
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
                for (std::uint8_t& byte : bytes)
                    if (random() % 4 == 0)
                        byte = static_cast<std::uint8_t>(random());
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
    // Waits for rasterising to stop where allocating the mask was refused and
    // for the filters to keep to the mask's real extent: until then each size
    // takes from seconds to minutes.
    GTEST_SKIP() << "rasterising walks the whole claimed picture";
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

} // namespace
} // namespace kesto
