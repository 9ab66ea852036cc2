// Golden frames: scenes drawn through the front end and the Direct3D 9 back
// end on the software device, compared bit for bit by hash. A mismatch
// saves the frame as a picture beside the test's working directory.

#include "app/app.h"
#include "app/app_state.h"
#include "app/window.h"
#include "core/element_registries.h"
#include "core/view_layout.h"
#include "platform/render/dds.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/test_container.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

class GoldenFrames : public RendererFixture {
protected:
    void SetUp() override
    {
        compat::options().discardFill = 0xFFFF00FF;
        ASSERT_TRUE(start(160, 120));
        useClientView();
    }

    // 16 x 16 pixels: red to the right, green downwards, alpha from 255 at
    // the top-left to 0 at the bottom-right.
    static TextureHandle gradientTexture()
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels.push_back((255u - 8u * static_cast<unsigned>(x + y)) << 24 |
                                 (static_cast<unsigned>(x) * 17u) << 16 | (static_cast<unsigned>(y) * 17u) << 8 |
                                 0x40u);
        return renderer()->createTextureFromPixels(pixels.data(), 16, 16);
    }

    static void drawTexture(TextureHandle texture, int blendMode, float x, float y, float scale, float angle,
                            std::uint32_t colour)
    {
        Renderer* device = renderer();
        device->setBlendMode(blendMode);
        device->setTextureMode(1);
        device->bindTexture(texture);
        device->setTextureWindow(0, 0, 1, 1);
        SpriteDrawData data;
        data.sourceRect = {0, 15, 0, 15};
        data.x = x;
        data.y = y;
        data.upX = std::sin(angle) * scale;
        data.upY = -std::cos(angle) * scale;
        renderSpriteQuad(data, colour);
    }

    static void background(std::uint32_t colour) { fillRect({-10, 170, -10, 130}, colour); }
};

TEST_F(GoldenFrames, SolidRectangle)
{
    background(0xFF000000);
    fillRect({40, 119, 30, 89}, 0xFF2080C0);
    const compat::Frame& frame = present();
    // The rectangle's centre is found with integer halves, so an even-sized
    // rectangle lands half a pixel up and left of its bounds; an opaque fill
    // through the untinted global tint keeps its colour exactly.
    constexpr std::uint32_t kDrawn = 0xFF2080C0;
    EXPECT_EQ(frame.at(39, 29), kDrawn);
    EXPECT_EQ(frame.at(118, 88), kDrawn);
    EXPECT_EQ(frame.at(38, 29), 0xFF000000u);
    EXPECT_EQ(frame.at(119, 88), 0xFF000000u);
    EXPECT_EQ(frame.at(39, 89), 0xFF000000u);
    std::size_t drawn = 0;
    for (std::uint32_t pixel : frame.pixels)
        drawn += pixel == kDrawn;
    EXPECT_EQ(drawn, 80u * 60u);
}

// A sprite of opaque texels at full tint, blended as sprites are, covers
// what lies below it exactly: nothing of the white below shows through.
TEST_F(GoldenFrames, AnOpaqueSpriteHidesWhatIsBelowIt)
{
    SpriteDrawData data;
    data.image = imageFromDds(solidDxt1(0x001F));
    ASSERT_NE(data.image, nullptr);
    data.sourceRect = {0, 7, 0, 7};
    data.x = 80;
    data.y = 60;
    data.upY = -4;
    ASSERT_EQ(data.blendMode, 1) << "alpha blended";
    background(0xFFFFFFFF);
    drawSpriteData(data);
    const compat::Frame& frame = present();
    EXPECT_EQ(frame.at(80, 60), 0xFF0000FFu);
    EXPECT_EQ(frame.at(65, 45), 0xFF0000FFu);
    EXPECT_EQ(frame.at(10, 10), 0xFFFFFFFFu);
    data.image.reset();
}

TEST_F(GoldenFrames, AlphaBlendedTexturedQuad)
{
    TextureHandle texture = gradientTexture();
    background(0xFF204060);
    drawTexture(texture, 1, 80, 60, 4, 0, 0xFFFFFFFF);
    expectFrame(0x5100822133a95312ull, "alpha_quad");
    renderer()->releaseTexture(texture);
}

TEST_F(GoldenFrames, AdditiveQuad)
{
    TextureHandle texture = gradientTexture();
    background(0xFF404040);
    drawTexture(texture, 2, 80, 60, 4, 0, 0x80FFFFFF);
    expectFrame(0xf5907fadd6343793ull, "additive_quad");
    renderer()->releaseTexture(texture);
}

TEST_F(GoldenFrames, RotatedAndScaledSprite)
{
    std::string level;
    for (int block = 0; block < 16; ++block)
        level += dxt5Block(255, 0, 0x924924924924ull * (block % 3), 0xF800, 0x001F, 0x1B1B1B1Bu * (block % 4));
    std::string dds = makeDdsFile(16, 16, kDdsDxt5, level);
    unsigned width = 0;
    unsigned height = 0;
    TextureHandle texture = renderer()->createTextureFromDds(reinterpret_cast<const std::uint8_t*>(dds.data()),
                                                             static_cast<std::uint32_t>(dds.size()), width, height);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(width, 16u);
    background(0xFF102030);
    drawTexture(texture, 1, 80, 60, 3.5f, 0.5235988f, 0xFFFFFFFF);
    expectFrame(0x480b9af917f3b89full, "rotated_sprite");
    renderer()->releaseTexture(texture);
}

TEST_F(GoldenFrames, LetterboxBarsAndLostFocusTint)
{
    // A scene of one blue container, so that the bars show against it.
    auto* scene = new TestContainer(baseElementRegistry(), "scene", false);
    while (scene->loadStep()) {
    }
    scene->setBackground(nullptr, 160, 120);
    scene->backgroundColor = 0xFF3060A0;
    LayerStack::insert(scene, nullptr);

    // A wide window: the 4:3 view is centred between black bars.
    mainWindow()->restoredWidth = 200;
    Window::onSized(mainWindow(), SIZE_RESTORED, 200 | (120 << 16));
    ASSERT_TRUE(renderer()->beginFrame());
    EXPECT_EQ(App::letterbox().left, 20);
    App::paint();
    expectFrame(0x35fc8fe42be92e15ull, "letterbox_bars");

    appLifetime().focused = false;
    appState().lostFocusTint = 0x80000000;
    App::paint();
    expectFrame(0xf7f3f5103a45f815ull, "lost_focus_tint");
    LayerStack::destroyRemaining();
}

} // namespace
} // namespace kesto::test
