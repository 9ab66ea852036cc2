// The Direct3D 8 device: each call handed to a plain Direct3D 9 device in
// that interface's terms, and CopyRects over the rasterizer's surfaces.

#include "platform/compat/d3d8_objects.h"
#include "platform/compat/d3d9_objects.h"
#include "platform/compat/testing.h"

#include <vector>

namespace compat::d3d8 {
namespace {

// Direct3D 8's sampler settings are stage states; the inner device keeps
// them as sampler states.
bool samplerStateOf(D3DTEXTURESTAGESTATETYPE type, D3DSAMPLERSTATETYPE& out)
{
    // Direct3D 9's stage state type has no such values: compared as numbers.
    switch (static_cast<DWORD>(type)) {
    // The numbers differ between the two families: D3DTSS_ADDRESSU is 13 but D3DSAMP_ADDRESSU is
    // 1, and D3DTSS_MAGFILTER is 16 but D3DSAMP_MAGFILTER is 5, so each needs its own case.
    case D3DTSS_ADDRESSU:
        out = D3DSAMP_ADDRESSU;
        return true;
    case D3DTSS_ADDRESSV:
        out = D3DSAMP_ADDRESSV;
        return true;
    case D3DTSS_MAGFILTER:
        out = D3DSAMP_MAGFILTER;
        return true;
    case D3DTSS_MINFILTER:
        out = D3DSAMP_MINFILTER;
        return true;
    default:
        return false;
    }
}

// Both casts are unchecked: the surface must be non-null and one of this library's wrappers, and
// its inner object a d3d9::Surface. CopyRects tests for null before it calls this.
swr::Surface& pixelsOf(IDirect3DSurface8* surface)
{
    return static_cast<d3d9::Surface*>(static_cast<Surface*>(surface)->inner())->pixels();
}

// Null stays null, so unbinding a texture or stream reaches the inner device as a null pointer.
// Callers name Inner, which cannot be deduced, and Outer follows from the argument.
template <class Inner, class Outer>
Inner* innerOf(Outer* wrapper)
{
    return wrapper ? wrapper->inner() : nullptr;
}

// Right and bottom are exclusive: on a 640 by 480 surface {0, 0, 640, 480} is inside, while a
// right edge of 641 is not. Empty and inverted rectangles are refused as well.
bool inside(const swr::Surface& surface, const swr::Rect& area)
{
    return area.left >= 0 && area.top >= 0 && area.left < area.right && area.top < area.bottom &&
           area.right <= surface.width() && area.bottom <= surface.height();
}

// Keeps no state of its own: the inner device holds it all, and the Wrapper base releases that
// device on destruction. The inner pointer has the 9Ex type although createDevice asks for a plain
// device.
class Device : public Wrapper<IDirect3DDevice8, IDirect3DDevice9Ex> {
public:
    using Wrapper::Wrapper;

    HRESULT Reset(D3DPRESENT_PARAMETERS8* parameters) override
    {
        if (!parameters)
            return D3DERR_INVALIDCALL;
        // The inner device works on a translated copy, so a failed Reset leaves the caller's
        // record as it was; success writes back only the two sizes.
        D3DPRESENT_PARAMETERS inner = toDirect3D9(*parameters);
        HRESULT result = inner_->Reset(&inner);
        if (SUCCEEDED(result))
            takeFilledSizes(inner, *parameters);
        return result;
    }

    HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirty) override
    {
        return inner_->Present(source, destination, window, dirty);
    }

    HRESULT BeginScene() override { return inner_->BeginScene(); }
    HRESULT EndScene() override { return inner_->EndScene(); }

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
    {
        return inner_->SetTransform(state, matrix);
    }

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        return inner_->SetRenderState(state, value);
    }

    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
    {
        // Types that samplerStateOf does not know go on as ordinary stage states, with their
        // number unchanged.
        D3DSAMPLERSTATETYPE sampler{};
        if (samplerStateOf(type, sampler))
            return inner_->SetSamplerState(stage, sampler, value);
        return inner_->SetTextureStageState(stage, type, value);
    }

    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override
    {
        // The downcast relies on Texture being the class behind each base texture pointer given to
        // this device.
        return inner_->SetTexture(stage, innerOf<IDirect3DTexture9>(static_cast<Texture*>(texture)));
    }

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override
    {
        if (!texture)
            return D3DERR_INVALIDCALL;
        // The reference that the inner call returns passes to the new Texture, which releases it
        // when destroyed; an extra Release here would drop it twice. On failure the caller's
        // pointer is not written.
        IDirect3DTexture9* inner = nullptr;
        HRESULT result = inner_->CreateTexture(width, height, levels, usage, format, pool, &inner, nullptr);
        if (FAILED(result))
            return result;
        *texture = new Texture(inner);
        return S_OK;
    }

    HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) override
    {
        return inner_->UpdateTexture(innerOf<IDirect3DTexture9>(static_cast<Texture*>(source)),
                                     innerOf<IDirect3DTexture9>(static_cast<Texture*>(destination)));
    }

    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override
    {
        if (!buffer)
            return D3DERR_INVALIDCALL;
        // Ownership goes as in CreateTexture: the VertexBuffer wrapper takes over the one
        // reference obtained here.
        IDirect3DVertexBuffer9* inner = nullptr;
        HRESULT result = inner_->CreateVertexBuffer(length, usage, fvf, pool, &inner, nullptr);
        if (FAILED(result))
            return result;
        *buffer = new VertexBuffer(inner);
        return S_OK;
    }

    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override
    {
        // The 0 is the stream offset that Direct3D 9 asks for and Direct3D 8 has no parameter for.
        return inner_->SetStreamSource(stream, innerOf<IDirect3DVertexBuffer9>(static_cast<VertexBuffer*>(buffer)),
                                       0, stride);
    }

    HRESULT SetVertexShader(DWORD handle) override { return inner_->SetFVF(handle); }

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override
    {
        return inner_->DrawPrimitive(type, startVertex, primitiveCount);
    }

    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override
    {
        if (!surface)
            return D3DERR_INVALIDCALL;
        IDirect3DSurface9* inner = nullptr;
        // The first argument picks swap chain 0, which Direct3D 8 callers cannot choose. Each
        // successful call builds a new wrapper, so the caller must release each surface it gets.
        HRESULT result = inner_->GetBackBuffer(0, index, type, &inner);
        if (FAILED(result))
            return result;
        *surface = new Surface(inner);
        return S_OK;
    }

    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count, IDirect3DSurface8* destination,
                      const POINT* destinationPoints) override
    {
        // An array of rectangles with a count of 0 is refused, but without an array the count is
        // ignored and the whole source is copied.
        if (!source || !destination || source == destination || (sourceRects && count == 0) ||
            shouldFail(Fault::CopyRects))
            return D3DERR_INVALIDCALL;
        swr::Surface& from = pixelsOf(source);
        swr::Surface& to = pixelsOf(destination);
        if (from.format() != to.format())
            return D3DERR_INVALIDCALL;
        // Every rectangle is checked before any is copied: a refused call
        // copies nothing.
        struct Copy {
            swr::Rect area;
            int x;
            int y;
        };
        std::vector<Copy> copies;
        // The whole-surface copy is one pass of the same loop, so destinationPoints, if given,
        // must then hold at least one point.
        UINT rectangles = sourceRects ? count : 1;
        for (UINT i = 0; i < rectangles; ++i) {
            swr::Rect area{0, 0, from.width(), from.height()};
            if (sourceRects)
                area = {sourceRects[i].left, sourceRects[i].top, sourceRects[i].right, sourceRects[i].bottom};
            // The target keeps the size of the area: {10, 20, 40, 60} sent to point (100, 50)
            // gives {100, 50, 130, 90}, still 30 wide and 40 high. Without points it lands at (10,
            // 20).
            int x = destinationPoints ? destinationPoints[i].x : area.left;
            int y = destinationPoints ? destinationPoints[i].y : area.top;
            swr::Rect target{x, y, x + area.right - area.left, y + area.bottom - area.top};
            if (!inside(from, area) || !inside(to, target))
                return D3DERR_INVALIDCALL;
            copies.push_back({area, x, y});
        }
        for (const Copy& copy : copies)
            if (!swr::copyRect(from, copy.area, to, copy.x, copy.y))
                return D3DERR_INVALIDCALL;
        return S_OK;
    }
};

} // namespace

IDirect3DDevice8* createDevice(HWND focusWindow, D3DPRESENT_PARAMETERS8& parameters, HRESULT& result)
{
    // The caller's parameters change only once a device exists. On failure null is returned and
    // the reason is left in result, which d3d9::createDevice receives by reference.
    D3DPRESENT_PARAMETERS inner = toDirect3D9(parameters);
    IDirect3DDevice9Ex* device = d3d9::createDevice(false, focusWindow, inner, nullptr, result);
    if (!device)
        return nullptr;
    takeFilledSizes(inner, parameters);
    return new Device(device);
}

} // namespace compat::d3d8
