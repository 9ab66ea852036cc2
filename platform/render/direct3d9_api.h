/*
 * Gives the renderer template its newer set of types and calls, which the 9Ex renderer also
 * inherits. The functions are stateless, and a change of name or parameters here must be matched
 * in Direct3D8Api, because the same template code calls both. The capture calls form a chain:
 * getBackBuffer fetches the source, copyToCaptureTarget moves it to a render target and
 * copyToReadback brings that to memory the CPU can lock.
 */
#pragma once

// The Direct3D 9 calls where the Direct3D renderers' shared design meets an
// interface family (see Direct3DRenderer).

#include "platform/compat/d3d9.h"

namespace kesto {

struct Direct3D9Api {
    using Direct3D = IDirect3D9;
    using Device = IDirect3DDevice9;
    using Texture = IDirect3DTexture9;
    using Surface = IDirect3DSurface9;
    using VertexBuffer = IDirect3DVertexBuffer9;
    using PresentParameters = D3DPRESENT_PARAMETERS;
    using AdapterIdentifier = D3DADAPTER_IDENTIFIER9;

    static void setPresentationInterval(PresentParameters& parameters)
    {
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }

    static HRESULT createDevice(Direct3D* direct3d, HWND window, PresentParameters& parameters, Device** device)
    {
        return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &parameters, device);
    }

    static HRESULT createTexture(Device* device, UINT width, UINT height, DWORD usage, D3DFORMAT format,
                                 D3DPOOL pool, Texture** texture)
    {
        return device->CreateTexture(width, height, 1, usage, format, pool, texture, nullptr);
    }

    static HRESULT createVertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                      VertexBuffer** buffer)
    {
        return device->CreateVertexBuffer(length, usage, fvf, pool, buffer, nullptr);
    }

    static HRESULT lockVertexBuffer(VertexBuffer* buffer, void** data) { return buffer->Lock(0, 0, data, 0); }

    // Clamped, bilinear sampling of stage 0.
    static void setSamplerStates(Device* device)
    {
        // Under the default wrap mode, bilinear filtering at a texture's edge would blend in
        // texels from the opposite side.
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    }

    static void bindVertices(Device* device, VertexBuffer* buffer, UINT stride, DWORD fvf)
    {
        device->SetStreamSource(0, buffer, 0, stride);
        device->SetFVF(fvf);
    }

    static HRESULT getBackBuffer(Device* device, Surface** surface)
    {
        // The first 0 is the swap chain, the second the back buffer in it. The surface comes with
        // a reference the caller must release.
        return device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, surface);
    }

    // The area of the back buffer into the render-target texture's level,
    // then that level into system memory.
    static HRESULT copyToCaptureTarget(Device* device, Surface* backBuffer, Surface* target, const RECT& area)
    {
        // Equal rectangles mean a copy without scaling. From a back buffer, StretchRect needs a
        // render target as its destination, so the target texture must be created with that usage.
        return device->StretchRect(backBuffer, &area, target, &area, D3DTEXF_NONE);
    }

    static HRESULT copyToReadback(Device* device, Surface* target, Surface* readback)
    {
        // The whole surface is copied, so size and format must match and the readback must be in
        // system memory.
        return device->GetRenderTargetData(target, readback);
    }

    // Calls score(mode) for each 32-bit display mode of the default adapter
    // that enumerates.
    template <class Score>
    static void forEachDisplayMode(Direct3D* direct3d, Score&& score)
    {
        // The count and the index both belong to the list for this one format, so the two calls
        // must name the same format.
        UINT count = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode{};
            if (SUCCEEDED(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode)))
                score(mode);
        }
    }
};

} // namespace kesto
