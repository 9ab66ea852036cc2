/*
 * Declares the constants, records and abstract interfaces through which a renderer drives the
 * device, with no implementation. An entry point yields an IDirect3D9 or IDirect3D9Ex object,
 * which lists display modes and creates the device; the device in turn creates textures and vertex
 * buffers and hands out its back buffer. Objects are reference counted through IUnknown, and new
 * ones come back through out parameters beside an HRESULT. The Direct3D 8 wrappers pass most of
 * these values and records straight through, so a change to a number or a layout reaches both
 * families.
 */
#pragma once

// A Direct3D 9 (and 9Ex) shaped device over the software rasterizer: only
// the interfaces, methods and states the renderer uses. The module
// "d3d9.dll" is found with LoadLibraryW and its entry points with
// GetProcAddress; the compat options decide whether it loads.
//
// The device is as strict as Direct3D 9 where a renderer could go wrong: a
// plain device refuses Reset while DEFAULT-pool resources are alive, a 9Ex
// device refuses MANAGED textures, states start at their defaults (wrap
// addressing, point filtering, culling and lighting on), and the back buffer
// holds no useful content after a present.

#include "platform/compat/com.h"
#include "platform/compat/win32.h"

#include <cstdint>

// Direct3D 8 has its own number, 220, under a different name, since its header includes this one
// and two constants of one name would clash.
inline constexpr UINT D3D_SDK_VERSION = 32;
inline constexpr UINT D3DADAPTER_DEFAULT = 0;

// The literals are unsigned because they exceed the largest signed 32-bit value; the cast makes
// them negative, which is what FAILED tests for.
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);

// The DXT values are four-character codes with the first letter in the lowest byte: 0x31545844
// holds 0x44 'D', 0x58 'X', 0x54 'T' and 0x31 '1'.
enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_DXT1 = 0x31545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT5 = 0x35545844,
};

enum D3DPOOL : DWORD { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1 };
enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };
enum D3DSCANLINEORDERING : DWORD { D3DSCANLINEORDERING_PROGRESSIVE = 1 };
enum D3DBACKBUFFER_TYPE : DWORD { D3DBACKBUFFER_TYPE_MONO = 0 };
enum D3DPRIMITIVETYPE : DWORD { D3DPT_TRIANGLESTRIP = 5 };
enum D3DTEXTUREFILTERTYPE : DWORD { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };
enum D3DTEXTUREADDRESS : DWORD { D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3 };
// The name tells which winding is dropped, not which is kept: D3DCULL_CCW discards
// counterclockwise triangles.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// SRCALPHA with INVSRCALPHA gives ordinary transparency: at a source alpha of 0.25 the result is
// 0.25 of the source plus 0.75 of the destination.
enum D3DBLEND : DWORD { D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6 };

// The values are sparse, from 2 to 256, so they suit a switch better than a direct array index.
enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_WORLD = 256,
};

enum D3DRENDERSTATETYPE : DWORD {
    D3DRS_ZENABLE = 7,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_LIGHTING = 137,
};

// The fixed DWORD type makes each 32-bit number a valid value of this enum. The Direct3D 8 header
// relies on that when it casts 13, 14, 16 and 17, which have no enumerator here.
enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};

// These numbers overlap the stage states: 1 is D3DSAMP_ADDRESSU here but D3DTSS_COLOROP there. A
// sampler setting must therefore go through SetSamplerState.
enum D3DSAMPLERSTATETYPE : DWORD {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
};

// Texture stage operations and arguments.
inline constexpr DWORD D3DTOP_DISABLE = 1;
inline constexpr DWORD D3DTOP_SELECTARG1 = 2;
inline constexpr DWORD D3DTOP_SELECTARG2 = 3;
// Multiplies the two arguments channel by channel, so 0.5 by 0.5 gives 0.25.
inline constexpr DWORD D3DTOP_MODULATE = 4;
inline constexpr DWORD D3DTA_DIFFUSE = 0;
inline constexpr DWORD D3DTA_CURRENT = 1;
inline constexpr DWORD D3DTA_TEXTURE = 2;
inline constexpr DWORD D3DTA_TFACTOR = 3;
inline constexpr DWORD D3DTTFF_DISABLE = 0;
inline constexpr DWORD D3DTTFF_COUNT2 = 2;

inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
inline constexpr DWORD D3DLOCK_NOSYSLOCK = 0x800;
// Format bits are combined with or: D3DFVF_XYZ | D3DFVF_TEX1 is 0x102, three position floats and
// then two texture coordinates, a stride of 20 bytes.
inline constexpr DWORD D3DFVF_XYZ = 0x002;
inline constexpr DWORD D3DFVF_TEX1 = 0x100;
inline constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;

// Direct3D multiplies row vectors from the left, so a translation sits in the last row, m[3][0] to
// m[3][2].
struct D3DMATRIX {
    float m[4][4];
};

// The Direct3D 8 mode list fills this by position, as width, height, refresh rate and format.
// Swapping two of the UINT fields would still compile and mix up the values.
struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DDISPLAYMODEEX {
    UINT Size;
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
    D3DSCANLINEORDERING ScanLineOrdering;
};

// Used in both directions, as the device writes back the sizes it took. MultiSampleQuality shifts
// the fields after it relative to Direct3D 8's record, so the two are translated field by field
// and never cast.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

// Driver and Description have the same lengths as in Direct3D 8's record, whose two fields are
// also filled by d3d9::describeAdapter.
struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
};

// Pitch is the distance in bytes from one row to the next and can exceed the width of the pixels;
// for the DXT formats a row is a row of 4 by 4 blocks.
struct D3DLOCKED_RECT {
    int Pitch;
    void* pBits;
};

class IDirect3DSurface9 : public IUnknown {
public:
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public IUnknown {};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
};

class IDirect3DVertexBuffer9 : public IUnknown {
public:
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

// A frame runs BeginScene, the state and draw calls, EndScene and then Present.
class IDirect3DDevice9 : public IUnknown {
public:
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture, HANDLE* sharedHandle) = 0;
    virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
    virtual HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface9** surface) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                                const RECT* destinationRect, D3DTEXTUREFILTERTYPE filter) = 0;
    // Brings rendered pixels into a system memory surface, where LockRect can read them.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) = 0;
};

// The type alone does not show a 9Ex device: the Direct3D 8 wrapper holds its plain device through
// this interface too.
class IDirect3DDevice9Ex : public IDirect3DDevice9 {
public:
    virtual HRESULT ResetEx(D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* fullScreenMode) = 0;
    virtual HRESULT PresentEx(const RECT* source, const RECT* destination, HWND window, const void* dirtyRegion,
                              DWORD flags) = 0;
};

class IDirect3D9 : public IUnknown {
public:
    // Counts the modes of one format only, and EnumAdapterModes takes its index within that same
    // format.
    virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

class IDirect3D9Ex : public IDirect3D9 {
public:
    virtual HRESULT CreateDeviceEx(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                                   D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* fullScreenMode,
                                   IDirect3DDevice9Ex** device) = 0;
};

// The entry points of "d3d9.dll", found with GetProcAddress.
using Direct3DCreate9Function = IDirect3D9* (*)(UINT sdkVersion);
using Direct3DCreate9ExFunction = HRESULT (*)(UINT sdkVersion, IDirect3D9Ex** direct3d);
