// The Direct3D 8 textures, surfaces and vertex buffers, and the translation
// of the presentation record.

#include "platform/compat/d3d8_objects.h"

namespace compat::d3d8 {

// Object passes this function to CountedObject as a template argument, so devices, adapter
// objects, textures, surfaces and buffers all share one count.
int& liveObjects()
{
    static int count = 0;
    return count;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    // The new Surface takes over the reference obtained here. On failure the caller's pointer
    // stays unwritten.
    IDirect3DSurface9* inner = nullptr;
    HRESULT result = inner_->GetSurfaceLevel(level, &inner);
    if (FAILED(result))
        return result;
    *surface = new Surface(inner);
    return S_OK;
}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    // A BYTE** does not convert to the void** that the inner Lock takes, so a local pointer stands
    // between them and is copied out only on success.
    void* bytes = nullptr;
    HRESULT result = inner_->Lock(offset, size, &bytes, flags);
    if (SUCCEEDED(result))
        *data = static_cast<BYTE*>(bytes);
    return result;
}

D3DPRESENT_PARAMETERS toDirect3D9(const D3DPRESENT_PARAMETERS8& parameters)
{
    // Zeroing first matters for MultiSampleQuality, which Direct3D 8's record lacks and no line
    // below sets: it stays 0.
    D3DPRESENT_PARAMETERS out{};
    out.BackBufferWidth = parameters.BackBufferWidth;
    out.BackBufferHeight = parameters.BackBufferHeight;
    out.BackBufferFormat = parameters.BackBufferFormat;
    out.BackBufferCount = parameters.BackBufferCount;
    out.MultiSampleType = parameters.MultiSampleType;
    out.SwapEffect = parameters.SwapEffect;
    out.hDeviceWindow = parameters.hDeviceWindow;
    out.Windowed = parameters.Windowed;
    out.EnableAutoDepthStencil = parameters.EnableAutoDepthStencil;
    out.AutoDepthStencilFormat = parameters.AutoDepthStencilFormat;
    out.Flags = parameters.Flags;
    out.FullScreen_RefreshRateInHz = parameters.FullScreen_RefreshRateInHz;
    out.PresentationInterval = parameters.FullScreen_PresentationInterval;
    return out;
}

// Only the sizes go back; all other fields keep what the caller asked for.
void takeFilledSizes(const D3DPRESENT_PARAMETERS& filled, D3DPRESENT_PARAMETERS8& parameters)
{
    parameters.BackBufferWidth = filled.BackBufferWidth;
    parameters.BackBufferHeight = filled.BackBufferHeight;
}

} // namespace compat::d3d8
