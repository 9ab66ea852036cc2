// The Direct3D 8-shaped device where its rules differ from Direct3D 9's or
// must stay as strict: Reset, CopyRects and the library's lifetime.

#include "app/window.h"
#include "platform/compat/d3d8.h"
#include "platform/compat/testing.h"

#include <gtest/gtest.h>

namespace kesto::test {
namespace {

// Sets up a window, the library, its Direct3D object and a device, in that order, since each step
// uses an earlier one. Teardown checks that nothing created by a test is still alive, so tests
// must release whatever they obtain.
class Direct3D8DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window comes first because creating the device needs its handle.
        registerWindowClass(GetModuleHandleW(nullptr));
        setMainWindow(Window::create());
        library_ = LoadLibraryW(u"d3d8.dll");
        ASSERT_NE(library_, nullptr);
        auto create = reinterpret_cast<Direct3DCreate8Function>(GetProcAddress(library_, "Direct3DCreate8"));
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(D3D_SDK_VERSION), nullptr) << "Direct3D 9's SDK version is refused";
        direct3d_ = create(D3D8_SDK_VERSION);
        ASSERT_NE(direct3d_, nullptr);
        D3DPRESENT_PARAMETERS8 parameters = windowed();
        ASSERT_EQ(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mainWindow()->hwnd, 0, &parameters,
                                          &device_),
                  S_OK);
        // The size was left at zero in the parameters, and CreateDevice writes the size it chose
        // back into them.
        EXPECT_GT(parameters.BackBufferWidth, 0u) << "taken from the window";
    }

    // Googletest runs this even when an assertion in SetUp failed, so the device and the Direct3D
    // object may still be null. Both are released before the live objects are counted, and the
    // library is freed before it is checked to be unloaded.
    void TearDown() override
    {
        if (device_)
            device_->Release();
        if (direct3d_)
            direct3d_->Release();
        EXPECT_EQ(compat::liveDirect3D8Objects(), 0);
        EXPECT_EQ(compat::liveDirect3D9Objects(), 0);
        FreeLibrary(library_);
        EXPECT_FALSE(compat::isDirect3D8Loaded());
        delete mainWindow();
        setMainWindow(nullptr);
    }

    static D3DPRESENT_PARAMETERS8 windowed()
    {
        D3DPRESENT_PARAMETERS8 parameters{};
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        return parameters;
    }

    HMODULE library_ = nullptr;
    IDirect3D8* direct3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
};

TEST_F(Direct3D8DeviceTest, ResetIsRefusedWhileDefaultResourcesLive)
{
    IDirect3DTexture8* drawable = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &drawable), S_OK);
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    // Two default-pool references stand in the way of a reset, the texture and the back buffer.
    // They are dropped one at a time to show that either is enough to refuse it.
    D3DPRESENT_PARAMETERS8 parameters = windowed();
    EXPECT_EQ(device_->Reset(&parameters), D3DERR_INVALIDCALL);
    drawable->Release();
    EXPECT_EQ(device_->Reset(&parameters), D3DERR_INVALIDCALL) << "the back buffer is still held";
    backBuffer->Release();
    EXPECT_EQ(device_->Reset(&parameters), S_OK);
}

// Copies need one format and rectangles inside both surfaces; a refused
// call copies nothing.
TEST_F(Direct3D8DeviceTest, CopyRectsCopiesWithinBoundsAndOneFormatOnly)
{
    IDirect3DTexture8* source = nullptr;
    IDirect3DTexture8* target = nullptr;
    IDirect3DTexture8* other = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &source), S_OK);
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &target), S_OK);
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &other), S_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(source->LockRect(0, &locked, nullptr, 0), S_OK);
    // Pixel i holds its own index under a full top byte, so a copied pixel tells where it came
    // from and even pixel 0 differs from an untouched zero.
    for (int i = 0; i < 16; ++i)
        static_cast<std::uint32_t*>(locked.pBits)[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    source->UnlockRect(0);
    IDirect3DSurface8* from = nullptr;
    IDirect3DSurface8* to = nullptr;
    IDirect3DSurface8* wrongFormat = nullptr;
    // GetSurfaceLevel hands out a reference of its own, so the surfaces are released at the end
    // along with their textures.
    ASSERT_EQ(source->GetSurfaceLevel(0, &from), S_OK);
    ASSERT_EQ(target->GetSurfaceLevel(0, &to), S_OK);
    ASSERT_EQ(other->GetSurfaceLevel(0, &wrongFormat), S_OK);

    // The first rectangle is valid and goes to (2, 0). The second has a right edge of 5 on a
    // surface 4 wide.
    const RECT rects[] = {{0, 0, 2, 2}, {2, 2, 5, 4}};
    const POINT points[] = {{2, 0}, {0, 0}};
    // Since the first rectangle alone would be fine, this call shows that all rectangles are
    // checked before any pixel is copied.
    EXPECT_EQ(device_->CopyRects(from, rects, 2, to, points), D3DERR_INVALIDCALL) << "the second leaves the source";
    // Null rectangles with a count of 0 ask for the whole surface. This call fails over X8R8G8B8
    // against A8R8G8B8, the next because source and target are the same surface.
    EXPECT_EQ(device_->CopyRects(from, nullptr, 0, wrongFormat, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CopyRects(from, nullptr, 0, from, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(to->LockRect(&locked, nullptr, 0), S_OK);
    // Pixel 2 is (2, 0), the first place the valid rectangle would have written.
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[2], 0u) << "nothing of a refused call was copied";
    to->UnlockRect();

    // A count of 1 leaves out the bad rectangle.
    EXPECT_EQ(device_->CopyRects(from, rects, 1, to, points), S_OK);
    ASSERT_EQ(to->LockRect(&locked, nullptr, 0), S_OK);
    const auto* pixels = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(pixels[2], 0xFF000000u);
    // Target (3, 1) comes from source (1, 1), which is index 1 x 4 + 1 = 5. Pixel 0 lies outside
    // the copied square and keeps its zero.
    EXPECT_EQ(pixels[4 + 3], 0xFF000005u);
    EXPECT_EQ(pixels[0], 0u);
    to->UnlockRect();

    for (IUnknown* object : std::initializer_list<IUnknown*>{from, to, wrongFormat, source, target, other})
        object->Release();
}

} // namespace
} // namespace kesto::test
