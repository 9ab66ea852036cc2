/*
 * Draws textured quads through fixed-function Direct3D and rebuilds the device's resources when it
 * is lost or resized. startOrDestroy runs start, which fills the presentation parameters and
 * creates the device; later failures go through resetAndInitialise, which frees device-bound
 * objects, resets and builds them again. A frame runs beginFrame, state and bind calls, drawQuad
 * and endFrame, and reaches the screen in the next beginFrame. A null tempStaging_ marks resources
 * still to be rebuilt. The cached blend, texture-mode and colour fields must mirror the device, so
 * setFixedStates sets both sides together.
 */
#include "platform/render/direct3d_renderer.h"

#include "platform/render/capture_support.h"
#include "platform/render/dds.h"
#include "platform/render/direct3d8_api.h"
#include "platform/render/direct3d9_api.h"
#include "platform/render/display.h"
#include "platform/render/display_mode.h"
#include "platform/render/renderer_machine.h"
#include "platform/render/temp_textures.h"
#include "platform/render/window_settings.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kesto {
namespace {

constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_TEX1;
// Five floats of 4 bytes: three for the position and two for the texture coordinates, as kQuadFvf
// declares.
constexpr UINT kVertexStride = 20;

// The unit quad in triangle-strip order: x, y, z, u, v.
constexpr float kUnitQuad[4][5] = {
    {-0.5f, -0.5f, 0.5f, 1.0f, 1.0f},
    {0.5f, -0.5f, 0.5f, 0.0f, 1.0f},
    {-0.5f, 0.5f, 0.5f, 1.0f, 0.0f},
    {0.5f, 0.5f, 0.5f, 0.0f, 0.0f},
};

D3DMATRIX toD3D(const Matrix4& matrix)
{
    D3DMATRIX out;
    std::memcpy(out.m, matrix.m, sizeof out.m);
    return out;
}

const D3DMATRIX kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Doubles from 1 until the value fits: 1080 gives 2048, 1024 stays 1024 and 0 gives 1.
UINT powerOfTwoAtLeast(UINT value)
{
    UINT side = 1;
    while (side < value)
        side <<= 1;
    return side;
}

template <class Identifier>
std::string_view descriptionOf(const Identifier& identifier)
{
    // The length is bounded by the array in case no terminator is present. The view points into
    // the identifier, which must outlive it.
    return {identifier.Description, strnlen(identifier.Description, sizeof identifier.Description)};
}

template <class Texture>
Texture* textureOf(TextureHandle handle)
{
    // A handle is the COM pointer itself, so handle 0 stands for no texture.
    return reinterpret_cast<Texture*>(handle);
}

} // namespace

// Starting is kept out of the constructor because start calls the virtual createDevice, which
// would not yet reach a subclass's override there.
template <class Api>
Renderer* Direct3DRenderer<Api>::startOrDestroy(Direct3DRenderer* renderer)
{
    if (renderer->start())
        return renderer;
    delete renderer;
    return nullptr;
}

template <class Api>
Direct3DRenderer<Api>::Direct3DRenderer(HMODULE library, Direct3D* direct3d, HWND window)
    : window_(window), library_(library), direct3d_(direct3d)
{
}

template <class Api>
Direct3DRenderer<Api>::~Direct3DRenderer()
{
    // Resources go before the device, the device before the interface, and the library last, since
    // the Release code lives inside it.
    releaseObject(quad_);
    releaseSizeDependent();
    releaseObject(device_);
    releaseObject(direct3d_);
    FreeLibrary(library_);
}

template <class Api>
bool Direct3DRenderer<Api>::start()
{
    chooseFullScreenMode();
    fillPresentParameters();
    return createAndInitialise();
}

template <class Api>
void Direct3DRenderer<Api>::fillPresentParameters()
{
    int width = 0;
    int height = 0;
    getWindowClientSize(width, height);
    const WindowSettings& settings = windowSettings();
    // A refresh rate of 0 counts as having no full-screen mode, so the device is windowed even if
    // the display is set to full screen.
    bool windowed = settings.fullScreenModeRefresh == 0 || !isDisplayFullScreen();
    presentParameters_ = {};
    presentParameters_.BackBufferWidth = static_cast<UINT>(width);
    presentParameters_.BackBufferHeight = static_cast<UINT>(height);
    presentParameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
    presentParameters_.BackBufferCount = 1;
    presentParameters_.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters_.hDeviceWindow = nullptr;
    presentParameters_.Windowed = windowed ? TRUE : FALSE;
    presentParameters_.FullScreen_RefreshRateInHz = windowed ? 0 : settings.fullScreenModeRefresh;
    Api::setPresentationInterval(presentParameters_);
}

template <class Api>
HRESULT Direct3DRenderer<Api>::createDevice()
{
    return Api::createDevice(direct3d_, window_, presentParameters_, &device_);
}

template <class Api>
HRESULT Direct3DRenderer<Api>::resetDevice()
{
    return device_->Reset(&presentParameters_);
}

template <class Api>
HRESULT Direct3DRenderer<Api>::presentFrame()
{
    return device_->Present(nullptr, nullptr, nullptr, nullptr);
}

template <class Api>
bool Direct3DRenderer<Api>::createAndInitialise()
{
    if (!device_ && FAILED(createDevice()))
        return false;
    typename Api::AdapterIdentifier identifier{};
    if (FAILED(direct3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier)))
        return false;
    // Decided when the device is created, from the adapter's description; a reset keeps the
    // answer, and createSizeDependent reads it.
    captureSupported_ = captureWorks(descriptionOf(identifier));
    setFixedStates();
    return createSizeDependent() && createQuad();
}

// Runs after creation and after each successful reset, because a reset returns the device to its
// default states.
template <class Api>
void Direct3DRenderer<Api>::setFixedStates()
{
    device_->SetTransform(D3DTS_WORLD, &kIdentity);
    device_->SetTransform(D3DTS_VIEW, &kIdentity);
    Api::setSamplerStates(device_);
    // Without culling, a matrix that mirrors the quad still draws it.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // The texture factor carries the drawQuad colour, so colour and alpha are both the texture
    // times that colour.
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    textureModulate_ = true;
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0);
    currentColour_ = 0;
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    blendEnabled_ = true;
    blendAdditive_ = false;
    notifyDeviceStatesReset();
}

template <class Api>
bool Direct3DRenderer<Api>::createSizeDependent()
{
    if (tempStaging_)
        return true;
    fitTempTextures();
    auto pageWidth = static_cast<UINT>(textureSettings().tempPageWidth);
    auto pageHeight = static_cast<UINT>(textureSettings().tempPageHeight);
    // The CPU writes the system-memory page and drawing reads the default-pool one; equal size and
    // format let UpdateTexture copy between them.
    if (FAILED(Api::createTexture(device_, pageWidth, pageHeight, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                  &tempStaging_)) ||
        FAILED(Api::createTexture(device_, pageWidth, pageHeight, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &tempDrawable_)))
        return false;
    if (captureSupported_) {
        // A 1920 by 1080 back buffer gets 2048 by 2048 textures. The render target and the
        // readback share size and format, as copyToReadback needs.
        UINT width = powerOfTwoAtLeast(presentParameters_.BackBufferWidth);
        UINT height = powerOfTwoAtLeast(presentParameters_.BackBufferHeight);
        if (FAILED(Api::createTexture(device_, width, height, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                      D3DPOOL_DEFAULT, &captureTarget_)) ||
            FAILED(Api::createTexture(device_, width, height, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                      &captureReadback_)))
            return false;
    }
    return true;
}

template <class Api>
bool Direct3DRenderer<Api>::createQuad()
{
    if (!quad_) {
        // A default-pool buffer must be gone before a reset, so resetAndInitialise releases it and
        // this builds it again.
        if (FAILED(Api::createVertexBuffer(device_, sizeof kUnitQuad, D3DUSAGE_WRITEONLY, kQuadFvf, D3DPOOL_DEFAULT,
                                           &quad_)))
            return false;
        void* vertices = nullptr;
        if (FAILED(Api::lockVertexBuffer(quad_, &vertices)))
            return false;
        std::memcpy(vertices, kUnitQuad, sizeof kUnitQuad);
        quad_->Unlock();
    }
    // Bound once here; drawQuad relies on it and does not bind the stream itself.
    Api::bindVertices(device_, quad_, kVertexStride, kQuadFvf);
    return true;
}

template <class Api>
void Direct3DRenderer<Api>::releaseSizeDependent()
{
    releaseObject(tempStaging_);
    releaseObject(tempDrawable_);
    resetTempTextures();
    releaseObject(captureTarget_);
    releaseObject(captureReadback_);
}

template <class Api>
bool Direct3DRenderer<Api>::resetAndInitialise()
{
    framePending_ = false;
    // Reset fails while default-pool objects are alive, so the releases come first. A failed reset
    // leaves tempStaging_ null, and the next beginFrame tries again.
    releaseObject(quad_);
    releaseSizeDependent();
    fillPresentParameters();
    if (!device_)
        return createAndInitialise();
    if (FAILED(resetDevice()))
        return false;
    setFixedStates();
    return createSizeDependent() && createQuad();
}

template <class Api>
void Direct3DRenderer<Api>::changeDisplayMode()
{
    // A reset can resize the window and bring onWindowSized back in; the flag stops a second reset
    // from running inside the first.
    switching_ = true;
    resetAndInitialise();
    switching_ = false;
}

template <class Api>
std::uint32_t* Direct3DRenderer<Api>::lockTempTexture(int& pitch)
{
    D3DLOCKED_RECT locked{};
    // The pitch is in bytes although the pointer is to 32-bit pixels, so stepping a row means
    // adding pitch / 4. On a null return it is left unchanged.
    if (!tempStaging_ || FAILED(tempStaging_->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK)))
        return nullptr;
    pitch = locked.Pitch;
    return static_cast<std::uint32_t*>(locked.pBits);
}

template <class Api>
void Direct3DRenderer<Api>::unlockTempTexture()
{
    if (!tempStaging_)
        return;
    // The lock must end before UpdateTexture, which brings the drawable page up to date with what
    // was written.
    tempStaging_->UnlockRect(0);
    device_->UpdateTexture(tempStaging_, tempDrawable_);
}

template <class Api>
typename Api::Texture* Direct3DRenderer<Api>::createFilledTexture(UINT width, UINT height, D3DFORMAT format,
                                                          const void* bytes, std::size_t count, HRESULT& result)
{
    Texture* texture = nullptr;
    // The runtime restores managed textures after a reset, so the reset path neither releases them
    // nor makes their handles invalid.
    result = Api::createTexture(device_, width, height, 0, format, D3DPOOL_MANAGED, &texture);
    if (FAILED(result))
        return nullptr;
    D3DLOCKED_RECT locked{};
    result = texture->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK);
    if (FAILED(result)) {
        texture->Release();
        return nullptr;
    }
    if (bytes)
        std::memcpy(locked.pBits, bytes, count);
    texture->UnlockRect(0);
    return texture;
}

template <class Api>
TextureHandle Direct3DRenderer<Api>::createTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes,
                                               std::size_t count)
{
    if (!device_)
        return 0;
    HRESULT result = S_OK;
    Texture* texture = createFilledTexture(width, height, format, bytes, count, result);
    // A size or format the device can never make becomes an empty block
    // texture, as an unknown format does: only a refusal that may pass (a
    // lost or full device) is left for the caller to try again.
    if (!texture && result == D3DERR_INVALIDCALL)
        texture = createFilledTexture(4, 4, D3DFMT_DXT3, nullptr, 0, result);
    return reinterpret_cast<TextureHandle>(texture);
}

template <class Api>
TextureHandle Direct3DRenderer<Api>::createTextureFromDds(const std::uint8_t* bytes, std::uint32_t size, unsigned& width,
                                                      unsigned& height)
{
    int format = kDdsUnknown;
    std::uint32_t byteCount = 0;
    const std::uint8_t* pixels = parseDdsHeader(bytes, size, format, width, height, byteCount);
    // Formats other than DXT1 and DXT5, the unknown one included, are treated as DXT3.
    D3DFORMAT deviceFormat = format == kDdsDxt1 ? D3DFMT_DXT1 : format == kDdsDxt5 ? D3DFMT_DXT5 : D3DFMT_DXT3;
    // The copy is bounded by the level the device made (sizes that are not
    // multiples of 4 pad it).
    std::size_t blocks = std::size_t{(width + 3) / 4} * ((height + 3) / 4);
    // A 10 by 6 image has 3 * 2 = 6 blocks: 48 bytes in DXT1, 96 in the others. A smaller
    // byteCount wins.
    std::size_t capacity = blocks * (deviceFormat == D3DFMT_DXT1 ? 8 : 16);
    return createTexture(width, height, deviceFormat, pixels, std::min<std::size_t>(byteCount, capacity));
}

template <class Api>
TextureHandle Direct3DRenderer<Api>::createTextureFromPixels(const std::uint32_t* pixels, int width, int height)
{
    // Checked before the casts, as -1 would turn into a width of 4294967295.
    if (width <= 0 || height <= 0)
        return 0;
    return createTexture(static_cast<UINT>(width), static_cast<UINT>(height), D3DFMT_A8R8G8B8, pixels,
                         std::size_t{static_cast<unsigned>(width)} * static_cast<unsigned>(height) * 4);
}

template <class Api>
bool Direct3DRenderer<Api>::captureDisplay(std::uint32_t* pixels, int width, int height)
{
    if (!captureSupported_ || !captureTarget_ || !captureReadback_ || width <= 0 || height <= 0)
        return false;
    Surface* backBuffer = nullptr;
    Surface* target = nullptr;
    Surface* readback = nullptr;
    RECT area{0, 0, width, height};
    D3DLOCKED_RECT locked{};
    // The chain stops at the first failure, leaving later pointers null, which releaseObject
    // accepts. Since presenting is deferred, the back buffer still holds the finished frame
    // between endFrame and the next beginFrame; after a present with the discard effect its
    // contents are undefined.
    bool captured = SUCCEEDED(Api::getBackBuffer(device_, &backBuffer)) &&
                    SUCCEEDED(captureTarget_->GetSurfaceLevel(0, &target)) &&
                    SUCCEEDED(Api::copyToCaptureTarget(device_, backBuffer, target, area)) &&
                    SUCCEEDED(captureReadback_->GetSurfaceLevel(0, &readback)) &&
                    SUCCEEDED(Api::copyToReadback(device_, target, readback)) &&
                    SUCCEEDED(readback->LockRect(&locked, nullptr, 0));
    if (captured) {
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits);
        // The level can be wider than the area: a 1920-pixel row copies 7680 bytes, while a
        // 2048-wide level steps by at least 8192.
        for (int y = 0; y < height; ++y, row += locked.Pitch)
            std::memcpy(pixels + static_cast<std::size_t>(y) * width, row, static_cast<std::size_t>(width) * 4);
        readback->UnlockRect();
    }
    releaseObject(readback);
    releaseObject(target);
    releaseObject(backBuffer);
    return captured;
}

template <class Api>
void Direct3DRenderer<Api>::setBlendMode(int mode)
{
    if (mode < 1 || mode > 3 || !device_)
        return;
    // Mode 1 is alpha blending, 2 additive and 3 off. Turning blending off leaves the destination
    // factor alone, so going 2, 3, 2 sends just the enable state twice after the first call.
    bool enabled = mode != 3;
    if (enabled != blendEnabled_) {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, enabled ? TRUE : FALSE);
        blendEnabled_ = enabled;
    }
    if (!enabled)
        return;
    bool additive = mode == 2;
    if (additive != blendAdditive_) {
        device_->SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        blendAdditive_ = additive;
    }
}

template <class Api>
void Direct3DRenderer<Api>::setTextureMode(int mode)
{
    if (mode < 1 || mode > 3 || !device_)
        return;
    bool modulate = mode != 3;
    if (modulate == textureModulate_)
        return;
    // Mode 3 takes the second argument, the colour alone, and ignores the texture; modes 1 and 2
    // are the same here.
    DWORD op = modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
    device_->SetTextureStageState(0, D3DTSS_COLOROP, op);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, op);
    textureModulate_ = modulate;
}

template <class Api>
void Direct3DRenderer<Api>::bindTempTexture()
{
    if (device_)
        device_->SetTexture(0, tempDrawable_);
}

template <class Api>
void Direct3DRenderer<Api>::bindTexture(TextureHandle texture)
{
    if (device_)
        device_->SetTexture(0, textureOf<Texture>(texture));
}

template <class Api>
void Direct3DRenderer<Api>::setProjection(const Matrix4& projection)
{
    if (!device_)
        return;
    // setFixedStates does not set the projection, so it must be set again after a reset.
    D3DMATRIX matrix = toD3D(projection);
    device_->SetTransform(D3DTS_PROJECTION, &matrix);
}

template <class Api>
void Direct3DRenderer<Api>::setTextureWindow(float left, float top, float width, float height)
{
    if (!device_)
        return;
    // The runtime extends (u, v) with 1 as a third component, so the third row adds the offset.
    // With left 0.25 and width 0.5, u = 0 becomes 0.25 and u = 1 becomes 0.75.
    D3DMATRIX matrix{{{width, 0, 0, 0}, {0, height, 0, 0}, {left, top, 1, 0}, {left, top, 0, 1}}};
    device_->SetTransform(D3DTS_TEXTURE0, &matrix);
}

template <class Api>
void Direct3DRenderer<Api>::drawQuad(const Matrix4& world, std::uint32_t color)
{
    if (!device_)
        return;
    if (color != currentColour_) {
        device_->SetRenderState(D3DRS_TEXTUREFACTOR, color);
        currentColour_ = color;
    }
    D3DMATRIX matrix = toD3D(world);
    // The sprite's matrix goes in the view slot; the world slot stays identity, so the product is
    // the same.
    device_->SetTransform(D3DTS_VIEW, &matrix);
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

template <class Api>
void Direct3DRenderer<Api>::releaseTexture(TextureHandle texture)
{
    if (Texture* object = textureOf<Texture>(texture))
        object->Release();
}

template <class Api>
void Direct3DRenderer<Api>::chooseFullScreenMode()
{
    DisplayModeChoice choice;
    Api::forEachDisplayMode(direct3d_, [&choice](const D3DDISPLAYMODE& mode) {
        scoreDisplayMode(mode.Height, choice, mode.RefreshRate, mode.Width, mode.RefreshRate, 1);
    });
    chooseDisplayMode(choice);
}

template <class Api>
void Direct3DRenderer<Api>::onWindowSized()
{
    // The back buffer takes the window's client size, so a new size needs a reset, unless
    // changeDisplayMode is already doing one.
    if (!switching_)
        resetAndInitialise();
}

template <class Api>
unsigned Direct3DRenderer<Api>::videoMemory()
{
    const RendererMachine& machine = rendererMachine();
    return machine.isVistaOrLater ? 0 : machine.videoMemoryMB;
}

template <class Api>
bool Direct3DRenderer<Api>::beginFrame()
{
    if ((!device_ || !tempStaging_) && !resetAndInitialise())
        return false;
    // This shows the previous frame. When presenting fails that frame is lost, but a successful
    // reset lets the new one begin.
    if (framePending_ && FAILED(presentFrame()) && !resetAndInitialise())
        return false;
    framePending_ = false;
    return SUCCEEDED(device_->BeginScene());
}

template <class Api>
void Direct3DRenderer<Api>::endFrame()
{
    if (device_)
        device_->EndScene();
    // Set even without a device; beginFrame then resets first, which clears the flag.
    framePending_ = true;
}

// The member definitions live in this file, so another Api type needs its own line here to link.
template class Direct3DRenderer<Direct3D9Api>;
template class Direct3DRenderer<Direct3D8Api>;

} // namespace kesto
