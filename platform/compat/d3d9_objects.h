#pragma once

// The objects behind the Direct3D 9 interfaces: reference counting with a
// count of live objects, and the state a device shares with its resources.

#include "platform/compat/d3d9.h"
#include "platform/compat/ref_counted.h"
#include "platform/compat/swr/surface.h"

#include <memory>
#include <vector>

namespace compat::d3d9 {

// Objects of the library alive now.
int& liveObjects();
// SetRenderState calls the devices received so far.
int& renderStateCalls();

// A counted object of the library.
template <class Interface>
using Object = CountedObject<Interface, liveObjects>;

class Texture;
class VertexBuffer;

// What a device and its resources share: the bindings (which do not keep a
// resource alive; a released resource unbinds itself) and the count of live
// DEFAULT-pool resources, which a plain device's Reset requires to be 0.
struct DeviceCore {
    bool extended = false;
    int defaultResources = 0;
    Texture* boundTexture = nullptr;
    VertexBuffer* streamSource = nullptr;
    UINT streamOffset = 0;
    UINT streamStride = 0;
};

class Texture : public Object<IDirect3DTexture9> {
public:
    Texture(std::shared_ptr<DeviceCore> core, UINT width, UINT height, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~Texture() override;

    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;

    const std::shared_ptr<swr::Surface>& level() const { return level_; }
    D3DPOOL pool() const { return pool_; }
    DWORD usage() const { return usage_; }
    D3DFORMAT format() const { return format_; }
    bool isLocked() const { return locked_; }

private:
    std::shared_ptr<DeviceCore> core_;
    std::shared_ptr<swr::Surface> level_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    bool locked_ = false;
};

// A texture's level, or the back buffer. It keeps its owner alive (the
// texture, or nothing for the back buffer, which counts as a DEFAULT-pool
// resource while it is held).
class Surface : public Object<IDirect3DSurface9> {
public:
    Surface(Texture* owner, std::shared_ptr<DeviceCore> core, std::shared_ptr<swr::Surface> pixels);
    ~Surface() override;

    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    swr::Surface& pixels() const { return *pixels_; }
    D3DPOOL pool() const { return owner_ ? owner_->pool() : D3DPOOL_DEFAULT; }
    bool isRenderTarget() const { return !owner_ || (owner_->usage() & D3DUSAGE_RENDERTARGET) != 0; }

private:
    Texture* owner_;
    std::shared_ptr<DeviceCore> core_;
    std::shared_ptr<swr::Surface> pixels_;
    bool locked_ = false;
};

class VertexBuffer : public Object<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(std::shared_ptr<DeviceCore> core, UINT length, DWORD fvf, D3DPOOL pool);
    ~VertexBuffer() override;

    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    DWORD fvf() const { return fvf_; }

private:
    std::shared_ptr<DeviceCore> core_;
    std::vector<std::uint8_t> bytes_;
    DWORD fvf_;
    D3DPOOL pool_;
    bool locked_ = false;
};

// The rasterizer's format for a texture format; false for others.
bool surfaceFormat(D3DFORMAT format, swr::Format& out);

// The adapter's driver and description, as its identifier gives them.
void describeAdapter(char (&driver)[512], char (&description)[512]);

// The device for a window (plain, or with the 9Ex rules).
IDirect3DDevice9Ex* createDevice(bool extended, HWND focusWindow, D3DPRESENT_PARAMETERS& parameters,
                                 const D3DDISPLAYMODEEX* fullScreenMode, HRESULT& result);

} // namespace compat::d3d9
