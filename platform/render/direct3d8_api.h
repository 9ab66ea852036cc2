/*
 * Adapts the renderer template to the older interface: the aliases name its types, and the static
 * functions hide calls whose arguments or meaning differ. Function names and parameters match
 * those of Direct3D9Api, so one template body compiles with both. Nothing is stored here; results
 * pass straight back to the renderer, which owns and releases the objects it receives.
 */
#pragma once

// The Direct3D 8 calls where the Direct3D renderers' shared design meets an
// interface family (see Direct3DRenderer and Direct3D9Api).

#include "platform/compat/d3d8.h"

namespace kesto {

struct Direct3D8Api {
    using Direct3D = IDirect3D8;
    using Device = IDirect3DDevice8;
    using Texture = IDirect3DTexture8;
    using Surface = IDirect3DSurface8;
    using VertexBuffer = IDirect3DVertexBuffer8;
    using PresentParameters = D3DPRESENT_PARAMETERS8;
    using AdapterIdentifier = D3DADAPTER_IDENTIFIER8;

    // In this interface the field concerns full screen, and a windowed device accepts just the
    // default value, so one setting fits both cases.
    static void setPresentationInterval(PresentParameters& parameters)
    {
        parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }

    static HRESULT createDevice(Direct3D* direct3d, HWND window, PresentParameters& parameters, Device** device)
    {
        // Vertices are processed on the CPU, so a HAL device without hardware transforms will do.
        // The parameters go by address because the runtime may write corrected back buffer values
        // into them.
        return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &parameters, device);
    }

    static HRESULT createTexture(Device* device, UINT width, UINT height, DWORD usage, D3DFORMAT format,
                                 D3DPOOL pool, Texture** texture)
    {
        return device->CreateTexture(width, height, 1, usage, format, pool, texture);
    }

    static HRESULT createVertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                      VertexBuffer** buffer)
    {
        return device->CreateVertexBuffer(length, usage, fvf, pool, buffer);
    }

    static HRESULT lockVertexBuffer(VertexBuffer* buffer, void** data)
    {
        // Lock wants a BYTE pointer here, while the shared signature hands out void; the local
        // bridges the two without a cast. Offset 0 with size 0 locks the whole buffer.
        BYTE* bytes = nullptr;
        HRESULT result = buffer->Lock(0, 0, &bytes, 0);
        *data = bytes;
        return result;
    }

    // Direct3D 8 has no sampler states: stage 0's own states clamp and
    // filter bilinearly.
    static void setSamplerStates(Device* device)
    {
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    }

    // The vertex format is a fixed-function vertex shader; the stream has
    // no offset.
    static void bindVertices(Device* device, VertexBuffer* buffer, UINT stride, DWORD fvf)
    {
        device->SetStreamSource(0, buffer, stride);
        device->SetVertexShader(fvf);
    }

    static HRESULT getBackBuffer(Device* device, Surface** surface)
    {
        return device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface);
    }

    static HRESULT copyToCaptureTarget(Device* device, Surface* backBuffer, Surface* target, const RECT& area)
    {
        // With no destination points the rectangle lands at its own source position. CopyRects
        // neither scales nor converts, so both surfaces must share a format.
        return device->CopyRects(backBuffer, &area, 1, target, nullptr);
    }

    static HRESULT copyToReadback(Device* device, Surface* target, Surface* readback)
    {
        // Null rectangles copy the entire surface, so both textures need the same size.
        return device->CopyRects(target, nullptr, 0, readback, nullptr);
    }

    // The adapter lists the modes of every format together: only the
    // 32-bit ones are scored.
    template <class Score>
    static void forEachDisplayMode(Direct3D* direct3d, Score&& score)
    {
        UINT count = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode{};
            if (SUCCEEDED(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode)) &&
                mode.Format == D3DFMT_X8R8G8B8)
                score(mode);
        }
    }
};

} // namespace kesto
