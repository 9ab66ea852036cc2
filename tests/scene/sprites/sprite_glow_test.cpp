// Glows: the halo built from a sprite's opaque pixels, spread by its radius,
// cut out where the sprite is opaque when asked, cached in the temporary
// texture pages and rebuilt only when its inputs change.

#include "platform/render/temp_textures.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/mask_images.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace kesto {
namespace {

// Draws one image under a source rectangle, as the picture kinds do.
class PictureSprite : public test::TestSprite {
public:
    // The rectangle is given as left, right, top, bottom, the order used for source rectangles
    // throughout these tests.
    PictureSprite(SharedPtr<Image> picture, IntRect rect) : picture_(std::move(picture)), rect_(rect) {}
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.image = picture_;
        data.sourceRect = rect_;
        return 2;
    }

private:
    SharedPtr<Image> picture_;
    IntRect rect_;
};

// Without an image, as text is: opaque where its pixel test says so, here
// the square of half-width 1 around its centre.
class TextLikeSprite : public test::TestSprite {
public:
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.sourceRect = {0, 3, 0, 3};
        data.renderMode = 2;
        return 2;
    }
    // Answers only mode 7, so the glow of a sprite without an image has to ask with that mode to
    // find an opaque pixel. The comparisons are strict: a point exactly 1 from the centre is
    // outside.
    bool hitTest(const float local[2], int mode) const override
    {
        return mode == 7 && local[0] > -1.0f && local[0] < 1.0f && local[1] > -1.0f && local[1] < 1.0f;
    }
};

// The current view, the texture settings and the table of temporary textures are global, so the
// constructor sets all three anew and no test sees a handle or a page position left by another.
// The members are built before the constructor's body runs, so the recording device already exists
// when the table is cleared.
class SpriteGlowTest : public ::testing::Test {
protected:
    SpriteGlowTest()
    {
        // Glow sizes are fractions of a view 100 units wide.
        ContainerView view;
        // With this width a glowSize of 0.02 gives a radius of 0.02 * 100 = 2 pixels, and 0.03
        // gives 3.
        view.width = 100;
        view.height = 75;
        App::setCurrentView(view, 100, 75);
        textureSettings() = TextureSettings{};
        clearTempTextureTable();
    }

    // The alpha of the glow bitmap at (x, y) of its own area.
    std::uint32_t glowAlpha(const Sprite& sprite, int x, int y) const
    {
        // The handle is looked up again on each call because a rebuilt bitmap may lie elsewhere in
        // the pages. A handle that no longer resolves yields 0xDEAD, which is above 255 and so
        // can't pass for an alpha.
        SpriteDrawData where;
        if (!lookupTempTexture(sprite.glowTexture, where))
            return 0xDEAD;
        // The page is one array of 32-bit pixels, 1024 to a row, with the alpha in the top byte.
        // The bitmap's own corner is added first, so x and y count from the glow area and not from
        // the page.
        std::size_t at = static_cast<std::size_t>(where.sourceRect.top + y) * 1024 +
                         static_cast<std::size_t>(where.sourceRect.left + x);
        return device.tempPage[at] >> 24;
    }

    test::RecordingRenderer device;
    // 5 x 5 pixels with only the middle one opaque.
    test::MaskImage dot{5, 5, test::maskBytes(5, 5, {{2, 2}})};
};

TEST_F(SpriteGlowTest, TheHaloFallsOffLinearlyAndByTheSquareRootOfTwoAtTheCorners)
{
    PictureSprite sprite(dot.image(), {0, 4, 0, 4});
    sprite.glowColor = 0x80FF0000;
    sprite.glowSize = 0.02f;
    sprite.draw();
    ASSERT_EQ(device.quads.size(), 2u) << "the glow, then the sprite";
    EXPECT_EQ(device.quads[0].textureMode, 2);
    EXPECT_EQ(device.quads[0].color, 0x80FF0000u) << "in the glow colour";
    EXPECT_EQ(device.quads[1].textureMode, 1);

    // Radius 2: the glow area is 8 x 8 with the opaque pixel at (4, 4).
    SpriteDrawData where;
    // The side of 8 is right - left = 4 of the source rectangle plus the radius of 2 on both
    // sides. The opaque pixel (2, 2) moves by the radius to (4, 4).
    ASSERT_TRUE(lookupTempTexture(sprite.glowTexture, where));
    EXPECT_EQ(where.sourceRect.right - where.sourceRect.left + 1, 8);
    EXPECT_EQ(where.sourceRect.bottom - where.sourceRect.top + 1, 8);
    struct Expected {
        int x, y;
        std::uint32_t alpha;
    };
    // One step from the opaque pixel gives 254, two steps 127 and three steps 0. On an exact
    // diagonal the value is divided by the square root of two and cut to a whole number: 254
    // becomes 179 and 127 becomes 89. Off the diagonal the longer axis decides, so (6, 5), two
    // across and one down, is 127 like (6, 4).
    const Expected expected[] = {
        {4, 4, 255}, {5, 4, 254}, {4, 3, 254}, {5, 5, 179}, {3, 3, 179}, {6, 4, 127},
        {4, 2, 127}, {6, 5, 127}, {6, 6, 89},  {2, 2, 89},  {7, 4, 0},   {1, 4, 0},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(glowAlpha(sprite, e.x, e.y), e.alpha) << e.x << "," << e.y;

    // Only this flag differs from the first draw, so the changed pixel also shows that the flag
    // counts as an input that forces a rebuild.
    sprite.glowInside = false;
    sprite.draw();
    EXPECT_EQ(glowAlpha(sprite, 4, 4), 0u) << "cut out where the sprite is opaque";
    EXPECT_EQ(glowAlpha(sprite, 5, 4), 254u);
}

TEST_F(SpriteGlowTest, ARadiusOfZeroIsTheSilhouetteOrNothingOutsideIt)
{
    // Three opaque pixels in an L shape, so a bitmap with its axes swapped or its rows flipped
    // would not match.
    test::MaskImage square(4, 4, test::maskBytes(4, 4, {{1, 1}, {2, 1}, {1, 2}}));
    PictureSprite sprite(square.image(), {0, 3, 0, 3});
    sprite.glowColor = 0xFFFFFFFF;
    sprite.draw();
    // The conditional operator binds more loosely than ||, so the whole condition picks between
    // 255 and 0. The area is 3 x 3 because right - left is 3 and the radius adds nothing.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(glowAlpha(sprite, x, y), ((x == 1 || x == 2) && y == 1) || (x == 1 && y == 2) ? 255u : 0u)
                << x << "," << y;

    // With no radius the halo covers just the opaque pixels, and cutting those out leaves an empty
    // bitmap.
    sprite.glowInside = false;
    sprite.draw();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(glowAlpha(sprite, x, y), 0u);
}

TEST_F(SpriteGlowTest, ASpriteWithoutAnImageGlowsWhereItsPixelTestHits)
{
    TextLikeSprite sprite;
    sprite.glowColor = 0xFFFFFFFF;
    // Pixel 0 lies at 0 - 1.5 = -1.5 and misses, while pixels 1 and 2 lie at -0.5 and 0.5 and hit.
    sprite.draw();
    // A 3 x 3 area whose centre is (1.5, 1.5): pixels 1 and 2 lie within 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(glowAlpha(sprite, x, y), x > 0 && y > 0 ? 255u : 0u) << x << "," << y;
}

// Wiping the page behind the cache's back tells reuse from rebuilding: a reused bitmap reads back
// as zeros, a rebuilt one shows its alpha again.
TEST_F(SpriteGlowTest, TheBitmapIsRebuiltOnlyWhenAnInputChanges)
{
    PictureSprite sprite(dot.image(), {0, 4, 0, 4});
    sprite.glowColor = 0xFF00FF00;
    sprite.glowSize = 0.02f;
    sprite.draw();
    int handle = sprite.glowTexture;
    std::fill(device.tempPage.begin(), device.tempPage.end(), 0u);

    sprite.glowColor = 0xFF0000FF;
    sprite.glowSize = 0.0205f;
    sprite.draw();
    EXPECT_EQ(sprite.glowTexture, handle);
    EXPECT_EQ(glowAlpha(sprite, 4, 4), 0u) << "a new colour or a size within 0.001 reuses the bitmap";
    // The first draw recorded quads 0 and 1, so quad 2 is the glow of the second draw. The colour
    // goes with the quad and isn't baked into the bitmap, which is why it can change without a
    // rebuild.
    EXPECT_EQ(device.quads[2].color, 0xFF0000FFu) << "drawn in the new colour";

    sprite.glowSize = 0.03f;
    sprite.draw();
    // The radius is now 3, so the opaque pixel (2, 2) lands on (5, 5) instead of (4, 4).
    EXPECT_EQ(glowAlpha(sprite, 5, 5), 255u) << "a new size builds it again";

    std::fill(device.tempPage.begin(), device.tempPage.end(), 0u);
    // From here the sprite's handle no longer leads to a bitmap although its inputs are unchanged,
    // so comparing inputs alone would not be enough to decide on reuse.
    resetTempTextures();
    sprite.draw();
    EXPECT_NE(sprite.glowTexture, 0);
    EXPECT_EQ(glowAlpha(sprite, 5, 5), 255u) << "a bitmap that left the pages is built again";
}

TEST_F(SpriteGlowTest, AGlowLargerThanThePageIsNotDrawn)
{
    PictureSprite sprite(dot.image(), {0, 4, 0, 4});
    sprite.glowColor = 0xFFFFFFFF;
    // A radius of 600 would need an area 4 + 2 * 600 = 1204 pixels wide, more than the 1024 of a
    // page row.
    sprite.glowSize = 6.0f;
    sprite.draw();
    EXPECT_EQ(sprite.glowTexture, 0);
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].textureMode, 1) << "only the sprite";
}

TEST_F(SpriteGlowTest, AnEmbeddedSpriteGlowsUnderItselfTwiceAndAHiddenGlowIsNotDrawn)
{
    test::TestSprite host("host");
    auto* embedded = new PictureSprite(dot.image(), {0, 4, 0, 4});
    embedded->glowColor = 0xFFFFFFFF;
    host.attachSprite(embedded, "badge", true);
    host.draw();
    ASSERT_EQ(device.quads.size(), 4u);
    EXPECT_EQ(device.quads[0].textureMode, 1) << "the host";
    EXPECT_EQ(device.quads[1].textureMode, 2) << "the glow from the filled record";
    EXPECT_EQ(device.quads[2].textureMode, 2) << "the glow from the rendered record";
    EXPECT_EQ(device.quads[3].textureMode, 1) << "the embedded sprite";

    // The recorder keeps adding to the same list, so it is emptied to count the second draw alone.
    device.quads.clear();
    // The top byte of the colour is its alpha. At zero both glow quads drop out, and of the four
    // only the host and the embedded sprite remain.
    embedded->glowColor = 0x00FFFFFF;
    host.draw();
    EXPECT_EQ(device.quads.size(), 2u);
}

} // namespace
} // namespace kesto
