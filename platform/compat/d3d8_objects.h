#pragma once

// The Direct3D 8 objects: each wraps the Direct3D 9 object of this layer
// that does its work, holding one reference to it, so the inner object's
// rules (pools, locks, DEFAULT-pool resources that a Reset refuses) hold
// for the wrapper too.

#include "platform/compat/d3d8.h"
#include "platform/compat/ref_counted.h"

namespace compat::d3d8 {

// Wrappers of the library alive now.
int& liveObjects();

// A counted object of the library.
template <class Interface>
using Object = CountedObject<Interface, liveObjects>;

// An object that wraps one inner object.
template <class Interface, class Inner>
class Wrapper : public Object<Interface> {
public:
    explicit Wrapper(Inner* inner) : inner_(inner) {}

    Inner* inner() const { return inner_; }

protected:
    ~Wrapper() override { inner_->Release(); }

    Inner* inner_;
};

class Surface : public Wrapper<IDirect3DSurface8, IDirect3DSurface9> {
public:
    using Wrapper::Wrapper;

    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
    {
        return inner_->LockRect(locked, rect, flags);
    }
    HRESULT UnlockRect() override { return inner_->UnlockRect(); }
};

class Texture : public Wrapper<IDirect3DTexture8, IDirect3DTexture9> {
public:
    using Wrapper::Wrapper;

    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
    {
        return inner_->LockRect(level, locked, rect, flags);
    }
    HRESULT UnlockRect(UINT level) override { return inner_->UnlockRect(level); }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
};

class VertexBuffer : public Wrapper<IDirect3DVertexBuffer8, IDirect3DVertexBuffer9> {
public:
    using Wrapper::Wrapper;

    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override { return inner_->Unlock(); }
};

// The Direct3D 9 parameters for Direct3D 8's, and back (a device fills in
// the sizes it took from the window).
D3DPRESENT_PARAMETERS toDirect3D9(const D3DPRESENT_PARAMETERS8& parameters);
void takeFilledSizes(const D3DPRESENT_PARAMETERS& filled, D3DPRESENT_PARAMETERS8& parameters);

// The device for a window, over a plain Direct3D 9 device.
IDirect3DDevice8* createDevice(HWND focusWindow, D3DPRESENT_PARAMETERS8& parameters, HRESULT& result);

} // namespace compat::d3d8
