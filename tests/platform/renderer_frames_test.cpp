// Golden frames: scenes drawn through the front end and the Direct3D back
// ends on the software device, compared bit for bit by hash. Every back end
// shares the Direct3D 9 conventions, so each reference scene gives one frame
// whichever draws it. A mismatch saves the frame as a picture beside the
// test's working directory.

#include "app/app.h"
#include "app/app_state.h"
#include "app/window.h"
#include "bench/reference_scene.h"
#include "core/element_registries.h"
#include "core/view_layout.h"
#include "platform/render/dds.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/render/temp_textures.h"
#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "platform/text/text_layout.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"
#include "tests/support/text_data.h"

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

public:
    // The scenes: each draws and presents its frame.

    const compat::Frame& solidRectangleScene()
    {
        background(0xFF000000);
        fillRect({40, 119, 30, 89}, 0xFF2080C0);
        return present();
    }

    const compat::Frame& opaqueSpriteScene()
    {
        SpriteDrawData data;
        data.image = imageFromDds(solidDxt1(0x001F));
        EXPECT_NE(data.image, nullptr);
        data.sourceRect = {0, 7, 0, 7};
        data.x = 80;
        data.y = 60;
        data.upY = -4;
        EXPECT_EQ(data.blendMode, 1) << "alpha blended";
        background(0xFFFFFFFF);
        drawSpriteData(data);
        return present();
    }

    const compat::Frame& alphaQuadScene()
    {
        TextureHandle texture = gradientTexture();
        background(0xFF204060);
        drawTexture(texture, 1, 80, 60, 4, 0, 0xFFFFFFFF);
        renderer()->releaseTexture(texture);
        return present();
    }

    const compat::Frame& additiveQuadScene()
    {
        TextureHandle texture = gradientTexture();
        background(0xFF404040);
        drawTexture(texture, 2, 80, 60, 4, 0, 0x80FFFFFF);
        renderer()->releaseTexture(texture);
        return present();
    }

    const compat::Frame& rotatedSpriteScene()
    {
        std::string level;
        for (int block = 0; block < 16; ++block)
            level += dxt5Block(255, 0, 0x924924924924ull * (block % 3), 0xF800, 0x001F, 0x1B1B1B1Bu * (block % 4));
        unsigned width = 0;
        TextureHandle texture = ddsTexture(makeDdsFile(16, 16, kDdsDxt5, level), width);
        EXPECT_NE(texture, 0u);
        EXPECT_EQ(width, 16u);
        background(0xFF102030);
        drawTexture(texture, 1, 80, 60, 3.5f, 0.5235988f, 0xFFFFFFFF);
        renderer()->releaseTexture(texture);
        return present();
    }

    // A wide window over a scene of one blue container: the 4:3 view is
    // centred between black bars.
    const compat::Frame& letterboxScene()
    {
        auto* scene = new TestContainer(baseElementRegistry(), "scene", false);
        while (scene->loadStep()) {
        }
        scene->setBackground(nullptr, 160, 120);
        scene->backgroundColor = 0xFF3060A0;
        LayerStack::insert(scene, nullptr);
        mainWindow()->restoredWidth = 200;
        Window::onSized(mainWindow(), SIZE_RESTORED, 200 | (120 << 16));
        EXPECT_TRUE(renderer()->beginFrame());
        EXPECT_EQ(App::letterbox().left, 20);
        App::paint();
        return present();
    }

    // The letterbox scene again, tinted as an inactive window is; its
    // container goes after.
    const compat::Frame& lostFocusScene()
    {
        appLifetime().focused = false;
        appState().lostFocusTint = 0x80000000;
        App::paint();
        const compat::Frame& frame = present();
        LayerStack::destroyRemaining();
        return frame;
    }

    static TextureHandle ddsTexture(const std::string& file, unsigned& width)
    {
        unsigned height = 0;
        return renderer()->createTextureFromDds(reinterpret_cast<const std::uint8_t*>(file.data()),
                                                static_cast<std::uint32_t>(file.size()), width, height);
    }
};

TEST_F(GoldenFrames, SolidRectangle)
{
    const compat::Frame& frame = solidRectangleScene();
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
    const compat::Frame& frame = opaqueSpriteScene();
    EXPECT_EQ(frame.at(80, 60), 0xFF0000FFu);
    EXPECT_EQ(frame.at(65, 45), 0xFF0000FFu);
    EXPECT_EQ(frame.at(10, 10), 0xFFFFFFFFu);
}

constexpr std::uint64_t kAlphaQuadFrame = 0x5100822133a95312ull;
constexpr std::uint64_t kAdditiveQuadFrame = 0xf5907fadd6343793ull;
constexpr std::uint64_t kRotatedSpriteFrame = 0x480b9af917f3b89full;
constexpr std::uint64_t kLetterboxFrame = 0x35fc8fe42be92e15ull;
constexpr std::uint64_t kLostFocusFrame = 0xf7f3f5103a45f815ull;

TEST_F(GoldenFrames, AlphaBlendedTexturedQuad)
{
    expectHash(alphaQuadScene(), kAlphaQuadFrame, "alpha_quad");
}

TEST_F(GoldenFrames, AdditiveQuad)
{
    expectHash(additiveQuadScene(), kAdditiveQuadFrame, "additive_quad");
}

TEST_F(GoldenFrames, RotatedAndScaledSprite)
{
    expectHash(rotatedSpriteScene(), kRotatedSpriteFrame, "rotated_sprite");
}

TEST_F(GoldenFrames, LetterboxBarsAndLostFocusTint)
{
    expectHash(letterboxScene(), kLetterboxFrame, "letterbox_bars");
    expectHash(lostFocusScene(), kLostFocusFrame, "lost_focus_tint");
}

// The reference scenes through each back end the factory reaches, in one
// device's life per back end: the golden scenes, the block formats and
// pixels side by side, text from the temporary pages, the colour alone
// (texture mode 3), a capture drawn back, and the benchmark's scene.
class BackEndParity : public GoldenFrames, public ::testing::WithParamInterface<BackEnd> {
protected:
    void SetUp() override
    {
        folder_.enter();
        writeTestFont(folder_, "sans");
        startFreeType();
        useBackEnd(GetParam());
        GoldenFrames::SetUp();
        ASSERT_TRUE(isBackEnd(GetParam()));
    }

    void TearDown() override
    {
        StringTable::destroyInstance();
        stopFreeType();
    }

public:
    // DXT1, DXT3, DXT5 and 32-bit pixels, each a 16 x 16 picture of
    // varied blocks, alpha blended in a row over a grey ground.
    const compat::Frame& blockFormatsScene()
    {
        std::string dxt3;
        for (int block = 0; block < 16; ++block) {
            std::string bytes(16, '\0');
            for (int i = 0; i < 8; ++i)
                bytes[static_cast<std::size_t>(i)] = static_cast<char>((block * 37 + i * 29) & 0xFF);
            std::string colours = dxt5Block(0, 0, 0, static_cast<std::uint16_t>(0x001F << (block % 3)), 0xFFE0,
                                            0x4E4E4E4Eu * static_cast<unsigned>(block % 3));
            bytes.replace(8, 8, colours, 8, 8);
            dxt3 += bytes;
        }
        unsigned width = 0;
        TextureHandle textures[] = {
            ddsTexture(blockDxt1(16, 16, [](int x, int y) { return static_cast<std::uint16_t>(0x0841 * (x + 4 * y)); }),
                       width),
            ddsTexture(makeDdsFile(16, 16, kDdsDxt3, dxt3), width),
            ddsTexture(patternedDxt5Picture(0xF81F), width),
            gradientTexture(),
        };
        background(0xFF808080);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(textures[i], 0u) << i;
            drawTexture(textures[i], 1, 22.0f + 38.0f * static_cast<float>(i), 60, 2, 0.3f * static_cast<float>(i),
                        0xFFFFFFFF);
            renderer()->releaseTexture(textures[i]);
        }
        return present();
    }

    // A line of text as strings draw it: coverage in a temporary page,
    // drawn in an ink colour.
    const compat::Frame& textScene()
    {
        background(0xFF203040);
        SharedPtr<FontCacheEntry> font = loadFont("sans", 16);
        EXPECT_TRUE(isFontReady(font.get()));
        TextRequest request(u"Kesto 8 & 9");
        request.boxWidth = 150;
        request.boxHeight = 40;
        TextLayout layout;
        EXPECT_TRUE(renderText(layout, request, *font->font));
        SpriteDrawData data;
        EXPECT_NE(uploadAlphaToTempTexture(data, 0, request.bitmap.data(), static_cast<int>(request.bitmapWidth),
                                           static_cast<int>(request.bitmapHeight)),
                  0);
        data.x = 80.0f + request.offsetX;
        data.y = 60.0f + request.offsetY;
        data.color = 0xFFFFE080;
        drawSpriteData(data);
        return present();
    }

    // Texture mode 3 draws the colour alone, whatever texture is bound.
    const compat::Frame& colourOnlyScene()
    {
        TextureHandle texture = gradientTexture();
        background(0xFF000000);
        drawTexture(texture, 1, 50, 60, 4, 0, 0xFFFFFFFF);
        renderer()->setTextureMode(3);
        SpriteDrawData data;
        data.sourceRect = {0, 15, 0, 15};
        data.x = 110;
        data.y = 60;
        data.upY = -3;
        renderSpriteQuad(data, 0xC040A0FF);
        renderer()->setTextureMode(1);
        renderer()->releaseTexture(texture);
        return present();
    }

    // The top-left of a frame captured in its middle, drawn back opaque at
    // the bottom right.
    const compat::Frame& captureScene()
    {
        TextureHandle texture = gradientTexture();
        background(0xFF204060);
        drawTexture(texture, 1, 24, 20, 2, 0.4f, 0xFFFFFFFF);
        renderer()->releaseTexture(texture);
        std::vector<std::uint32_t> pixels(48 * 40, 0);
        EXPECT_TRUE(renderer()->captureDisplay(pixels.data(), 48, 40));
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
        TextureHandle captured = renderer()->createTextureFromPixels(pixels.data(), 48, 40);
        renderer()->setBlendMode(3);
        renderer()->setTextureMode(1);
        renderer()->bindTexture(captured);
        renderer()->setTextureWindow(0, 0, 1, 1);
        SpriteDrawData data;
        data.sourceRect = {0, 47, 0, 39};
        data.x = 120;
        data.y = 92;
        renderSpriteQuad(data, 0xFFFFFFFF);
        renderer()->releaseTexture(captured);
        return present();
    }

    const compat::Frame& benchmarkScene()
    {
        bench::ReferenceScene scene(160, 120, 12, 32);
        EXPECT_TRUE(scene.ready());
        scene.draw();
        return present();
    }

private:
    TempFolder folder_;
};

TEST_P(BackEndParity, EveryReferenceSceneGivesTheSameFrame)
{
    struct Scene {
        const char* name;
        const compat::Frame& (BackEndParity::*draw)();
        std::uint64_t hash;
    };
    // In order on one device: the letterbox scene leaves the window wide
    // and the lost-focus scene needs it, so they come last.
    const Scene scenes[] = {
        {"solid_rectangle", &BackEndParity::solidRectangleScene, 0x854810404e4a2b7dull},
        {"opaque_sprite", &BackEndParity::opaqueSpriteScene, 0xd0b83d79c079437dull},
        {"alpha_quad", &BackEndParity::alphaQuadScene, kAlphaQuadFrame},
        {"additive_quad", &BackEndParity::additiveQuadScene, kAdditiveQuadFrame},
        {"rotated_sprite", &BackEndParity::rotatedSpriteScene, kRotatedSpriteFrame},
        {"block_formats", &BackEndParity::blockFormatsScene, 0x2d7432b96f368cd2ull},
        {"text", &BackEndParity::textScene, 0xf1e1eaff3e256592ull},
        {"colour_only", &BackEndParity::colourOnlyScene, 0x008e306a0a76e943ull},
        {"capture", &BackEndParity::captureScene, 0x2c9d07fa7c969b78ull},
        {"benchmark_scene", &BackEndParity::benchmarkScene, 0x625a7392950bef7dull},
        {"letterbox_bars", &BackEndParity::letterboxScene, kLetterboxFrame},
        {"lost_focus_tint", &BackEndParity::lostFocusScene, kLostFocusFrame},
    };
    for (const Scene& scene : scenes) {
        // Scenes set device states behind the sprites' cache of them.
        resetRenderStateCache();
        // The lost-focus scene paints the letterbox scene's window again.
        if (scene.draw != &BackEndParity::lostFocusScene)
            useClientView();
        expectHash((this->*scene.draw)(), scene.hash, std::string(backEndName(GetParam())) + "_" + scene.name);
    }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, BackEndParity, ::testing::ValuesIn(kBackEnds),
                         [](const auto& info) { return std::string(backEndName(info.param)); });

// Direct3D 10 samples pixels at their centres, the other back ends at their
// corners: its frames are those of Direct3D 9 sampling at the centres too
// (which shows every other mapping the same: techniques, texture formats,
// blending, colours), and those of plain Direct3D 9 where the convention
// cannot show.
class CentredParity : public BackEndParity {};

TEST_P(CentredParity, EveryReferenceSceneGivesTheSameFrame)
{
    struct Scene {
        const char* name;
        const compat::Frame& (BackEndParity::*draw)();
        std::uint64_t hash;
    };
    // The solid rectangle and the opaque sprite keep plain Direct3D 9's
    // frames: whole-pixel edges, texels drawn at their size. The letterbox
    // scene's background has half-pixel edges.
    const Scene scenes[] = {
        {"solid_rectangle", &BackEndParity::solidRectangleScene, 0x854810404e4a2b7dull},
        {"opaque_sprite", &BackEndParity::opaqueSpriteScene, 0xd0b83d79c079437dull},
        {"alpha_quad", &BackEndParity::alphaQuadScene, 0x26d2b3c76bfe1496ull},
        {"additive_quad", &BackEndParity::additiveQuadScene, 0xc6aff631103735b9ull},
        {"rotated_sprite", &BackEndParity::rotatedSpriteScene, 0xa15ff72b1743ffb2ull},
        {"block_formats", &BackEndParity::blockFormatsScene, 0xd9727f6053b0625full},
        {"text", &BackEndParity::textScene, 0x984906f2eb50d69ull},
        {"colour_only", &BackEndParity::colourOnlyScene, 0xdfdd8522dbaf24b3ull},
        {"capture", &BackEndParity::captureScene, 0xd3080a7f0d8c706aull},
        {"benchmark_scene", &BackEndParity::benchmarkScene, 0x285d557a4fc69cd5ull},
        {"letterbox_bars", &BackEndParity::letterboxScene, 0xe7bf5132425bae15ull},
        {"lost_focus_tint", &BackEndParity::lostFocusScene, 0xe215164faa5f1d95ull},
    };
    for (const Scene& scene : scenes) {
        resetRenderStateCache();
        if (scene.draw != &BackEndParity::lostFocusScene)
            useClientView();
        expectHash((this->*scene.draw)(), scene.hash, std::string(backEndName(GetParam())) + "_" + scene.name);
    }
}

INSTANTIATE_TEST_SUITE_P(PixelCentres, CentredParity,
                         ::testing::Values(BackEnd::Direct3D10, BackEnd::Direct3D9Centred),
                         [](const auto& info) { return std::string(backEndName(info.param)); });

} // namespace
} // namespace kesto::test
