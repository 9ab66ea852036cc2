// The Direct3D 10 back end: its place in the factory, a failed start, the
// effect's techniques, the DXGI modes, the window's sizes and full screen,
// and the video memory; and the compat layer's effect description.

#include "app/renderer_factory.h"
#include "app/window.h"
#include "platform/compat/d3d10_objects.h"
#include "platform/compat/host_events.h"
#include "platform/render/direct3d10_effect.h"
#include "platform/render/temp_textures.h"
#include "platform/render/window_settings.h"
#include "platform/system_info.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/renderer_fixture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

using compat::Fault;

class Direct3D10Test : public RendererFixture {
protected:
    void SetUp() override
    {
        useBackEnd(BackEnd::Direct3D10);
        WindowSettings& settings = windowSettings();
        // Cleared before the start, so a refresh of 0 afterwards proves that no mode was scored; a
        // value left from before would hide that.
        settings.fullScreenModeWidth = settings.fullScreenModeHeight = 0;
        settings.fullScreenModeNumerator = settings.fullScreenModeDenominator = 0;
        settings.fullScreenModeRefresh = settings.fullScreenModeFramePeriod = 0;
    }

    // Call it once the Direct3D 10 renderer has gone or failed: it checks that the objects were
    // released and that the library was unloaded too.
    static void expectNothingOf10Left()
    {
        EXPECT_EQ(compat::liveDirect3D10Objects(), 0);
        EXPECT_FALSE(compat::isDirect3D10Loaded());
    }

    // A view whose units are the 160 x 120 client area's pixels.
    static void pixelView()
    {
        App::setCurrentView(ContainerView{160, 120, 80, 60, 0, -1}, 160, 120);
    }

    // The bound texture's whole window drawn opaque as a 16 x 16 square
    // centred at (x, y).
    static void drawSquare(float x, float y, std::uint32_t colour)
    {
        renderer()->setTextureWindow(0, 0, 1, 1);
        SpriteDrawData data;
        // The bounds are inclusive: 0 to 15 is 16 pixels each way.
        data.sourceRect = {0, 15, 0, 15};
        data.x = x;
        data.y = y;
        renderSpriteQuad(data, colour);
    }
};

TEST_F(Direct3D10Test, WithEveryLibraryVistaStarts10AndXpNeverTriesIt)
{
    compat::selectDirect3DLibraries("10,9ex,9,8");
    ASSERT_TRUE(start());
    EXPECT_TRUE(isBackEnd(BackEnd::Direct3D10));
    EXPECT_EQ(compat::dxgiWindowAssociation(), DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
    releaseRenderer();
    expectNothingOf10Left();

    systemInformation().isVistaOrLater = false;
    // The armed fault serves as a probe. An attempt to load Direct3D 10 would use it up, so
    // finding it still armed at the end shows that none was made.
    compat::failNext(Fault::LoadDirect3D10, 1);
    ASSERT_TRUE(createRenderer(mainWindow()->hwnd));
    EXPECT_TRUE(isBackEnd(BackEnd::Direct3D9));
    EXPECT_TRUE(compat::shouldFail(Fault::LoadDirect3D10)) << "Direct3D 10 was never loaded";
}

struct StartFault {
    const char* name;
    Fault fault;
};

class Direct3D10FallbackTest : public Direct3D10Test, public ::testing::WithParamInterface<StartFault> {};

TEST_P(Direct3D10FallbackTest, AFailedStartLeavesNothingAnd9ExRuns)
{
    compat::selectDirect3DLibraries("10,9ex");
    // One failure is armed, and 9Ex is the sole other library on offer, so the factory must drop
    // the half-started back end and go on to it.
    compat::failNext(GetParam().fault, 1);
    ASSERT_TRUE(start());
    EXPECT_TRUE(isBackEnd(BackEnd::Direct3D9Ex));
    expectNothingOf10Left();
}

// The library comes before the device, and the device before the effect and the texture, so the
// later faults leave more to release. The name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Steps, Direct3D10FallbackTest,
                         ::testing::Values(StartFault{"Library", Fault::LoadDirect3D10},
                                           StartFault{"DeviceAndSwapChain", Fault::CreateDeviceAndSwapChain},
                                           StartFault{"Effect", Fault::CreateEffect},
                                           StartFault{"Texture", Fault::CreateTexture2D}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Direct3D10Test, SixtyHertzModesScoreAsSixtyWithTheirRationalKept)
{
    ASSERT_TRUE(start());
    const WindowSettings& settings = windowSettings();
    EXPECT_EQ(settings.fullScreenModeWidth, 1024) << "the desktop's size at the desktop's 60 Hz";
    EXPECT_EQ(settings.fullScreenModeHeight, 768);
    EXPECT_EQ(settings.fullScreenModeRefresh, 60u);
    // 59940 / 1000 is 59.94 Hz, which is scored as 60, while the exact fraction is kept. The frame
    // period is in whole milliseconds: 1000 / 60 = 16.67 becomes 16.
    EXPECT_EQ(settings.fullScreenModeNumerator, 59940u);
    EXPECT_EQ(settings.fullScreenModeDenominator, 1000u);
    EXPECT_EQ(settings.fullScreenModeFramePeriod, 16u);
}

TEST_F(Direct3D10Test, AModeListThatChangesBetweenItsTwoCallsIsNotScored)
{
    // DXGI is asked first for the number of modes and then for the list. If the list changes in
    // between, the start still succeeds and the refresh stays at the 0 from SetUp.
    compat::failNext(Fault::DisplayModeListChanged, 1);
    ASSERT_TRUE(start());
    EXPECT_EQ(windowSettings().fullScreenModeRefresh, 0u);
}

// Pixel textures show their true colours, texture mode 3 draws the colour
// whatever texture is bound, and a temporary page drawn after a DDS texture
// shows its true colours too.
TEST_F(Direct3D10Test, EachTechniqueShowsTrueColours)
{
    ASSERT_TRUE(start());
    pixelView();
    fillRect({-10, 170, -10, 130}, 0xFF000000);
    std::vector<std::uint32_t> red(16 * 16, 0xFFFF0000u);
    TextureHandle pixels = renderer()->createTextureFromPixels(red.data(), 16, 16);
    SharedPtr<Image> blue = imageFromDds(solidDxt1(0x001F));
    ASSERT_NE(pixels, 0u);
    ASSERT_NE(blue, nullptr);
    renderer()->setBlendMode(3);
    renderer()->setTextureMode(1);
    renderer()->bindTexture(pixels);
    drawSquare(20, 20, 0xFFFFFFFF);
    // The red texture is still bound, so a green square shows that this mode ignores it.
    renderer()->setTextureMode(3);
    drawSquare(60, 20, 0xFF00FF00);
    renderer()->setTextureMode(1);
    renderer()->bindTexture(blue->textureHandle());
    drawSquare(100, 20, 0xFFFFFFFF);
    resetRenderStateCache();
    SpriteDrawData page;
    std::vector<std::uint32_t> yellow(8 * 8, 0xFFFFFF00u);
    ASSERT_NE(uploadPixelsToTempTexture(page, 0, yellow.data(), 8, 8), 0);
    page.x = 140;
    page.y = 20;
    drawSpriteData(page);
    // The texture goes before the frame is presented; the square already drawn with it must still
    // come out red.
    renderer()->releaseTexture(pixels);
    const compat::Frame& frame = present();
    EXPECT_EQ(frame.at(20, 20), 0xFFFF0000u) << "pixels";
    EXPECT_EQ(frame.at(60, 20), 0xFF00FF00u) << "colour alone";
    EXPECT_EQ(frame.at(100, 20), 0xFF0000FFu) << "DDS";
    EXPECT_EQ(frame.at(140, 20), 0xFFFFFF00u) << "temporary page after DDS";
}

TEST_F(Direct3D10Test, AFailedMapLeavesTheTemporaryPageLocked)
{
    ASSERT_TRUE(start());
    compat::failNext(Fault::Map, 1);
    int pitch = 0;
    EXPECT_EQ(renderer()->lockTempTexture(pitch), nullptr);
    // The fault is spent, so the second lock succeeds with no unlock in between. The pitch is in
    // bytes, 4 for each pixel of the page's width.
    ASSERT_NE(renderer()->lockTempTexture(pitch), nullptr);
    EXPECT_EQ(pitch, textureSettings().tempPageWidth * 4);
    renderer()->unlockTempTexture();
}

TEST_F(Direct3D10Test, AWindowedResizeRebuildsTheBackBuffer)
{
    ASSERT_TRUE(start());
    // ResizeBuffers fails while a view or other reference to the old back buffer is alive, so a
    // missed release would leave the frame at its old size.
    compat::hostResized(200, 150);
    EXPECT_EQ(mainWindow()->restoredWidth, 200);
    const compat::Frame& frame = present();
    EXPECT_EQ(frame.width, 200) << "ResizeBuffers found no reference to the old buffer";
    EXPECT_EQ(frame.height, 150);
}

TEST_F(Direct3D10Test, LosingTheFocusSuspendsFullScreenAndRegainingItResumes)
{
    ASSERT_TRUE(start());
    Window* window = mainWindow();
    Window::setFullScreen(true, window);
    EXPECT_FALSE(window->fullScreenSuspended) << "the switch's own sizes do not suspend it";
    EXPECT_EQ(present().width, 1024);

    // fullScreenSuspended remembers that full screen is to come back. Losing the focus sets it and
    // clears fullScreen, and regaining the focus swaps them again.
    compat::hostFocus(false);
    EXPECT_TRUE(window->fullScreenSuspended);
    EXPECT_FALSE(window->fullScreen);
    EXPECT_EQ(present().width, 160) << "the window's framed size again";

    compat::hostFocus(true);
    EXPECT_FALSE(window->fullScreenSuspended);
    EXPECT_TRUE(window->fullScreen);
    const compat::Frame& frame = present();
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
}

TEST_F(Direct3D10Test, VideoMemoryAddsTheAdaptersThreeMemories)
{
    // 1536 << 20 is 1536 MiB, and the renderer answers in MiB: half of it is 768.
    compat::options().totalMemoryBytes = 1536ull << 20;
    ASSERT_TRUE(start());
    EXPECT_EQ(renderer()->videoMemory(), 768u) << "a software adapter shares half the main memory";
}

// The compat layer makes effects from its own description alone.
TEST(Direct3D10EffectTest, OnlyAWholeEffectDescriptionMakesAnEffect)
{
    std::string whole = kDirect3D10Effect;
    // Replaces the first match of part; an empty by removes it. The part must occur in the effect,
    // since a failed find gives npos and replace then throws, so a stale row cannot pass
    // unnoticed.
    auto without = [&whole](const std::string& part, const std::string& by) {
        std::string text = whole;
        text.replace(text.find(part), part.size(), by);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        bool made;
    };
    // The first row is the control: it must succeed, so that a refusal further down is owed to
    // that row's one change.
    const Case cases[] = {
        {"the renderer's", whole, true},
        {"another version", without("kesto-effect 1", "kesto-effect 2"), false},
        {"no colour", without(" SpriteColor:float4", ""), false},
        {"a colour matrix", without("SpriteColor:float4", "SpriteColor:float4x4"), false},
        {"an unknown program", without("sampled-exchanged", "sampled-twice"), false},
        {"inputs reordered", without("POSITION:float3 TEXCOORD:float2", "TEXCOORD:float2 POSITION:float3"), false},
        {"a name twice", whole + "texture View\n", false},
        {"an unknown word", whole + "shader main\n", false},
        {"bytecode", std::string("DXBC\0\1\2", 7), false},
        {"nothing", "", false},
    };
    ID3D10Device* device = compat::d3d10::createDevice();
    for (const Case& c : cases) {
        HRESULT result = S_OK;
        // The size goes with the text because the bytecode row holds a zero byte; its 7 bytes
        // would end at 4 as a C string.
        ID3D10Effect* effect = compat::d3d10::createEffect(c.text.data(), c.text.size(), device, result);
        EXPECT_EQ(effect != nullptr, c.made) << c.what;
        EXPECT_EQ(result, c.made ? S_OK : E_FAIL) << c.what;
        if (effect)
            effect->Release();
    }
    device->Release();
    EXPECT_EQ(compat::liveDirect3D10Objects(), 0);
}

TEST(Direct3D10EffectTest, UnknownNamesAndMismatchedInputsAreRefused)
{
    ID3D10Device* device = compat::d3d10::createDevice();
    HRESULT result = S_OK;
    ID3D10Effect* effect =
        compat::d3d10::createEffect(kDirect3D10Effect, std::strlen(kDirect3D10Effect), device, result);
    ASSERT_NE(effect, nullptr);
    // An unknown name gives an object that answers IsValid with false, not a null pointer, so the
    // calls can be chained.
    EXPECT_FALSE(effect->GetTechniqueByName("RenderSomething")->IsValid());
    EXPECT_FALSE(effect->GetVariableByName("SpriteColor")->AsMatrix()->IsValid());
    D3D10_PASS_DESC pass{};
    ASSERT_EQ(effect->GetTechniqueByName("RenderDDS")->GetPassByIndex(0)->GetDesc(&pass), S_OK);
    // The position's three floats fill 12 bytes, so the texture coordinate starts at 12.
    D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    ID3D10InputLayout* layout = nullptr;
    EXPECT_EQ(device->CreateInputLayout(elements, 2, pass.pIAInputSignature, pass.IAInputSignatureSize, &layout), S_OK);
    if (layout)
        layout->Release();
    // An offset of 16 leaves a gap of 4 bytes after the position, which the compat layer refuses.
    elements[1].AlignedByteOffset = 16;
    EXPECT_EQ(device->CreateInputLayout(elements, 2, pass.pIAInputSignature, pass.IAInputSignatureSize, &layout),
              E_INVALIDARG);
    elements[1].AlignedByteOffset = D3D10_APPEND_ALIGNED_ELEMENT;
    // Two floats no longer match the float3 that the pass's signature asks for.
    elements[0].Format = DXGI_FORMAT_R32G32_FLOAT;
    EXPECT_EQ(device->CreateInputLayout(elements, 2, pass.pIAInputSignature, pass.IAInputSignatureSize, &layout),
              E_INVALIDARG);
    // The signature in pass belongs to the effect, which must therefore outlive the layout calls.
    effect->Release();
    device->Release();
}

} // namespace
} // namespace kesto::test
