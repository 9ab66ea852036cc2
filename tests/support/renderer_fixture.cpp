/*
 * Opens a window with a chosen Direct3D back end and compares finished frames by their hash.
 * useBackEnd() comes before start(), which creates the window and the renderer and leaves a frame
 * open. Drawing goes into that frame until present() ends it and opens the next one. The free
 * functions at the end build small DXT pictures and a bit mask byte by byte, so that a test knows
 * their contents exactly.
 */
#include "tests/support/renderer_fixture.h"

#include "app/app.h"
#include "app/program_resources.h"
#include "app/renderer_factory.h"
#include "app/window.h"
#include "core/array_allocation.h"
#include "platform/render/dds.h"
#include "platform/render/direct3d10_renderer.h"
#include "platform/render/direct3d8_renderer.h"
#include "platform/render/direct3d9ex_renderer.h"
#include "platform/render/temp_textures.h"
#include "scene/containers/container_view.h"
#include "platform/system_info.h"
#include "scene/containers/current_view.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kesto::test {

const char* backEndName(BackEnd backEnd)
{
    switch (backEnd) {
    case BackEnd::Direct3D9Ex:
        return "Direct3D9Ex";
    case BackEnd::Direct3D9:
        return "Direct3D9";
    case BackEnd::Direct3D8:
        return "Direct3D8";
    case BackEnd::Direct3D10:
        return "Direct3D10";
    case BackEnd::Direct3D9Centred:
        return "Direct3D9Centred";
    }
    return "";
}

void useBackEnd(BackEnd backEnd)
{
    systemInformation().isVistaOrLater = true;
    // Direct3D10 and Direct3D9Centred first come out as "8" here and are put right by the two
    // conditions below. Direct3D9Centred loads the same libraries as Direct3D9 and differs only in
    // the pixel centre option.
    const char* libraries = backEnd == BackEnd::Direct3D9Ex ? "9ex" : backEnd == BackEnd::Direct3D9 ? "9" : "8";
    if (backEnd == BackEnd::Direct3D10)
        libraries = "10";
    if (backEnd == BackEnd::Direct3D9Centred)
        libraries = "9";
    compat::selectDirect3DLibraries(libraries);
    compat::options().direct3d9PixelCentres = backEnd == BackEnd::Direct3D9Centred;
}

// Looks at the class of the current renderer; with no renderer each cast gives null, so the answer
// is false.
bool isBackEnd(BackEnd backEnd)
{
    Renderer* device = renderer();
    switch (backEnd) {
    case BackEnd::Direct3D9Ex:
        return dynamic_cast<Direct3D9ExRenderer*>(device) != nullptr;
    case BackEnd::Direct3D9:
        // A Direct3D9ExRenderer passes the first cast as well, so plain Direct3D9 has to rule it
        // out.
        return dynamic_cast<Direct3D9Renderer*>(device) != nullptr &&
               dynamic_cast<Direct3D9ExRenderer*>(device) == nullptr;
    case BackEnd::Direct3D8:
        return dynamic_cast<Direct3D8Renderer*>(device) != nullptr;
    case BackEnd::Direct3D10:
        return dynamic_cast<Direct3D10Renderer*>(device) != nullptr;
    case BackEnd::Direct3D9Centred:
        // Centred rendering uses the plain Direct3D9 class, so only the option tells them apart;
        // asking for Direct3D9 is then true as well.
        return isBackEnd(BackEnd::Direct3D9) && compat::options().direct3d9PixelCentres;
    }
    return false;
}

// The working directory is noted now, so pictures of failed frames land there even if the test
// changes directory later.
RendererFixture::RendererFixture() : pictureFolder_(std::filesystem::current_path().string())
{
    // Frames keep the hashes they had before Direct3D 10 came first: a test
    // that wants it asks for it (useBackEnd).
    compat::options().direct3d10 = false;
    installProgramResources();
    compat::useVirtualTime(1000);
}

RendererFixture::~RendererFixture()
{
    // The renderer was created on the window's handle, so it is released before the window is
    // deleted.
    releaseRenderer();
    if (Window* window = mainWindow()) {
        delete window;
        setMainWindow(nullptr);
    }
}

bool RendererFixture::start(int clientWidth, int clientHeight)
{
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    windowSettings().clientWidth = clientWidth;
    windowSettings().clientHeight = clientHeight;
    registerWindowClass(GetModuleHandleW(nullptr));
    setMainWindow(Window::create());
    clearTempTextureTable();
    // On failure the window stays registered as the main window, and the destructor deletes it.
    if (!mainWindow()->hwnd || !createRenderer(mainWindow()->hwnd))
        return false;
    ShowWindow(mainWindow()->hwnd, SW_SHOWDEFAULT);
    App::layoutView();
    // From here on a frame is open, so a test can draw at once and then call present().
    return renderer()->beginFrame();
}

// Ends the open frame and begins the next before returning, which keeps the renderer ready for
// more drawing.
const compat::Frame& RendererFixture::present()
{
    renderer()->endFrame();
    renderer()->beginFrame();
    return compat::lastFrame();
}

void RendererFixture::useClientView() const
{
    // Takes the size given to start(), so it has to be called after it.
    App::setCurrentView(centredView(static_cast<float>(clientWidth_), static_cast<float>(clientHeight_)),
                        clientWidth_, clientHeight_);
}

void RendererFixture::expectHash(const compat::Frame& frame, std::uint64_t expected, const std::string& name) const
{
    std::uint64_t hash = frame.hash();
    // This check does not stop the test, so on a mismatch the code below still writes the frame as
    // a picture; the message shows the actual hash in hex.
    EXPECT_EQ(hash, expected) << name << ": 0x" << std::hex << hash;
    if (hash == expected)
        return;
    std::FILE* out = std::fopen((pictureFolder_ + "/" + name + ".ppm").c_str(), "wb");
    if (!out)
        return;
    std::fprintf(out, "P6\n%d %d\n255\n", frame.width, frame.height);
    for (std::uint32_t pixel : frame.pixels) {
        // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFFFF8000 is written as
        // FF 80 00, and the top byte is dropped.
        unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

void RendererFixture::expectFrame(std::uint64_t expected, const std::string& name)
{
    expectHash(present(), expected, name);
}

std::string solidDxt1(std::uint16_t colour)
{
    return blockDxt1(8, 8, [colour](int, int) { return colour; });
}

SharedPtr<Image> imageFromDds(const std::string& file)
{
    // The bytes get an array of their own, which is passed on both as the data to read and as the
    // buffer holding it; nothing here frees it afterwards.
    void* raw = allocateArray(file.size());
    if (!raw)
        return {};
    std::memcpy(raw, file.data(), file.size());
    return makeImageFromDdsBytes(static_cast<const std::uint8_t*>(raw), raw, static_cast<std::uint32_t>(file.size()));
}

// Makes each 4 x 4 block one RGB565 colour; colourAt is given block positions, not pixels. An 8 x
// 8 picture asks for four blocks and holds 32 bytes. Sizes must be multiples of 4, since the
// division drops the rest.
std::string blockDxt1(std::uint32_t width, std::uint32_t height, const std::function<std::uint16_t(int, int)>& colourAt)
{
    std::string level;
    level.reserve(static_cast<std::size_t>(width / 4) * (height / 4) * 8);
    for (int blockY = 0; blockY < static_cast<int>(height / 4); ++blockY) {
        for (int blockX = 0; blockX < static_cast<int>(width / 4); ++blockX) {
            std::uint16_t colour = colourAt(blockX, blockY);
            // The index bytes stay zero, so all 16 pixels pick the first colour, stored low byte
            // first: 0xF800 becomes 00 F8.
            std::string block(8, '\0');
            block[0] = static_cast<char>(colour & 0xFF);
            block[1] = static_cast<char>(colour >> 8);
            level += block;
        }
    }
    return makeDdsFile(width, height, kDdsDxt1, level);
}

// Lays out one DXT5 block: two alpha end points, 48 bits of 3-bit alpha indices, two RGB565
// colours and 32 bits of 2-bit colour indices, low bytes first. The top 16 bits of alphaBits are
// not used.
std::string dxt5Block(std::uint8_t alpha0, std::uint8_t alpha1, std::uint64_t alphaBits, std::uint16_t colour0,
                      std::uint16_t colour1, std::uint32_t colourBits)
{
    std::string block(16, '\0');
    block[0] = static_cast<char>(alpha0);
    block[1] = static_cast<char>(alpha1);
    for (int i = 0; i < 6; ++i)
        block[2 + static_cast<std::size_t>(i)] = static_cast<char>((alphaBits >> (8 * i)) & 0xFF);
    block[8] = static_cast<char>(colour0 & 0xFF);
    block[9] = static_cast<char>(colour0 >> 8);
    block[10] = static_cast<char>(colour1 & 0xFF);
    block[11] = static_cast<char>(colour1 >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + static_cast<std::size_t>(i)] = static_cast<char>((colourBits >> (8 * i)) & 0xFF);
    return block;
}

std::string patternedDxt5Picture(std::uint16_t colour)
{
    std::string level;
    // Even blocks have alpha index 0 throughout (255) and odd ones index 1 (64), so the opacity
    // changes from one block column to the next. The first colour is shifted by 0, 1 or 2 bits:
    // 0xF800, 0x7C00, 0x3E00. Each E4 byte gives a row the colour indices 0, 1, 2, 3.
    for (int block = 0; block < 16; ++block)
        level += dxt5Block(255, 64, 0x249249249249ull * static_cast<unsigned>(block % 2),
                           static_cast<std::uint16_t>(colour >> (block % 3)), 0x07E0, 0xE4E4E4E4u);
    return makeDdsFile(16, 16, kDdsDxt5, level);
}

std::string discMask16()
{
    std::string bytes(32, '\0');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15) <= 4 * 36)
                bytes[static_cast<std::size_t>((y * 16 + x) / 8)] |= static_cast<char>(1 << ((y * 16 + x) % 8));
    return bytes;
}

} // namespace kesto::test
