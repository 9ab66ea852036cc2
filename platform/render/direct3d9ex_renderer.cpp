/*
 * Runs the Direct3D 9 renderer on an extended device by overriding the steps that differ:
 * creation, reset, presentation and texture filling. The shared code reaches these through virtual
 * calls, and the later steps need device_ to hold the device made here. Texture bytes go first
 * into a system-memory texture, then through UpdateTexture into a new default-pool one. The
 * staging texture and its recorded size and format last from one upload to the next and are
 * dropped together.
 */
#include "platform/render/direct3d9ex_renderer.h"

#include "platform/render/window_settings.h"

#include <cstring>

namespace kesto {

Renderer* Direct3D9ExRenderer::create(HWND window)
{
    HMODULE library = LoadLibraryW(u"d3d9.dll");
    if (!library)
        return nullptr;
    auto create9Ex = reinterpret_cast<Direct3DCreate9ExFunction>(GetProcAddress(library, "Direct3DCreate9Ex"));
    IDirect3D9Ex* direct3d = nullptr;
    if (!create9Ex || FAILED(create9Ex(D3D_SDK_VERSION, &direct3d))) {
        FreeLibrary(library);
        return nullptr;
    }
    return startOrDestroy(new Direct3D9ExRenderer(library, direct3d, window));
}

// direct3dEx_ is a second pointer to the interface the base already owns, so it is not released
// here.
Direct3D9ExRenderer::Direct3D9ExRenderer(HMODULE library, IDirect3D9Ex* direct3d, HWND window)
    : Direct3D9Renderer(library, direct3d, window), direct3dEx_(direct3d)
{
}

Direct3D9ExRenderer::~Direct3D9ExRenderer()
{
    // This has to happen here: inside the base destructor the virtual releaseSizeDependent no
    // longer reaches this class, and the staging texture would leak.
    releaseUploadStaging();
}

HRESULT Direct3D9ExRenderer::createDevice()
{
    // device_ has the base interface type, so the call fills a local of the extended type;
    // extendedDevice relies on that when it casts back.
    IDirect3DDevice9Ex* device = nullptr;
    HRESULT result = direct3dEx_->CreateDeviceEx(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &presentParameters_, nullptr,
                                                 &device);
    device_ = device;
    return result;
}

HRESULT Direct3D9ExRenderer::resetDevice()
{
    // ResetEx takes a null mode for a windowed device and a full description for full screen.
    if (isWindowed())
        return extendedDevice()->ResetEx(&presentParameters_, nullptr);
    const WindowSettings& settings = windowSettings();
    D3DDISPLAYMODEEX mode{sizeof(D3DDISPLAYMODEEX),
                          static_cast<UINT>(settings.fullScreenModeWidth),
                          static_cast<UINT>(settings.fullScreenModeHeight),
                          settings.fullScreenModeRefresh,
                          D3DFMT_X8R8G8B8,
                          D3DSCANLINEORDERING_PROGRESSIVE};
    return extendedDevice()->ResetEx(&presentParameters_, &mode);
}

HRESULT Direct3D9ExRenderer::presentFrame()
{
    return extendedDevice()->PresentEx(nullptr, nullptr, nullptr, nullptr, 0);
}

IDirect3DTexture9* Direct3D9ExRenderer::createFilledTexture(UINT width, UINT height, D3DFORMAT format,
                                                            const void* bytes, std::size_t count, HRESULT& result)
{
    if (uploadStaging_ && (stagingWidth_ != width || stagingHeight_ != height || stagingFormat_ != format))
        releaseUploadStaging();
    if (!uploadStaging_) {
        result = device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_SYSTEMMEM, &uploadStaging_, nullptr);
        if (FAILED(result))
            return nullptr;
        stagingWidth_ = width;
        stagingHeight_ = height;
        stagingFormat_ = format;
    }
    D3DLOCKED_RECT locked{};
    result = uploadStaging_->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK);
    if (FAILED(result))
        return nullptr;
    if (bytes) {
        std::memcpy(locked.pBits, bytes, count);
    } else {
        // An empty texture: the reused staging level is cleared first.
        bool blocks = format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
        // Pitch spans a row of 4 by 4 blocks in the DXT formats, so height 10 clears (10 + 3) / 4
        // = 3 rows; clearing 10 would run past the level.
        UINT rows = blocks ? (height + 3) / 4 : height;
        std::memset(locked.pBits, 0, static_cast<std::size_t>(locked.Pitch) * rows);
    }
    uploadStaging_->UnlockRect(0);

    IDirect3DTexture9* texture = nullptr;
    result = device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_DEFAULT, &texture, nullptr);
    if (FAILED(result))
        return nullptr;
    // UpdateTexture copies the dirty parts of a system-memory texture; locking the full level
    // above marked it all dirty.
    result = device_->UpdateTexture(uploadStaging_, texture);
    if (FAILED(result)) {
        texture->Release();
        return nullptr;
    }
    return texture;
}

void Direct3D9ExRenderer::releaseSizeDependent()
{
    Direct3D9Renderer::releaseSizeDependent();
    releaseUploadStaging();
}

void Direct3D9ExRenderer::releaseUploadStaging()
{
    releaseObject(uploadStaging_);
    stagingWidth_ = stagingHeight_ = 0;
    stagingFormat_ = D3DFMT_UNKNOWN;
}

} // namespace kesto
