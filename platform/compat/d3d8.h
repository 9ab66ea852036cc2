#pragma once

// A Direct3D 8 shaped device: the older interface family, as thin wrappers
// over the Direct3D 9 device of this layer, so both draw alike. The module
// "d3d8.dll" is found with LoadLibraryW and its entry point with
// GetProcAddress; the compat options decide whether it loads.
//
// Where the interfaces differ the wrappers keep Direct3D 8's rules: sampler
// settings are texture stage states (wrap and point until set), the vertex
// format is set as a fixed-function vertex shader, the stream has no offset,
// textures have no shared handle, capture goes through CopyRects, and the
// adapter lists its modes of every format together. Reset is as strict as
// the plain Direct3D 9 device's. Formats, pools, states and the structures
// both families share come from the Direct3D 9 header.

#include "platform/compat/d3d9.h"

// Direct3D 8's SDK version (its headers call it D3D_SDK_VERSION too).
inline constexpr UINT D3D8_SDK_VERSION = 220;

// The sampler settings of Direct3D 8, as texture stage states.
inline constexpr auto D3DTSS_ADDRESSU = static_cast<D3DTEXTURESTAGESTATETYPE>(13);
inline constexpr auto D3DTSS_ADDRESSV = static_cast<D3DTEXTURESTAGESTATETYPE>(14);
inline constexpr auto D3DTSS_MAGFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(16);
inline constexpr auto D3DTSS_MINFILTER = static_cast<D3DTEXTURESTAGESTATETYPE>(17);

// Direct3D 8's presentation record: no MultiSampleQuality, and the
// full-screen presentation interval under its own name.
struct D3DPRESENT_PARAMETERS8 {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
};

struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512];
    char Description[512];
};

class IDirect3DSurface8 : public IUnknown {
public:
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture8 : public IUnknown {};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
public:
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;
};

class IDirect3DVertexBuffer8 : public IUnknown {
public:
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

class IDirect3DDevice8 : public IUnknown {
public:
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS8* parameters) = 0;
    virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** texture) = 0;
    virtual HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** buffer) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;
    // A fixed-function vertex format (FVF code) stands for a vertex shader.
    virtual HRESULT SetVertexShader(DWORD handle) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
    virtual HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) = 0;
    // Copies rectangles between surfaces of one format without stretching;
    // no rectangles copy the whole source, no points keep the positions.
    virtual HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                              IDirect3DSurface8* destination, const POINT* destinationPoints) = 0;
};

class IDirect3D8 : public IUnknown {
public:
    // The modes of every format, together.
    virtual UINT GetAdapterModeCount(UINT adapter) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS8* parameters, IDirect3DDevice8** device) = 0;
};

// The entry point of "d3d8.dll", found with GetProcAddress.
using Direct3DCreate8Function = IDirect3D8* (*)(UINT sdkVersion);
