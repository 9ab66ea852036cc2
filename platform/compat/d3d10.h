#pragma once

// A Direct3D 10 and DXGI shaped device over the software rasterizer: only the
// interfaces, methods and structures the renderer uses. The module
// "d3d10.dll" is found with LoadLibraryW and its entry points with
// GetProcAddress; the compat options decide whether it loads.
//
// As strict as the platform where a renderer could go wrong: the device
// holds a reference to everything bound to it, ResizeBuffers fails while a
// reference to the back buffer is alive, only staging textures map, an
// effect is made only from the compat layer's own effect description, and
// the back buffer holds no useful content after a present.

#include "platform/compat/com.h"
#include "platform/compat/win32.h"
#include "platform/compat/win32_files.h"

#include <cstddef>
#include <cstdint>

inline constexpr UINT D3D10_SDK_VERSION = 29;

inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);
inline constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
inline constexpr HRESULT DXGI_ERROR_MORE_DATA = static_cast<HRESULT>(0x887A0003u);
inline constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);

extern const IID IID_IDXGIDevice;
extern const IID IID_IDXGIAdapter;
extern const IID IID_IDXGIFactory;
extern const IID IID_ID3D10Texture2D;

enum DXGI_FORMAT : DWORD {
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R32G32B32_FLOAT = 6,
    DXGI_FORMAT_R32G32_FLOAT = 16,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    DXGI_FORMAT_BC1_UNORM = 71,
    DXGI_FORMAT_BC2_UNORM = 74,
    DXGI_FORMAT_BC3_UNORM = 77,
};

inline constexpr UINT DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;
inline constexpr UINT DXGI_SWAP_EFFECT_DISCARD = 0;
inline constexpr UINT DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED = 0;
inline constexpr UINT DXGI_MODE_SCALING_UNSPECIFIED = 0;
inline constexpr UINT DXGI_MWA_NO_WINDOW_CHANGES = 0x1;
inline constexpr UINT DXGI_MWA_NO_ALT_ENTER = 0x2;

struct DXGI_RATIONAL {
    UINT Numerator;
    UINT Denominator;
};

struct DXGI_MODE_DESC {
    UINT Width;
    UINT Height;
    DXGI_RATIONAL RefreshRate;
    DXGI_FORMAT Format;
    UINT ScanlineOrdering;
    UINT Scaling;
};

struct DXGI_SAMPLE_DESC {
    UINT Count;
    UINT Quality;
};

struct DXGI_SWAP_CHAIN_DESC {
    DXGI_MODE_DESC BufferDesc;
    DXGI_SAMPLE_DESC SampleDesc;
    UINT BufferUsage;
    UINT BufferCount;
    HWND OutputWindow;
    BOOL Windowed;
    UINT SwapEffect;
    UINT Flags;
};

struct DXGI_ADAPTER_DESC {
    WCHAR Description[128];
    UINT VendorId;
    UINT DeviceId;
    UINT SubSysId;
    UINT Revision;
    SIZE_T DedicatedVideoMemory;
    SIZE_T DedicatedSystemMemory;
    SIZE_T SharedSystemMemory;
};

class IDXGIObject : public IUnknown {
public:
    // The object one level up: the adapter of a device, the factory of an
    // adapter; E_NOINTERFACE for any other interface.
    virtual HRESULT GetParent(REFIID iid, void** parent) = 0;
};

class IDXGIOutput : public IDXGIObject {
public:
    // Null modes: the count. Otherwise at most *count modes; DXGI_ERROR_MORE_DATA
    // when there are more.
    virtual HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* count, DXGI_MODE_DESC* modes) = 0;
};

class IDXGIAdapter : public IDXGIObject {
public:
    virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

class IDXGIFactory : public IDXGIObject {
public:
    virtual HRESULT MakeWindowAssociation(HWND window, UINT flags) = 0;
};

class IDXGIDevice : public IDXGIObject {};

class IDXGISwapChain : public IDXGIObject {
public:
    virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
    virtual HRESULT GetBuffer(UINT buffer, REFIID iid, void** surface) = 0;
    virtual HRESULT SetFullscreenState(BOOL fullScreen, IDXGIOutput* target) = 0;
    virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
    virtual HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
    virtual HRESULT GetContainingOutput(IDXGIOutput** output) = 0;
};

enum D3D10_DRIVER_TYPE : DWORD { D3D10_DRIVER_TYPE_HARDWARE = 0 };
enum D3D10_USAGE : DWORD { D3D10_USAGE_DEFAULT = 0, D3D10_USAGE_IMMUTABLE = 1, D3D10_USAGE_STAGING = 3 };
enum D3D10_MAP : DWORD { D3D10_MAP_READ = 1, D3D10_MAP_WRITE = 2, D3D10_MAP_READ_WRITE = 3 };
enum D3D10_PRIMITIVE_TOPOLOGY : DWORD {
    D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
    D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5,
};
enum D3D10_FILL_MODE : DWORD { D3D10_FILL_SOLID = 3 };
enum D3D10_CULL_MODE : DWORD { D3D10_CULL_NONE = 1, D3D10_CULL_FRONT = 2, D3D10_CULL_BACK = 3 };
enum D3D10_INPUT_CLASSIFICATION : DWORD { D3D10_INPUT_PER_VERTEX_DATA = 0 };

enum D3D10_BLEND : DWORD {
    D3D10_BLEND_ZERO = 1,
    D3D10_BLEND_ONE = 2,
    D3D10_BLEND_SRC_ALPHA = 5,
    D3D10_BLEND_INV_SRC_ALPHA = 6,
};
enum D3D10_BLEND_OP : DWORD { D3D10_BLEND_OP_ADD = 1 };

inline constexpr UINT D3D10_BIND_VERTEX_BUFFER = 0x1;
inline constexpr UINT D3D10_BIND_SHADER_RESOURCE = 0x8;
inline constexpr UINT D3D10_BIND_RENDER_TARGET = 0x20;
inline constexpr UINT D3D10_CPU_ACCESS_WRITE = 0x10000;
inline constexpr UINT D3D10_CPU_ACCESS_READ = 0x20000;
inline constexpr UINT D3D10_COLOR_WRITE_ENABLE_ALL = 0xF;
inline constexpr UINT D3D10_APPEND_ALIGNED_ELEMENT = 0xFFFFFFFFu;

struct D3D10_TEXTURE2D_DESC {
    UINT Width;
    UINT Height;
    UINT MipLevels;
    UINT ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    D3D10_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

struct D3D10_BUFFER_DESC {
    UINT ByteWidth;
    D3D10_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

struct D3D10_SUBRESOURCE_DATA {
    const void* pSysMem;
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};

struct D3D10_MAPPED_TEXTURE2D {
    void* pData;
    UINT RowPitch;
};

struct D3D10_BOX {
    UINT left;
    UINT top;
    UINT front;
    UINT right;
    UINT bottom;
    UINT back;
};

struct D3D10_VIEWPORT {
    int TopLeftX;
    int TopLeftY;
    UINT Width;
    UINT Height;
    float MinDepth;
    float MaxDepth;
};

struct D3D10_BLEND_DESC {
    BOOL AlphaToCoverageEnable;
    BOOL BlendEnable[8];
    D3D10_BLEND SrcBlend;
    D3D10_BLEND DestBlend;
    D3D10_BLEND_OP BlendOp;
    D3D10_BLEND SrcBlendAlpha;
    D3D10_BLEND DestBlendAlpha;
    D3D10_BLEND_OP BlendOpAlpha;
    BYTE RenderTargetWriteMask[8];
};

struct D3D10_RASTERIZER_DESC {
    D3D10_FILL_MODE FillMode;
    D3D10_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    int DepthBias;
    float DepthBiasClamp;
    float SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};

struct D3D10_INPUT_ELEMENT_DESC {
    LPCSTR SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D10_INPUT_CLASSIFICATION InputSlotClass;
    UINT InstanceDataStepRate;
};

struct D3D10_SHADER_RESOURCE_VIEW_DESC {
    DXGI_FORMAT Format;
    UINT ViewDimension;
    UINT MostDetailedMip;
    UINT MipLevels;
};

struct D3D10_PASS_DESC {
    LPCSTR Name;
    UINT Annotations;
    const BYTE* pIAInputSignature;
    SIZE_T IAInputSignatureSize;
};

class ID3D10Resource : public IUnknown {};

class ID3D10Texture2D : public ID3D10Resource {
public:
    virtual void GetDesc(D3D10_TEXTURE2D_DESC* desc) = 0;
    virtual HRESULT Map(UINT subresource, D3D10_MAP type, UINT flags, D3D10_MAPPED_TEXTURE2D* mapped) = 0;
    virtual void Unmap(UINT subresource) = 0;
};

class ID3D10Buffer : public ID3D10Resource {};

class ID3D10View : public IUnknown {
public:
    // The viewed resource, with a reference for the caller.
    virtual void GetResource(ID3D10Resource** resource) = 0;
};

class ID3D10RenderTargetView : public ID3D10View {};

class ID3D10ShaderResourceView : public ID3D10View {
public:
    virtual void GetDesc(D3D10_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};

class ID3D10BlendState : public IUnknown {};
class ID3D10RasterizerState : public IUnknown {};
class ID3D10InputLayout : public IUnknown {};

class ID3D10Device : public IUnknown {
public:
    // IDXGIDevice is the only other interface the device answers.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                    ID3D10Texture2D** texture) = 0;
    virtual HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                 ID3D10Buffer** buffer) = 0;
    virtual HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D10ShaderResourceView** view) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D10Resource* resource, const void* desc,
                                           ID3D10RenderTargetView** view) = 0;
    virtual HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) = 0;
    virtual HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* signature,
                                      SIZE_T signatureSize, ID3D10InputLayout** layout) = 0;
    virtual void OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* views, void* depthStencil) = 0;
    virtual void OMSetBlendState(ID3D10BlendState* state, const float blendFactor[4], UINT sampleMask) = 0;
    virtual void RSSetState(ID3D10RasterizerState* state) = 0;
    virtual void RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) = 0;
    virtual void IASetInputLayout(ID3D10InputLayout* layout) = 0;
    virtual void IASetVertexBuffers(UINT firstSlot, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                                    const UINT* offsets) = 0;
    virtual void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) = 0;
    virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
    virtual void CopyResource(ID3D10Resource* destination, ID3D10Resource* source) = 0;
    virtual void CopySubresourceRegion(ID3D10Resource* destination, UINT destinationSubresource, UINT x, UINT y,
                                       UINT z, ID3D10Resource* source, UINT sourceSubresource,
                                       const D3D10_BOX* sourceBox) = 0;
};

// Effects: techniques, passes and variables belong to their effect (no
// references of their own). Unknown names give objects whose IsValid is
// false and whose calls fail.
class ID3D10EffectPass {
public:
    virtual BOOL IsValid() = 0;
    virtual HRESULT GetDesc(D3D10_PASS_DESC* desc) = 0;
    // Sets the pass's programs with the effect's variables as they are now.
    virtual HRESULT Apply(UINT flags) = 0;

protected:
    ~ID3D10EffectPass() = default;
};

class ID3D10EffectTechnique {
public:
    virtual BOOL IsValid() = 0;
    virtual ID3D10EffectPass* GetPassByIndex(UINT index) = 0;

protected:
    ~ID3D10EffectTechnique() = default;
};

class ID3D10EffectShaderResourceVariable;
class ID3D10EffectMatrixVariable;
class ID3D10EffectVectorVariable;

class ID3D10EffectVariable {
public:
    virtual BOOL IsValid() = 0;
    virtual ID3D10EffectShaderResourceVariable* AsShaderResource() = 0;
    virtual ID3D10EffectMatrixVariable* AsMatrix() = 0;
    virtual ID3D10EffectVectorVariable* AsVector() = 0;

protected:
    ~ID3D10EffectVariable() = default;
};

class ID3D10EffectShaderResourceVariable : public ID3D10EffectVariable {
public:
    virtual HRESULT SetResource(ID3D10ShaderResourceView* view) = 0;

protected:
    ~ID3D10EffectShaderResourceVariable() = default;
};

class ID3D10EffectMatrixVariable : public ID3D10EffectVariable {
public:
    // 16 floats, row after row.
    virtual HRESULT SetMatrix(const float* matrix) = 0;

protected:
    ~ID3D10EffectMatrixVariable() = default;
};

class ID3D10EffectVectorVariable : public ID3D10EffectVariable {
public:
    virtual HRESULT SetFloatVector(const float* vector) = 0;

protected:
    ~ID3D10EffectVectorVariable() = default;
};

class ID3D10Effect : public IUnknown {
public:
    virtual ID3D10EffectVariable* GetVariableByName(LPCSTR name) = 0;
    virtual ID3D10EffectTechnique* GetTechniqueByName(LPCSTR name) = 0;
};

// The entry points of "d3d10.dll", found with GetProcAddress.
using D3D10CreateDeviceAndSwapChainFunction = HRESULT (*)(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE driverType,
                                                           HMODULE software, UINT flags, UINT sdkVersion,
                                                           DXGI_SWAP_CHAIN_DESC* swapChainDesc,
                                                           IDXGISwapChain** swapChain, ID3D10Device** device);
// Effects are made from the compat layer's own effect description, lines of
// words in place of compiled bytecode; any other bytes answer E_FAIL:
//
//   kesto-effect 1
//   cbuffer NAME VARIABLE:float4x4|float4 ...
//   texture NAME
//   sampler NAME linear|point clamp|wrap
//   input POSITION:float3 TEXCOORD:float2
//   technique NAME sampled|sampled-exchanged|colour
//
// The built-in programs a technique names read "Projection", "View" (4 x 4),
// "TexValues" and "SpriteColor" (4 floats), the texture "Texture" and the
// sampler "samLinear": the description declares them all. sampled is the
// texel times the colour, sampled-exchanged the same with the texel's red
// and blue exchanged, colour the colour alone; the vertex program is
// position x View x Projection, and the texture coordinate TexValues.xy +
// (u, v) x TexValues.zw.
using D3D10CreateEffectFromMemoryFunction = HRESULT (*)(const void* data, SIZE_T size, UINT flags,
                                                         ID3D10Device* device, void* pool, ID3D10Effect** effect);
