// Regions: their rectangle by document version, and the display capture
// they hold and show; the read-back of the display by screen orientation.

#include "app/window.h"
#include "core/view_layout.h"
#include "platform/render/temp_textures.h"
#include "scene/containers/display_capture.h"
#include "scene/sprites/region_sprite.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kesto {
namespace {

// A back buffer whose pixel i holds the value i.
class CountingCaptureRenderer : public test::RecordingRenderer {
public:
    // Writes row by row, so on the 4 x 3 buffer column 1 of row 1 holds 5. A failed capture leaves
    // the pixels unwritten. The values have a zero top byte, which the tests expect to come back
    // as 0xFF.
    bool captureDisplay(std::uint32_t* pixels, int width, int height) override
    {
        if (failCaptures)
            return false;
        for (int i = 0; i < width * height; ++i)
            pixels[i] = static_cast<std::uint32_t>(i);
        return true;
    }
    bool failCaptures = false;
};

class RegionSpriteTest : public test::SceneTest {
protected:
    // The texture settings and the table of temporary textures are shared by the process, so both
    // are put back to a known start before each test.
    RegionSpriteTest()
    {
        textureSettings() = TextureSettings{};
        clearTempTextureTable();
        room = push("room");
    }

    // The version is set on the room before the region is built, because the constructor reads its
    // rectangle by the version of its container.
    std::unique_ptr<RegionSprite> region(const char* document, unsigned version)
    {
        room->version = version;
        test::ParsedDocument element(document);
        return std::make_unique<RegionSprite>(room, element.get(), nullptr);
    }

    // The back buffer is 4 x 3 pixels; the game area and orientation as given.
    static void useDisplay(LetterboxRect box, int orientation)
    {
        windowSettings().clientWidth = 4;
        windowSettings().clientHeight = 3;
        viewLayout().letterbox = box;
        viewLayout().orientation = orientation;
    }

    SpriteContainer* room;
    CountingCaptureRenderer device;
};

TEST_F(RegionSpriteTest, TheRectangleIsCentredOnTheRegionAndOlderDocumentsEndOneEarlier)
{
    struct Case {
        unsigned version;
        float x, y;
        IntRect bounds;
    };
    // The centre is half the sum of the edges. In version 2 that is (10 + 30) / 2 = 20. In version
    // 1 the right edge becomes 29, and (10 + 29) / 2 gives 19 in integers, so the bounds reach 9
    // to the left and 10 to the right.
    const Case cases[] = {
        {2, 20, 5, {-10, 10, -5, 5}},
        {1, 19, 4, {-9, 10, -4, 5}},
    };
    for (const Case& c : cases) {
        auto sprite = region("<region left=\"10\" right=\"30\" top=\"0\" bottom=\"10\"/>", c.version);
        SCOPED_TRACE(c.version);
        EXPECT_FLOAT_EQ(sprite->location.x, c.x);
        EXPECT_FLOAT_EQ(sprite->location.y, c.y);
        EXPECT_EQ(sprite->bounds.left, c.bounds.left);
        EXPECT_EQ(sprite->bounds.right, c.bounds.right);
        EXPECT_EQ(sprite->bounds.top, c.bounds.top);
        EXPECT_EQ(sprite->bounds.bottom, c.bounds.bottom);
        EXPECT_EQ(sprite->maskRect.left, c.bounds.left);
        EXPECT_EQ(sprite->clickMode, 1) << "hit by its rectangle";
        EXPECT_EQ(sprite->color, 0u) << "invisible";
    }
    EXPECT_EQ(region("<region click_mode=\"none\"/>", 2)->clickMode, 5);
    // The halves are -3 / 2 = -1 and, for the extreme edges, -1 / 2 = 0. The top therefore stays
    // at the smallest int.
    auto odd = region("<region left=\"-3\" right=\"0\" top=\"-2147483648\" bottom=\"2147483647\"/>", 2);
    EXPECT_FLOAT_EQ(odd->location.x, -1.0f) << "integer halves truncate toward zero";
    EXPECT_EQ(odd->bounds.top, INT32_MIN);
}

TEST_F(RegionSpriteTest, ACaptureIsShownStretchedOverTheRectangleFromTheTemporaryPages)
{
    useDisplay({0, 4, 0, 3}, kOrientationUp);
    auto sprite = region("<region left=\"0\" right=\"40\" top=\"0\" bottom=\"15\"/>", 2);
    SpriteDrawData data;
    float anchor[2] = {0, 0};
    EXPECT_EQ(sprite->getDrawData(data, anchor), 1) << "without a capture only the transform";
    // Without a capture the source rectangle is the region's own, whose right edge is half of 40.
    EXPECT_EQ(data.sourceRect.right, 20);

    ASSERT_TRUE(sprite->captureDisplay());
    EXPECT_EQ(sprite->captureWidth, 4u);
    EXPECT_EQ(sprite->captureHeight, 3u);
    EXPECT_EQ(sprite->capturePixels[5], 0xFF000005u) << "opaque";
    // The 3 captured rows are stretched over a height of 15, which gives a scale of 5. The 4
    // columns over a width of 40 need 10, so a width factor of 2 is applied on top of the scale.
    EXPECT_FLOAT_EQ(sprite->captureScale, 5.0f);
    EXPECT_FLOAT_EQ(sprite->captureWidthFactor, 2.0f);

    SpriteDrawData shown;
    ASSERT_EQ(sprite->getDrawData(shown, anchor), 2);
    EXPECT_EQ(shown.renderMode, 2);
    EXPECT_EQ(shown.sourceRect.right - shown.sourceRect.left + 1, 4);
    // The up vector carries the scale as its length and points to negative y, which is up on the
    // screen.
    EXPECT_FLOAT_EQ(shown.upY, -5.0f);
    EXPECT_FLOAT_EQ(shown.widthFactor, 2.0f);
    int handle = sprite->captureTexture;
    // The page is 1024 pixels wide, so this is the pixel just right of the uploaded picture's top
    // left corner, where the capture holds 1.
    EXPECT_EQ(device.tempPage[static_cast<std::size_t>(shown.sourceRect.top) * 1024 + shown.sourceRect.left + 1],
              0xFF000001u);

    // Resetting takes away the texture's place but not the pixels held by the region, from which
    // the next getDrawData makes a new texture.
    resetTempTextures();
    SpriteDrawData again;
    ASSERT_EQ(sprite->getDrawData(again, anchor), 2) << "uploaded again once its place has gone";
    EXPECT_NE(sprite->captureTexture, handle);

    // A clone takes over the rectangle and the colour but not the capture.
    std::unique_ptr<Sprite> copy(sprite->clone(nullptr));
    EXPECT_TRUE(static_cast<RegionSprite*>(copy.get())->capturePixels.empty());
    EXPECT_EQ(copy->color, 0u);
    EXPECT_EQ(copy->bounds.right, 20);

    // The earlier capture was good, yet a failed one drops it instead of leaving an old picture on
    // show.
    device.failCaptures = true;
    EXPECT_FALSE(sprite->captureDisplay());
    EXPECT_TRUE(sprite->capturePixels.empty()) << "a failed read-back leaves no capture";
    EXPECT_EQ(sprite->captureTexture, 0);
}

TEST_F(RegionSpriteTest, TheGameAreaIsReadBackUprightInEveryOrientation)
{
    struct Case {
        LetterboxRect box;
        int orientation;
        int width, height;
        std::vector<std::uint32_t> pixels;
    };
    // Right and bottom ends of the game area are exclusive. Upright, columns 1 and 2 of row 0 give
    // 1, 2. Turned right, the first pair of the area counts buffer rows and the second columns, so
    // the first row out is buffer column 2 read downwards: 2, 6, 10. Turned left, it is column 1
    // read upwards: 9, 5, 1.
    const Case cases[] = {
        {{1, 3, 0, 3}, kOrientationUp, 2, 3, {1, 2, 5, 6, 9, 10}},
        {{1, 3, 0, 3}, kOrientationDown, 2, 3, {10, 9, 6, 5, 2, 1}},
        {{0, 3, 1, 3}, kOrientationRight, 3, 2, {2, 6, 10, 1, 5, 9}},
        {{0, 3, 1, 3}, kOrientationLeft, 3, 2, {9, 5, 1, 10, 6, 2}},
        {{0, 4, 0, 3}, kOrientationUp, 4, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        useDisplay(c.box, c.orientation);
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels = captureDisplayPixels(width, height);
        SCOPED_TRACE(c.orientation);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // The table lists plain buffer values; the read-back makes each pixel opaque, so the same
        // top byte is added to a copy.
        std::vector<std::uint32_t> expected = c.pixels;
        for (std::uint32_t& pixel : expected)
            pixel |= 0xFF000000u;
        EXPECT_EQ(pixels, expected);
    }
    device.failCaptures = true;
    // Starting from 7 shows that a failed read-back writes the size as 0 instead of leaving it
    // untouched.
    int width = 7;
    int height = 7;
    EXPECT_TRUE(captureDisplayPixels(width, height).empty());
    EXPECT_EQ(width, 0);
}

} // namespace
} // namespace kesto
