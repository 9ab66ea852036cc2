// The drawing helpers between the sprites and the renderer: flat fills, the
// global tint, the opaque-cover skip and the render-state cache that sends
// only changes to the renderer.

#include "scene/sprites/sprite_drawing.h"

#include "core/color.h"
#include "tests/support/mask_images.h"
#include "tests/support/recording_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kesto {
namespace {

class SpriteDrawingTest : public ::testing::Test {
protected:
    test::RecordingRenderer device;
};

TEST_F(SpriteDrawingTest, FillsBlendOrDrawOpaqueOrNothingByTheirAlpha)
{
    struct Case {
        std::uint32_t color;
        bool drawn;
        int blendMode;
        std::uint32_t drawnColor;
    };
    // The untinted global tint leaves every channel as it is.
    const Case cases[] = {
        {0x80FF0000, true, 1, 0x80FF0000},
        {0xFFFF0000, true, 3, 0xFFFF0000},
        {0x00FF0000, false, 0, 0},
    };
    for (const Case& c : cases) {
        device.quads.clear();
        fillRect({0, 9, 0, 19}, c.color);
        SCOPED_TRACE(c.color);
        ASSERT_EQ(device.quads.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        const auto& quad = device.quads[0];
        EXPECT_EQ(quad.blendMode, c.blendMode);
        EXPECT_EQ(quad.textureMode, 3) << "untextured";
        EXPECT_EQ(quad.color, c.drawnColor);
        // A 10 x 20 quad centred at the integer middle (4, 9).
        EXPECT_FLOAT_EQ(quad.world.m[0][0], -10.0f);
        EXPECT_FLOAT_EQ(quad.world.m[1][1], -20.0f);
        EXPECT_FLOAT_EQ(quad.world.m[3][0], 4.0f);
        EXPECT_FLOAT_EQ(quad.world.m[3][1], 9.0f);
    }
}

TEST_F(SpriteDrawingTest, TheGlobalTintMultipliesEveryChannelAndAZeroAlphaSkips)
{
    RenderStateCache& cache = renderStateCache();
    SpriteDrawData data;
    data.renderMode = 3;
    data.color = 0xFF804020;
    cache.globalTint = 0x80FFFFFF;
    drawSpriteData(data);
    cache.globalTint = 0xFF808080;
    drawSpriteData(data);
    ASSERT_EQ(device.quads.size(), 2u);
    EXPECT_EQ(device.quads[0].color, 0x80804020u) << "half the alpha";
    EXPECT_EQ(device.quads[1].color, 0xFF402010u) << "half the colour";

    cache.globalTint = 0x00FFFFFF;
    drawSpriteData(data);
    cache.globalTint = 0xFFFFFFFF;
    data.color = 0x00FFFFFF;
    drawSpriteData(data);
    EXPECT_EQ(device.quads.size(), 2u);
    EXPECT_TRUE(cache.drawSkipped);
}

// Colour times tint is rounded to nearest, channel by channel, so that full
// intensity stays full: an untinted opaque sprite is sent as exactly opaque
// white and hides what lies below it.
TEST_F(SpriteDrawingTest, TheTintedColourIsTheProductRoundedToNearest)
{
    struct Case {
        std::uint32_t color;
        std::uint32_t tint;
        std::uint32_t sent;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        // 255 x 0, 0 x 255 and 255 x 255 in red, green and blue.
        {0xFFFF00FF, 0xFF00FFFF, 0xFF0000FF},
        // 0xFF x 0x80 is 0x80; 1 x 0x80 is 0.502 (1); 1 x 0x7F is 0.498 (0).
        {0x80FF0101, 0xFF80807F, 0x80800100},
        // 117.6, 39.2, 39.2 and 24.5.
        {0xC8643219, 0x9664C8FA, 0x76272719},
    };
    RenderStateCache& cache = renderStateCache();
    SpriteDrawData data;
    data.renderMode = 3;
    for (const Case& c : cases) {
        device.quads.clear();
        data.color = c.color;
        cache.globalTint = c.tint;
        drawSpriteData(data);
        ASSERT_EQ(device.quads.size(), 1u);
        EXPECT_EQ(device.quads[0].color, c.sent) << std::hex << c.color << " x " << c.tint;
    }
    cache.globalTint = 0xFFFFFFFF;
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t b = 0; b < 256; ++b)
            ASSERT_EQ(multiplyColors(a << 16, b << 16), (a * b + 127) / 255 << 16) << a << " x " << b;
}

TEST_F(SpriteDrawingTest, RenderStateReachesTheRendererOnlyWhenItChanges)
{
    test::MaskImage first(8, 8, {});
    test::MaskImage second(8, 8, {});
    auto draw = [](int blendMode, int renderMode, const SharedPtr<Image>& image) {
        SpriteDrawData data;
        data.blendMode = blendMode;
        data.renderMode = renderMode;
        data.image = image;
        drawSpriteData(data);
    };
    draw(1, 1, first.image());
    draw(1, 1, first.image());
    EXPECT_EQ(device.blendModeChanges, 1);
    EXPECT_EQ(device.textureModeChanges, 1);
    EXPECT_EQ(device.textureBinds, 1);

    draw(1, 1, second.image());
    EXPECT_EQ(device.textureBinds, 2) << "another image";
    draw(2, 2, SharedPtr<Image>());
    draw(2, 2, SharedPtr<Image>());
    EXPECT_EQ(device.tempTextureBinds, 1) << "the pages stay bound among temporary bitmaps";
    EXPECT_EQ(device.blendModeChanges, 2);
    draw(2, 1, second.image());
    EXPECT_EQ(device.textureBinds, 3) << "the image is bound again after the pages";
    draw(2, 3, SharedPtr<Image>());
    EXPECT_EQ(device.textureBinds, 3) << "untextured draws bind nothing";
    EXPECT_EQ(device.textureModeChanges, 4);

    resetRenderStateCache();
    draw(2, 3, SharedPtr<Image>());
    EXPECT_EQ(device.blendModeChanges, 3) << "a new device hears everything again";
    EXPECT_EQ(device.quads.size(), 8u);
}

TEST_F(SpriteDrawingTest, NothingIsRenderedUnderTheCoverAndTheFirstQuadAfterItSetsTheStateAfresh)
{
    RenderStateCache& cache = renderStateCache();
    SpriteDrawData data;
    data.renderMode = 3;
    data.blendMode = 2;
    cache.coverPending = true;
    drawSpriteData(data);
    fillRect({0, 1, 0, 1}, 0xFFFFFFFF);
    EXPECT_TRUE(device.quads.empty());
    EXPECT_EQ(device.blendModeChanges, 0);

    cache.coverPending = false;
    // A quad issued on the state of a skipped record goes through the whole
    // draw, which sets its state first.
    drawTexturedQuad(data);
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].blendMode, 2);
    EXPECT_FALSE(cache.drawSkipped);
    drawTexturedQuad(data);
    EXPECT_EQ(device.quads.size(), 2u);
    EXPECT_EQ(device.blendModeChanges, 1);
}

} // namespace
} // namespace kesto
