// The factory's order and fallback, the lost-device loop, capture, the
// texture window and the display-mode choice, through the real back ends on
// the software device.

#include "app/renderer_factory.h"
#include "app/window.h"
#include "platform/compat/d3d9_objects.h"
#include "platform/render/dds.h"
#include "platform/render/direct3d8_renderer.h"
#include "platform/render/direct3d9_renderer.h"
#include "platform/render/direct3d9ex_renderer.h"
#include "platform/render/display_mode.h"
#include "platform/render/image.h"
#include "platform/render/temp_textures.h"
#include "platform/system_info.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/renderer_fixture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace kesto::test {
namespace {

using compat::Fault;

// Shared base for the tests that start a real back end on the software device. The helpers are
// static, as they work on the current renderer and on the host's global counters.
class BackEndTest : public RendererFixture {
protected:
    // Fills the 160 x 120 client area, in a view whose units are pixels.
    static void fill(std::uint32_t colour)
    {
        // The view is centred on 80, 60 and matches the client area, so one unit is one pixel. The
        // rectangle reaches 10 units past each edge, which leaves no border pixel uncovered.
        ContainerView view{160, 120, 80, 60, 0, -1};
        App::setCurrentView(view, 160, 120);
        fillRect({-10, 170, -10, 130}, colour);
    }

    // Nothing of either library is left alive or loaded.
    static void expectNothingLeft()
    {
        // Call this only after the renderer is released or has failed to start; a running back end
        // holds objects and keeps its library loaded.
        EXPECT_EQ(compat::liveDirect3D9Objects(), 0);
        EXPECT_FALSE(compat::isDirect3D9Loaded());
        EXPECT_EQ(compat::liveDirect3D8Objects(), 0);
        EXPECT_FALSE(compat::isDirect3D8Loaded());
    }
};

// Parameterised over the back ends the factory reaches.
class EachBackEndTest : public BackEndTest, public ::testing::WithParamInterface<BackEnd> {
protected:
    // The choice is made before the test body calls start(), since the factory decides when the
    // renderer is created.
    void SetUp() override { useBackEnd(GetParam()); }
};

std::string backEndParamName(const ::testing::TestParamInfo<BackEnd>& info)
{
    return backEndName(info.param);
}

TEST_F(BackEndTest, VistaStartsDirect3D9ExAndXpStartsPlain9)
{
    systemInformation().isVistaOrLater = true;
    ASSERT_TRUE(start());
    EXPECT_NE(dynamic_cast<Direct3D9ExRenderer*>(renderer()), nullptr);
    releaseRenderer();
    EXPECT_EQ(compat::liveDirect3D9Objects(), 0);
    EXPECT_FALSE(compat::isDirect3D9Loaded());

    // The window from start() is still there, so the second renderer is created on its handle
    // without starting again.
    systemInformation().isVistaOrLater = false;
    ASSERT_TRUE(createRenderer(mainWindow()->hwnd));
    EXPECT_EQ(dynamic_cast<Direct3D9ExRenderer*>(renderer()), nullptr);
    EXPECT_NE(dynamic_cast<Direct3D9Renderer*>(renderer()), nullptr);
}

TEST_F(BackEndTest, ReleasingTheRendererGivesBackThePictureDrawnLastThatNothingElseHolds)
{
    ASSERT_TRUE(start());
    SpriteDrawData data;
    data.image = imageFromDds(solidDxt1(0xF800));
    ASSERT_NE(data.image, nullptr);
    // Makes sure a device texture exists; without one the count of 0 at the end would prove
    // nothing.
    ASSERT_NE(data.image->textureHandle(), 0u);
    data.sourceRect = {0, 7, 0, 7};
    drawSpriteData(data);
    // The test gives up its own hold on the picture. Whatever the drawing code still keeps has to
    // be given up by releaseRenderer, or the count below stays above 0.
    data.image.reset();
    releaseRenderer();
    EXPECT_EQ(compat::liveDirect3D9Objects(), 0) << "the picture's texture went with the device";
}

// One start-up step that can be made to fail, with the name that goes into the test's name.
struct HalfwayFault {
    const char* name;
    Fault fault;
};

class FallbackTest : public BackEndTest, public ::testing::WithParamInterface<HalfwayFault> {};

TEST_P(FallbackTest, AFailedBackEndIsDestroyedCompletelyAndTheNextIsTried)
{
    systemInformation().isVistaOrLater = true;
    // The fault strikes once, so it hits the first back end tried, 9Ex, and is used up when plain
    // 9 reaches the same step.
    compat::failNext(GetParam().fault, 1);
    ASSERT_TRUE(start());
    EXPECT_EQ(dynamic_cast<Direct3D9ExRenderer*>(renderer()), nullptr) << "9Ex failed, plain 9 runs";
    EXPECT_NE(dynamic_cast<Direct3D9Renderer*>(renderer()), nullptr);
    releaseRenderer();
    expectNothingLeft();
}

TEST_P(FallbackTest, WhenEveryBackEndFailsNothingIsLeft)
{
    systemInformation().isVistaOrLater = true;
    // With −1 the fault does not wear off, so each back end the factory tries meets it in turn.
    compat::failNext(GetParam().fault, -1);
    EXPECT_FALSE(start());
    EXPECT_EQ(renderer(), nullptr);
    expectNothingLeft();
}

// Textures and vertex buffers come from a device, so those two faults leave one already created
// that has to be taken down again.
INSTANTIATE_TEST_SUITE_P(Steps, FallbackTest,
                         ::testing::Values(HalfwayFault{"Device", Fault::CreateDevice},
                                           HalfwayFault{"AdapterIdentifier", Fault::GetAdapterIdentifier},
                                           HalfwayFault{"Texture", Fault::CreateTexture},
                                           HalfwayFault{"VertexBuffer", Fault::CreateVertexBuffer}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackEndTest, WithOnlyTheDirect3D8LibraryTheFactoryFallsThroughTo8)
{
    useBackEnd(BackEnd::Direct3D8);
    ASSERT_TRUE(start());
    EXPECT_NE(dynamic_cast<Direct3D8Renderer*>(renderer()), nullptr);
    // Direct3D 9 was tried first and could not be used; a failed attempt must not keep its library
    // loaded.
    EXPECT_FALSE(compat::isDirect3D9Loaded());
    EXPECT_TRUE(compat::isDirect3D8Loaded());
    releaseRenderer();
    expectNothingLeft();
}

// The last back end failing at any step leaves nothing behind, and the
// factory reports that no renderer started.
TEST_F(BackEndTest, AFailedDirect3D8StartIsDestroyedCompletely)
{
    useBackEnd(BackEnd::Direct3D8);
    // A successful start first, because it makes the window whose handle the attempts below need.
    ASSERT_TRUE(start());
    const Fault faults[] = {Fault::LoadDirect3D8,        Fault::Direct3DCreate8, Fault::CreateDevice,
                            Fault::GetAdapterIdentifier, Fault::CreateTexture,   Fault::CreateVertexBuffer};
    for (Fault fault : faults) {
        // The first round releases the renderer that started; in later rounds the failed attempt
        // has left none, so this also runs with no renderer.
        releaseRenderer();
        compat::failNext(fault, 1);
        EXPECT_FALSE(createRenderer(mainWindow()->hwnd)) << static_cast<int>(fault);
        EXPECT_EQ(renderer(), nullptr);
        expectNothingLeft();
    }
}

TEST_F(BackEndTest, OnlyThePlainLibraryFallsBackFromThe9ExEntryPoint)
{
    systemInformation().isVistaOrLater = true;
    // The system claims to be Vista or later while the library lacks the 9Ex entry point, so the
    // version alone must not decide.
    compat::options().direct3d9Ex = false;
    ASSERT_TRUE(start());
    EXPECT_EQ(dynamic_cast<Direct3D9ExRenderer*>(renderer()), nullptr);
}

class LostDeviceTest : public EachBackEndTest {};

TEST_P(LostDeviceTest, ALostDeviceIsResetOnTheNextFrameAndManagedTexturesSurvive)
{
    ASSERT_TRUE(start());
    // The factory falls back quietly, so without this check the test could pass on a back end
    // other than the one it names.
    ASSERT_TRUE(isBackEnd(GetParam()));
    std::vector<std::uint32_t> green(4 * 4, 0xFF00FF00u);
    TextureHandle texture = renderer()->createTextureFromPixels(green.data(), 4, 4);
    ASSERT_NE(texture, 0u);
    // One complete frame is shown before the loss, so the device is known to work.
    fill(0xFF000000);
    present();

    compat::failNext(Fault::PresentDeviceLost);
    fill(0xFF0000FF);
    // The present fails here, and nothing is reported until the next beginFrame, which finds the
    // device lost and resets it.
    renderer()->endFrame();
    ASSERT_TRUE(renderer()->beginFrame()) << "the failed present is followed by a reset at once";
    // Counted after the failed present, so the difference of one below belongs to the new frame
    // alone.
    int framesBefore = compat::presentedFrames();

    // A reset loses the device's states; every frame sets its view again.
    fill(0xFF000000);
    SpriteDrawData data;
    data.sourceRect = {0, 3, 0, 3};
    data.x = 80;
    data.y = 60;
    data.upY = -10;
    renderer()->setBlendMode(3);
    renderer()->setTextureMode(1);
    // The handle made before the loss is bound again without creating the texture anew, which is
    // the point of the test.
    renderer()->bindTexture(texture);
    renderer()->setTextureWindow(0, 0, 1, 1);
    renderSpriteQuad(data, 0xFFFFFFFF);
    const compat::Frame& frame = present();
    EXPECT_EQ(compat::presentedFrames(), framesBefore + 1);
    EXPECT_EQ(frame.at(80, 60), 0xFF00FF00u) << "the texture made before the loss still draws";
    renderer()->releaseTexture(texture);
}

// A plain device refuses the reset while DEFAULT-pool resources live, so
// this also shows that the rebuild releases them first.
TEST_P(LostDeviceTest, AFailedResetSkipsFramesUntilItSucceeds)
{
    ASSERT_TRUE(start());
    compat::failNext(Fault::PresentDeviceLost);
    // Two failures are queued, so the first two beginFrame calls return false and the third resets
    // the device. A false answer means that the frame is to be skipped, not that the renderer is
    // finished.
    compat::failNext(Fault::Reset, 2);
    renderer()->endFrame();
    EXPECT_FALSE(renderer()->beginFrame());
    EXPECT_FALSE(renderer()->beginFrame());
    EXPECT_TRUE(renderer()->beginFrame());
}

INSTANTIATE_TEST_SUITE_P(Devices, LostDeviceTest, ::testing::ValuesIn(kBackEnds), backEndParamName);

// The parameter is the Vista flag: true runs the test on 9Ex, false on plain 9.
class HugeEmptyPictureTest : public BackEndTest, public ::testing::WithParamInterface<bool> {
protected:
    // The process's resident memory.
    static std::size_t residentBytes()
    {
        // The first two numbers in statm are the total and the resident size, both in pages, hence
        // the multiplication by the page size.
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        std::size_t resident = 0;
        statm >> pages >> resident;
        return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    }
};

// Files of 128 bytes, a header claiming 8192 x 8192 pixels and no data, make
// empty textures of that size. Drawn at their size in a small window, each
// decodes what the window shows, not a copy of 256 MiB.
TEST_P(HugeEmptyPictureTest, DrawingDecodesOnlyWhatIsShown)
{
    systemInformation().isVistaOrLater = GetParam();
    ASSERT_TRUE(start());
    std::string file = makeDdsFile(8192, 8192, kDdsDxt5, "");
    // 128 bytes are the four-byte magic and the 124-byte header, so the file holds no pixel data
    // at all.
    ASSERT_EQ(file.size(), 128u);
    std::vector<TextureHandle> textures;
    // Decoded in full, each texture would take 8192 × 8192 × 4 bytes, or 256 MiB, and the four
    // together 1 GiB.
    for (int i = 0; i < 4; ++i) {
        unsigned width = 0;
        unsigned height = 0;
        textures.push_back(renderer()->createTextureFromDds(reinterpret_cast<const std::uint8_t*>(file.data()),
                                                            static_cast<std::uint32_t>(file.size()), width, height));
        ASSERT_NE(textures.back(), 0u);
        EXPECT_EQ(width, 8192u);
    }
    fill(0xFF000000);
    renderer()->setBlendMode(1);
    renderer()->setTextureMode(1);
    renderer()->setTextureWindow(0, 0, 1, 1);
    SpriteDrawData data;
    // Source rectangles include their last texel, so 0 to 8191 is the full size. Centred on 80,
    // 60, the window shows texels from about 4016 to 4176 across and 4036 to 4156 down.
    data.sourceRect = {0, 8191, 0, 8191};
    data.x = 80;
    data.y = 60;
    // Measured after the textures are made, so the difference covers the drawing and not the
    // creation.
    std::size_t residentBefore = residentBytes();
    for (TextureHandle texture : textures) {
        renderer()->bindTexture(texture);
        renderSpriteQuad(data, 0xFFFFFFFF);
    }
    present();
    EXPECT_LT(residentBytes() - residentBefore, std::size_t{64} << 20);
    std::size_t decoded = 0;
    for (TextureHandle texture : textures) {
        // On this host the texture handle is the Direct3D 9 object's pointer, so it can be cast
        // back to read the decoder's own count.
        const auto* object = static_cast<const compat::d3d9::Texture*>(reinterpret_cast<IDirect3DTexture9*>(texture));
        // A count above 0 shows that the picture was really drawn; otherwise the upper limits
        // would pass for textures nobody read.
        EXPECT_GT(object->level()->decodedBytes(), 0u);
        // Read before the release below, after which the object must not be touched. The shown
        // part crosses texel 4096, so it needs two tiles across and about 30 down; at 16 KiB a
        // tile that is 960 KiB a texture and about 4 MiB for all four.
        decoded += object->level()->decodedBytes();
        renderer()->releaseTexture(texture);
    }
    // Tiles of 1024 x 4 pixels over the 160 x 120 shown: about 1 MiB each.
    EXPECT_LT(decoded, std::size_t{8} << 20);
}

INSTANTIATE_TEST_SUITE_P(Devices, HugeEmptyPictureTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Direct3D9Ex" : "Direct3D9"); });

class CaptureTest : public EachBackEndTest {};

TEST_P(CaptureTest, CaptureGivesTheTopLeftOfTheBackBufferInTheMiddleOfAFrame)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(isBackEnd(GetParam()));
    fill(0xFF000000);
    // These bounds leave out the right and bottom ends: x 0 to 4 and y 0 to 2 turn white, unlike
    // the inclusive source rectangles of sprites.
    fillRect({0, 5, 0, 3}, 0xFFFFFFFF);
    // Width and height differ, as do the white block's sides, so swapped axes, a wrong row length
    // or a picture upside down would show.
    std::vector<std::uint32_t> pixels(8 * 6, 0);
    ASSERT_TRUE(renderer()->captureDisplay(pixels.data(), 8, 6));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = x < 5 && y < 3;
            // Only the colour bits are compared; the alpha a capture returns is left open.
            EXPECT_EQ(pixels[static_cast<std::size_t>(y) * 8 + x] & 0xFFFFFFu, inside ? 0xFFFFFFu : 0u)
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, CaptureTest, ::testing::ValuesIn(kBackEnds), backEndParamName);

// Direct3D 8 captures through two copies, from the back buffer into the
// render target and from there into system memory; either failing fails the
// capture and leaves no surface held.
TEST_F(BackEndTest, Direct3D8CapturesThroughTwoCopies)
{
    useBackEnd(BackEnd::Direct3D8);
    ASSERT_TRUE(start());
    fill(0xFF000000);
    fillRect({0, 3, 0, 2}, 0xFFFFFFFF);
    std::vector<std::uint32_t> pixels(4 * 4, 0);
    // Surfaces that live as long as the renderer are part of this count, so a failed capture has
    // to return to it, not to 0.
    int liveBefore = compat::liveDirect3D8Objects();
    for (int passed : {0, 1}) {
        // The last argument is how many copies succeed before the fault strikes: with 0 the first
        // one fails, with 1 the second.
        compat::failNext(Fault::CopyRects, 1, passed);
        EXPECT_FALSE(renderer()->captureDisplay(pixels.data(), 4, 4)) << "copy " << passed + 1 << " failed";
        EXPECT_EQ(compat::liveDirect3D8Objects(), liveBefore);
    }
    // The same capture works once the faults are used up, so a failure does not spoil later ones.
    ASSERT_TRUE(renderer()->captureDisplay(pixels.data(), 4, 4));
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(pixels[3 * 4 + 3] & 0xFFFFFFu, 0u);
}

// Direct3D 8's adapter lists 16-bit modes beside the 32-bit ones (a larger
// and a faster one among them): only the 32-bit ones take part, so both
// back ends choose alike.
TEST_F(BackEndTest, OnlyThe32BitModesAreScored)
{
    // A width of 0 stands for no mode chosen.
    struct Case {
        std::vector<compat::DisplayMode> modes;
        int width;
        unsigned refresh;
    };
    // The first list lacks the desktop's 1024 x 768, so the largest mode near 60 Hz wins, 1280 x
    // 1024. In the second the only mode is too small.
    const Case cases[] = {
        {{{800, 600, 75}, {1280, 1024, 60}}, 1280, 60},
        {{{640, 480, 60}}, 0, 0},
    };
    // With no 16-bit modes listed, the comparison would say nothing about leaving them out.
    ASSERT_FALSE(compat::options().displayModes16.empty());
    ASSERT_TRUE(start());
    for (const Case& c : cases) {
        // The mode is chosen while the renderer is created, so the list has to be in place before
        // that.
        compat::options().displayModes = c.modes;
        for (BackEnd backEnd : {BackEnd::Direct3D9, BackEnd::Direct3D8}) {
            releaseRenderer();
            useBackEnd(backEnd);
            // When nothing qualifies the previous choice is kept, so without clearing, the second
            // case would still show the first case's mode.
            windowSettings().fullScreenModeWidth = 0;
            windowSettings().fullScreenModeRefresh = 0;
            ASSERT_TRUE(createRenderer(mainWindow()->hwnd));
            ASSERT_TRUE(isBackEnd(backEnd));
            EXPECT_EQ(windowSettings().fullScreenModeWidth, c.width) << backEndName(backEnd);
            EXPECT_EQ(windowSettings().fullScreenModeRefresh, c.refresh) << backEndName(backEnd);
        }
    }
}

// A reset empties the temporary texture pages, so a handle into them shows
// whether the device was reset.
TEST_F(BackEndTest, MinimisingDoesNotResetTheDeviceAndRestoringResetsItOnce)
{
    ASSERT_TRUE(start());
    std::uint32_t pixel = 0xFFFFFFFF;
    SpriteDrawData data;
    // One pixel is enough, as the test needs only a handle whose lookup succeeds until the pages
    // are emptied.
    int handle = uploadPixelsToTempTexture(data, 0, &pixel, 1, 1);
    ASSERT_NE(handle, 0);
    Window::onSized(mainWindow(), SIZE_MINIMIZED, 0);
    EXPECT_TRUE(lookupTempTexture(handle, data)) << "no reset on minimise";
    // The size arrives packed as in WM_SIZE, with the width in the low 16 bits and the height in
    // the high 16.
    Window::onSized(mainWindow(), SIZE_RESTORED, 160 | (120 << 16));
    EXPECT_FALSE(lookupTempTexture(handle, data)) << "restoring resets the device";
}

TEST_F(BackEndTest, CaptureTexturesCoverTheBackBufferInPowersOfTwo)
{
    // The monitor and its work area are enlarged first, so that a client area of 1000 x 700 fits.
    compat::options().monitors = {{0, 0, 1920, 1200}};
    compat::options().workArea = {0, 0, 1920, 1160};
    ASSERT_TRUE(start(1000, 700));
    std::vector<std::uint32_t> pixels(1000 * 700, 0);
    EXPECT_TRUE(renderer()->captureDisplay(pixels.data(), 1000, 700)) << "1024 x 1024 textures hold 1000 x 700";
    // 1025 exceeds the 1000-pixel back buffer and the 1024-pixel texture alike, so the request
    // must be refused.
    std::vector<std::uint32_t> larger(1025 * 2, 0);
    EXPECT_FALSE(renderer()->captureDisplay(larger.data(), 1025, 2)) << "wider than the back buffer";
}

// The one adapter and the one maker whose capture is known to be broken get
// none; the adapter is found anywhere in its description, the maker only at
// the start of its name.
TEST_F(BackEndTest, NoCaptureOnTheKnownBrokenAdapterOrMaker)
{
    struct Case {
        const char* adapter;
        const char* manufacturer;
        bool captures;
    };
    // The cases come as near misses: a neighbouring chipset that differs in one digit still
    // captures, and so does a maker whose name has the known one's letters further in.
    const Case cases[] = {
        {"Intel(R) G31 Express Chipset Family", "Kesto Machines", false},
        {"Kesto Software Adapter", "Kesto Machines", true},
        {"Intel(R) G33 Express Chipset Family", "Kesto Machines", true},
        {"Kesto Software Adapter", "Apple Inc.", false},
        {"Kesto Software Adapter", "Pineapple Computers", true},
    };
    ASSERT_TRUE(start());
    for (BackEnd backEnd : kBackEnds) {
        useBackEnd(backEnd);
        for (const Case& c : cases) {
            releaseRenderer();
            // Both names are set between the release and the creation, so the new renderer has
            // them from its start.
            compat::options().adapterDescription = c.adapter;
            // snprintf cuts a name too long for the fixed array and still ends it with a zero.
            std::snprintf(systemInformation().manufacturer, sizeof systemInformation().manufacturer, "%s",
                          c.manufacturer);
            ASSERT_TRUE(createRenderer(mainWindow()->hwnd));
            ASSERT_TRUE(isBackEnd(backEnd));
            std::vector<std::uint32_t> pixels(4, 0);
            EXPECT_EQ(renderer()->captureDisplay(pixels.data(), 2, 2), c.captures)
                << backEndName(backEnd) << ": " << c.adapter << ", " << c.manufacturer;
        }
    }
}

// The back end remembers the blend and colour states it set: a call that
// asks for what the device already holds sends nothing.
TEST_F(BackEndTest, BlendAndColourStatesReachTheDeviceOnlyWhenTheyChange)
{
    ASSERT_TRUE(start());
    SpriteDrawData data;
    data.sourceRect = {0, 3, 0, 3};
    // Both helpers return a call to be made later, so the loop below can read the counter just
    // before each one.
    auto blend = [](int mode) { return [mode] { renderer()->setBlendMode(mode); }; };
    auto colour = [&data](std::uint32_t value) { return [&data, value] { renderSpriteQuad(data, value); }; };
    struct Step {
        const char* name;
        std::function<void()> call;
        int sent;
    };
    // The order matters, as each step starts from the state the one before left. Additive costs
    // one call and off another; going back to alpha then has both to undo and costs two. Asking
    // for the current state costs none.
    const Step steps[] = {
        {"alpha, as the device starts", blend(1), 0},
        {"additive", blend(2), 1},
        {"additive again", blend(2), 0},
        {"off", blend(3), 1},
        {"off again", blend(3), 0},
        {"alpha after additive and off", blend(1), 2},
        {"alpha again", blend(1), 0},
        {"a colour", colour(0x80FF0000), 1},
        {"the same colour", colour(0x80FF0000), 0},
        {"another colour", colour(0xFF00FF00), 1},
    };
    for (const Step& step : steps) {
        // The counter runs on through the whole test, so each step is judged by the difference.
        int before = compat::direct3D9RenderStateCalls();
        step.call();
        EXPECT_EQ(compat::direct3D9RenderStateCalls() - before, step.sent) << step.name;
    }
}

TEST_F(BackEndTest, ATextureWindowOfTheRightHalfShowsTheRightHalf)
{
    ASSERT_TRUE(start());
    // The left four columns are red and the right four green, in 8 rows.
    std::vector<std::uint32_t> halves;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            halves.push_back(x < 4 ? 0xFFFF0000u : 0xFF00FF00u);
    TextureHandle texture = renderer()->createTextureFromPixels(halves.data(), 8, 8);
    fill(0xFF000000);
    renderer()->setBlendMode(3);
    renderer()->setTextureMode(1);
    renderer()->bindTexture(texture);
    // The window starts at half the width and is half as wide, so only the green columns are
    // mapped onto the sprite.
    renderer()->setTextureWindow(0.5f, 0, 0.5f, 1);
    SpriteDrawData data;
    // 40 pixels wide and centred on 80, the sprite covers about x 60 to 99. With the window
    // ignored its left half would be red, and the loop from 66 would meet it.
    data.sourceRect = {0, 39, 0, 39};
    data.x = 80;
    data.y = 60;
    renderSpriteQuad(data, 0xFFFFFFFF);
    const compat::Frame& frame = present();
    for (int x = 66; x < 99; ++x)
        EXPECT_EQ(frame.at(x, 60), 0xFF00FF00u) << x;
    renderer()->releaseTexture(texture);
}

// Scoring works one mode at a time and gathers the result in the choice; nothing is written to the
// window settings until chooseDisplayMode is given it.
DisplayModeChoice scored(std::initializer_list<DisplayModeCandidate> modes)
{
    DisplayModeChoice choice;
    for (const DisplayModeCandidate& m : modes)
        scoreDisplayMode(m.height, choice, m.refresh, m.width, m.refresh, 1);
    return choice;
}

TEST(DisplayModeChoice, RulesApplyInOrder)
{
    struct Case {
        const char* name;
        std::vector<DisplayModeCandidate> modes;
        unsigned width;
        unsigned height;
        unsigned refresh;
    };
    // The headless desktop is 1024 x 768 at 60 Hz.
    const Case cases[] = {
        {"desktop size", {{1280, 1024, 60, 1, 60}, {1024, 768, 60, 1, 60}, {800, 600, 75, 1, 75}}, 1024, 768, 60},
        {"largest at 57 to 63", {{1280, 1024, 60, 1, 60}, {1600, 1200, 59, 1, 59}, {1920, 1080, 75, 1, 75}},
         1600, 1200, 59},
        {"800 x 600 only at 75 Hz", {{800, 600, 75, 1, 75}, {640, 480, 60, 1, 60}}, 800, 600, 75},
        {"fastest when the largest is slow", {{1280, 1024, 40, 1, 40}, {800, 600, 85, 1, 85}}, 800, 600, 85},
        {"nothing below 800 x 600", {{640, 480, 60, 1, 60}, {720, 400, 70, 1, 70}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The settings are cleared for each case, because a choice without a qualifying mode
        // leaves them alone and the last case would otherwise show 800.
        windowSettings() = WindowSettings{};
        DisplayModeChoice choice;
        for (const DisplayModeCandidate& m : c.modes)
            scoreDisplayMode(m.height, choice, m.refresh, m.width, m.refresh, 1);
        chooseDisplayMode(choice);
        EXPECT_EQ(static_cast<unsigned>(windowSettings().fullScreenModeWidth), c.width) << c.name;
        EXPECT_EQ(static_cast<unsigned>(windowSettings().fullScreenModeHeight), c.height) << c.name;
        EXPECT_EQ(windowSettings().fullScreenModeRefresh, c.refresh) << c.name;
    }
}

TEST(DisplayModeChoice, NoQualifyingModeKeepsThePreviousChoice)
{
    windowSettings().fullScreenModeWidth = 1024;
    windowSettings().fullScreenModeRefresh = 60;
    // 640 x 480 is too small to qualify, so the 1024 set above has to survive.
    chooseDisplayMode(scored({{640, 480, 60, 1, 60}}));
    EXPECT_EQ(windowSettings().fullScreenModeWidth, 1024);
    chooseDisplayMode(scored({{800, 600, 75, 1, 75}}));
    EXPECT_EQ(windowSettings().fullScreenModeFramePeriod, 13u) << "1000 / 75, truncated";
}

} // namespace
} // namespace kesto::test
