// The Direct3D 9-shaped device where it is strict like the real one, and
// the rasterizer's coverage and block decoding rules.

#include "app/window.h"
#include "platform/compat/d3d9.h"
#include "platform/compat/swr/draw.h"
#include "platform/compat/testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto::test {
namespace {

// Provides the window and the loaded library but no device. Tests make their own through
// createDevice and must release it and the Direct3D object before teardown counts what is alive.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerWindowClass(GetModuleHandleW(nullptr));
        setMainWindow(Window::create());
        library_ = LoadLibraryW(u"d3d9.dll");
        ASSERT_NE(library_, nullptr);
    }

    void TearDown() override
    {
        FreeLibrary(library_);
        delete mainWindow();
        setMainWindow(nullptr);
        EXPECT_EQ(compat::liveDirect3D9Objects(), 0);
    }

    // Windowed, with the focus window's client size.
    static D3DPRESENT_PARAMETERS windowed()
    {
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        return parameters;
    }

    // Returns null on failure, and on success the caller owns both the device and the object put
    // into direct3d. The flag chooses the creation call, which decides how strictly the device
    // treats Reset and memory pools.
    IDirect3DDevice9Ex* createDevice(bool extended, IDirect3D9Ex*& direct3d)
    {
        auto create = reinterpret_cast<Direct3DCreate9ExFunction>(GetProcAddress(library_, "Direct3DCreate9Ex"));
        if (!create || FAILED(create(D3D_SDK_VERSION, &direct3d)))
            return nullptr;
        D3DPRESENT_PARAMETERS parameters = windowed();
        HWND window = mainWindow()->hwnd;
        if (extended) {
            IDirect3DDevice9Ex* device = nullptr;
            // A windowed device needs no full-screen display mode, hence the null. The result code
            // is not needed, because a failed call leaves the device null for the caller to check.
            direct3d->CreateDeviceEx(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0, &parameters, nullptr, &device);
            return device;
        }
        IDirect3DDevice9* device = nullptr;
        direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0, &parameters, &device);
        // The cast is unchecked: it relies on the object behind a plain device also being an
        // extended one.
        return static_cast<IDirect3DDevice9Ex*>(device);
    }

    HMODULE library_ = nullptr;
};

TEST_F(DeviceTest, APlainDeviceRefusesResetWhileDefaultResourcesLive)
{
    IDirect3D9Ex* direct3d = nullptr;
    IDirect3DDevice9Ex* device = createDevice(false, direct3d);
    ASSERT_NE(device, nullptr);
    IDirect3DTexture9* drawable = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &drawable, nullptr), S_OK);
    D3DPRESENT_PARAMETERS parameters = windowed();
    // The live default-pool texture is the sole obstacle, as the same call succeeds once it is
    // released.
    EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
    drawable->Release();
    EXPECT_EQ(device->Reset(&parameters), S_OK);
    device->Release();
    direct3d->Release();
}

TEST_F(DeviceTest, AnExtendedDeviceKeepsResourcesOverAResetAndHasNoManagedPool)
{
    IDirect3D9Ex* direct3d = nullptr;
    IDirect3DDevice9Ex* device = createDevice(true, direct3d);
    ASSERT_NE(device, nullptr);
    IDirect3DTexture9* texture = nullptr;
    // The next call differs only in its pool, so the refusal is down to the managed pool and not
    // to the size or the format.
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &texture, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_DEFAULT, &texture, nullptr), S_OK);
    D3DPRESENT_PARAMETERS parameters = windowed();
    // The texture is deliberately still held here, which a plain device would refuse.
    EXPECT_EQ(device->ResetEx(&parameters, nullptr), S_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "video memory is not lockable";
    texture->Release();
    device->Release();
    direct3d->Release();
}

// Two quads sharing an edge, each at half alpha: every pixel is blended
// exactly once.
TEST(Rasterizer, PixelsOnASharedEdgeAreDrawnOnce)
{
    // White at alpha 0x80 over black gives 0x80 in each colour. A pixel drawn twice would come out
    // near 0xC0 and a missed one would stay dark, so one value covers both mistakes.
    compat::swr::Surface target(16, 16, compat::swr::Format::Xrgb8888);
    compat::swr::DrawState state;
    state.combine = compat::swr::Combine::ConstantOnly;
    state.constant = 0x80FFFFFF;
    state.blend = compat::swr::Blend::Alpha;
    // Screen = (x, y) over a 16 x 16 target: x and y in pixels through the transform.
    state.transform[0][0] = 2.0f / 16;
    // Pixel y grows downwards and clip y upwards, hence the minus. With the offsets below, y = 0
    // maps to 1 and y = 16 to -1, while x runs from -1 to 1.
    state.transform[1][1] = -2.0f / 16;
    state.transform[3][0] = -1;
    state.transform[3][1] = 1;
    // The corners are in strip order, so a quad is two triangles that meet on a diagonal. That
    // inner edge has to be drawn once too.
    auto quad = [&](float left, float top, float right, float bottom) {
        const compat::swr::Vertex strip[4] = {
            {left, top, 0, 0, 0}, {right, top, 0, 0, 0}, {left, bottom, 0, 0, 0}, {right, bottom, 0, 0, 0}};
        compat::swr::drawStrip(target, state, strip);
    };
    // The quads meet at x = 8 and together cover the whole target, which is why all 256 pixels can
    // be checked for one colour.
    quad(0, 0, 8, 16);
    quad(8, 0, 16, 16);
    const std::uint32_t* pixels = target.pixels();
    for (int i = 0; i < 16 * 16; ++i)
        ASSERT_EQ(pixels[i], 0xFF808080u) << i;
}

TEST(Rasterizer, BlockDecodingOfTheThreeFormats)
{
    compat::swr::Surface bc1(4, 4, compat::swr::Format::Bc1);
    // Colour 0 pure red, colour 1 pure blue, c0 > c1: four colours; index 2
    // is two thirds red.
    const std::uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0b00100100, 0, 0, 0};
    std::copy(block, block + 8, bc1.bytes());
    // The order is to write the raw bytes, call touch(), and then read argb(); the second half of
    // the test does the same.
    bc1.touch();
    EXPECT_EQ(bc1.argb()[0], 0xFFFF0000u);
    EXPECT_EQ(bc1.argb()[1], 0xFF0000FFu);
    // Two thirds of 255 is 170, or 0xAA, for red, and the remaining third is 85, or 0x55, for
    // blue.
    EXPECT_EQ(bc1.argb()[2], 0xFFAA0055u);

    compat::swr::Surface bc3(4, 4, compat::swr::Format::Bc3);
    // Alpha 255 to 0 in eight steps: indexes 0, 2 and 3.
    const std::uint8_t alphaBlock[16] = {255, 0, 0b11010000, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    std::copy(alphaBlock, alphaBlock + 16, bc3.bytes());
    bc3.touch();
    EXPECT_EQ(bc3.argb()[0] >> 24, 255u);
    // Index 2 is six sevenths of 255, 218.6, and index 3 is five sevenths, 182.1. The expected 219
    // and 182 are these rounded to nearest.
    EXPECT_EQ(bc3.argb()[1] >> 24, 219u);
    EXPECT_EQ(bc3.argb()[2] >> 24, 182u);
}

} // namespace
} // namespace kesto::test
