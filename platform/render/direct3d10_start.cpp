// The Direct3D 10 renderer's start: the library, the device and swap chain,
// the objects made once, and those rebuilt whenever the size changes.

#include "platform/compat/u16.h"
#include "platform/render/capture_support.h"
#include "platform/render/direct3d10_effect.h"
#include "platform/render/direct3d10_renderer.h"
#include "platform/render/direct3d_renderer.h"
#include "platform/render/display.h"
#include "platform/render/temp_textures.h"

#include <cstring>

namespace kesto {
namespace {

// The unit quad in triangle-strip order: x, y, z, u, v.
constexpr float kQuadVertices[4][5] = {
    {-0.5f, -0.5f, 0.5f, 1.0f, 1.0f},
    {0.5f, -0.5f, 0.5f, 0.0f, 1.0f},
    {-0.5f, 0.5f, 0.5f, 1.0f, 0.0f},
    {0.5f, 0.5f, 0.5f, 0.0f, 0.0f},
};
// Five floats of 4 bytes per vertex. It must change together with kQuadVertices and the element
// offsets in createQuad.
constexpr UINT kQuadStride = 20;

// The smallest power of two not below the value: 720 gives 1024, 1024 stays 1024, and 0 gives 1.
UINT sideAtLeast(UINT value)
{
    UINT side = 1;
    while (side < value)
        side <<= 1;
    return side;
}

// Colour becomes source x source alpha + target x `destination`. With alpha 0.25, the inverse
// factor keeps 0.75 of the target, while ONE keeps all of it and so brightens. Both alpha factors
// are zero, so while blending is on the target's alpha is written as 0.
D3D10_BLEND_DESC blendDescription(bool enabled, D3D10_BLEND destination)
{
    D3D10_BLEND_DESC desc{};
    desc.BlendEnable[0] = enabled ? TRUE : FALSE;
    desc.SrcBlend = D3D10_BLEND_SRC_ALPHA;
    desc.DestBlend = destination;
    desc.BlendOp = D3D10_BLEND_OP_ADD;
    desc.SrcBlendAlpha = D3D10_BLEND_ZERO;
    desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    for (BYTE& mask : desc.RenderTargetWriteMask)
        mask = D3D10_COLOR_WRITE_ENABLE_ALL;
    return desc;
}

} // namespace

// Until the renderer object exists, each failure releases what was made by hand; from then on the
// destructor does it. The caller owns the renderer answered.
Renderer* Direct3D10Renderer::create(HWND window)
{
    HMODULE library = LoadLibraryW(u"d3d10.dll");
    if (!library)
        return nullptr;
    // A null entry point is tested together with the device call below, so both failures share one
    // cleanup.
    auto createDevice = reinterpret_cast<D3D10CreateDeviceAndSwapChainFunction>(
        GetProcAddress(library, "D3D10CreateDeviceAndSwapChain"));
    RECT client{};
    GetClientRect(window, &client);
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc.Width = static_cast<UINT>(client.right - client.left);
    desc.BufferDesc.Height = static_cast<UINT>(client.bottom - client.top);
    desc.BufferDesc.RefreshRate = {60, 1};
    desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
    desc.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = window;
    // The chain starts windowed whatever the settings say; changeDisplayMode is what moves it to
    // full screen.
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10Device* device = nullptr;
    if (!createDevice || FAILED(createDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION,
                                             &desc, &swapChain, &device))) {
        releaseObject(swapChain);
        releaseObject(device);
        FreeLibrary(library);
        return nullptr;
    }
    // The renderer now owns the library, the chain and the device. Its other pointers start null,
    // so it can be deleted after initialise stopped at any step.
    auto* renderer = new Direct3D10Renderer(library, window, swapChain, device);
    if (renderer->initialise())
        return renderer;
    delete renderer;
    return nullptr;
}

Direct3D10Renderer::Direct3D10Renderer(HMODULE library, HWND window, IDXGISwapChain* swapChain, ID3D10Device* device)
    : library_(library), window_(window), swapChain_(swapChain), device_(device)
{
}

Direct3D10Renderer::~Direct3D10Renderer()
{
    // A swap chain is released windowed.
    swapChain_->SetFullscreenState(FALSE, nullptr);
    // The objects made from the device go before the device itself, and the library goes last,
    // because the code that releases them lives in it.
    releaseObject(quad_);
    releaseObject(inputLayout_);
    releaseSizeDependent();
    releaseObject(rasterizerState_);
    releaseObject(blendAlpha_);
    releaseObject(blendAdd_);
    releaseObject(blendOff_);
    releaseObject(effect_);
    releaseObject(renderTargetView_);
    releaseObject(swapChain_);
    releaseObject(device_);
    FreeLibrary(library_);
}

// The order matters. readAdapter decides captureSupported_, which createSizeDependent reads;
// createEffect supplies the technique whose signature createQuad needs; and setBlendMode needs the
// states from createStates. A false answer leaves the objects made so far to the destructor.
bool Direct3D10Renderer::initialise()
{
    if (!createTargetView() || !readAdapter())
        return false;
    device_->OMSetRenderTargets(1, &renderTargetView_, nullptr);
    chooseFullScreenMode();
    setViewport();
    if (!createEffect() || !createStates() || !createRasterizerState() || !createSizeDependent() || !createQuad())
        return false;
    // The look of a new Direct3D 9 device: alpha blending, textures
    // multiplied by the colour.
    setBlendMode(1);
    notifyDeviceStatesReset();
    return true;
}

bool Direct3D10Renderer::createTargetView()
{
    ID3D10Texture2D* backBuffer = nullptr;
    if (FAILED(swapChain_->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer))))
        return false;
    HRESULT result = device_->CreateRenderTargetView(backBuffer, nullptr, &renderTargetView_);
    // The view holds the buffer by itself. This extra reference must go, as ResizeBuffers fails
    // while any is held.
    backBuffer->Release();
    return SUCCEEDED(result);
}

// Walks from the device to its adapter and on to the factory that made it; the first failing step
// ends the chain, and what was obtained is released either way.
bool Direct3D10Renderer::readAdapter()
{
    IDXGIDevice* dxgiDevice = nullptr;
    IDXGIAdapter* adapter = nullptr;
    IDXGIFactory* factory = nullptr;
    DXGI_ADAPTER_DESC desc{};
    bool read = SUCCEEDED(device_->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(&dxgiDevice))) &&
                SUCCEEDED(dxgiDevice->GetParent(IID_IDXGIAdapter, reinterpret_cast<void**>(&adapter))) &&
                SUCCEEDED(adapter->GetDesc(&desc)) &&
                SUCCEEDED(adapter->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)));
    if (read) {
        // Neither Alt+Enter nor anything else lets the platform change the
        // window by itself.
        factory->MakeWindowAssociation(window_, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
        // The first term is widened so that the sum is made in 64 bits: 512 MB dedicated and 1024
        // MB shared pass 32 bits on larger cards but here give 1536 after the shift by 20.
        std::uint64_t bytes = std::uint64_t{desc.DedicatedVideoMemory} + desc.DedicatedSystemMemory +
                              desc.SharedSystemMemory;
        adapterMemoryMB_ = static_cast<unsigned>(bytes >> 20);
        std::u16string_view name(desc.Description);
        // Whether the display can be captured is decided from the adapter's name. When it cannot,
        // no capture texture is made and captureDisplay answers false.
        captureSupported_ = captureWorks(compat::utf16ToUtf8(name.substr(0, std::size(desc.Description))));
    }
    releaseObject(factory);
    releaseObject(adapter);
    releaseObject(dxgiDevice);
    return read;
}

bool Direct3D10Renderer::backBufferSize(UINT& width, UINT& height)
{
    DXGI_SWAP_CHAIN_DESC desc{};
    if (FAILED(swapChain_->GetDesc(&desc)))
        return false;
    width = desc.BufferDesc.Width;
    height = desc.BufferDesc.Height;
    return true;
}

void Direct3D10Renderer::setViewport()
{
    UINT width = 0;
    UINT height = 0;
    // Taken from the swap chain, not the window, so the viewport matches the buffer being drawn
    // to. If the description cannot be read, the viewport is 0 x 0.
    backBufferSize(width, height);
    D3D10_VIEWPORT viewport{0, 0, width, height, 0.0f, 1.0f};
    device_->RSSetViewports(1, &viewport);
}

bool Direct3D10Renderer::createEffect()
{
    auto create = reinterpret_cast<D3D10CreateEffectFromMemoryFunction>(
        GetProcAddress(library_, "D3D10CreateEffectFromMemory"));
    if (!create || FAILED(create(kDirect3D10Effect, std::strlen(kDirect3D10Effect), 0, device_, nullptr, &effect_)))
        return false;
    // These names must match the text in kDirect3D10Effect. An unknown name gives an invalid
    // object, not null, so the lookups can be chained and checked together at the end. The
    // techniques and variables belong to effect_ and are never released on their own.
    techniqueDds_ = effect_->GetTechniqueByName("RenderDDS");
    techniqueRaw_ = effect_->GetTechniqueByName("RenderRaw");
    techniqueNoTexture_ = effect_->GetTechniqueByName("RenderNoTex");
    textureVariable_ = effect_->GetVariableByName("Texture")->AsShaderResource();
    projectionVariable_ = effect_->GetVariableByName("Projection")->AsMatrix();
    viewVariable_ = effect_->GetVariableByName("View")->AsMatrix();
    texValuesVariable_ = effect_->GetVariableByName("TexValues")->AsVector();
    spriteColourVariable_ = effect_->GetVariableByName("SpriteColor")->AsVector();
    return techniqueDds_->IsValid() && techniqueRaw_->IsValid() && techniqueNoTexture_->IsValid() &&
           textureVariable_->IsValid() && projectionVariable_->IsValid() && viewVariable_->IsValid() &&
           texValuesVariable_->IsValid() && spriteColourVariable_->IsValid();
}

bool Direct3D10Renderer::createStates()
{
    D3D10_BLEND_DESC alpha = blendDescription(true, D3D10_BLEND_INV_SRC_ALPHA);
    D3D10_BLEND_DESC add = blendDescription(true, D3D10_BLEND_ONE);
    D3D10_BLEND_DESC off = blendDescription(false, D3D10_BLEND_INV_SRC_ALPHA);
    return SUCCEEDED(device_->CreateBlendState(&alpha, &blendAlpha_)) &&
           SUCCEEDED(device_->CreateBlendState(&add, &blendAdd_)) &&
           SUCCEEDED(device_->CreateBlendState(&off, &blendOff_));
}

bool Direct3D10Renderer::createRasterizerState()
{
    D3D10_RASTERIZER_DESC desc{};
    desc.FillMode = D3D10_FILL_SOLID;
    // With no culling, a world matrix that mirrors the quad and so reverses its winding still
    // draws it.
    desc.CullMode = D3D10_CULL_NONE;
    if (FAILED(device_->CreateRasterizerState(&desc, &rasterizerState_)))
        return false;
    device_->RSSetState(rasterizerState_);
    return true;
}

bool Direct3D10Renderer::createSizeDependent()
{
    // Must run before the page size is read, because the textures below have to have the size it
    // settles on.
    fitTempTextures();
    auto pageWidth = static_cast<UINT>(textureSettings().tempPageWidth);
    auto pageHeight = static_cast<UINT>(textureSettings().tempPageHeight);
    HRESULT result = S_OK;
    // The page is a pair: the processor writes to this staging texture, which shaders cannot read,
    // and unlockTempTexture copies it to tempDrawable_. Both need the same size and format for
    // that copy. If this one cannot be made, lockTempTexture answers null.
    tempStaging_ = createTexture2D(pageWidth, pageHeight, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_STAGING, 0,
                                   D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE, nullptr, 0, result);
    if (!tempStaging_)
        return false;
    if (captureSupported_) {
        UINT width = 0;
        UINT height = 0;
        if (!backBufferSize(width, height))
            return false;
        // Sides are rounded up to powers of two, so a 1280 x 720 buffer gets a 2048 x 1024
        // texture. It is never smaller than the buffer, so the whole picture can be copied to its
        // corner.
        captureStaging_ = createTexture2D(sideAtLeast(width), sideAtLeast(height), DXGI_FORMAT_R8G8B8A8_UNORM,
                                          D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE,
                                          nullptr, 0, result);
        if (!captureStaging_)
            return false;
    }
    tempDrawable_ = createTexture2D(pageWidth, pageHeight, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT,
                                    D3D10_BIND_SHADER_RESOURCE, 0, nullptr, 0, result);
    return tempDrawable_ && SUCCEEDED(device_->CreateShaderResourceView(tempDrawable_, nullptr, &tempView_));
}

// Used by both rebuild and the destructor. The view goes before the texture it shows, and the
// temporary pages are reset because their contents go with these textures.
void Direct3D10Renderer::releaseSizeDependent()
{
    releaseObject(tempView_);
    releaseObject(tempDrawable_);
    releaseObject(tempStaging_);
    resetTempTextures();
    releaseObject(captureStaging_);
}

bool Direct3D10Renderer::createQuad()
{
    // The texture coordinate starts at byte 12, after the three position floats.
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    D3D10_PASS_DESC pass{};
    // The layout is checked against the vertex input of RenderDDS and then serves the other two
    // techniques as well, since the effect has one vertex program.
    if (FAILED(techniqueDds_->GetPassByIndex(0)->GetDesc(&pass)) ||
        FAILED(device_->CreateInputLayout(elements, 2, pass.pIAInputSignature, pass.IAInputSignatureSize,
                                          &inputLayout_)))
        return false;
    device_->IASetInputLayout(inputLayout_);
    D3D10_BUFFER_DESC desc{sizeof kQuadVertices, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA data{kQuadVertices, 0, 0};
    if (FAILED(device_->CreateBuffer(&desc, &data, &quad_)))
        return false;
    UINT stride = kQuadStride;
    UINT offset = 0;
    // Bound once here and not again for each draw; drawQuad relies on the buffer, layout and strip
    // order staying set.
    device_->IASetVertexBuffers(0, 1, &quad_, &stride, &offset);
    device_->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    return true;
}

// Whatever refers to the back buffer has to be unbound and released before ResizeBuffers, and
// everything measured from it made again afterwards: view, viewport, then the page and capture
// textures.
void Direct3D10Renderer::rebuild()
{
    releaseSizeDependent();
    device_->RSSetState(nullptr);
    releaseObject(rasterizerState_);
    device_->OMSetRenderTargets(0, nullptr, nullptr);
    releaseObject(renderTargetView_);
    // The size the view is laid out in, as every back end's buffer has.
    int width = 0;
    int height = 0;
    getWindowClientSize(width, height);
    DXGI_SWAP_CHAIN_DESC desc{};
    // Read so that the buffer count and format can be passed on unchanged; the size alone is new.
    swapChain_->GetDesc(&desc);
    swapChain_->ResizeBuffers(desc.BufferCount, static_cast<UINT>(width), static_cast<UINT>(height),
                              desc.BufferDesc.Format, 0);
    if (createTargetView())
        device_->OMSetRenderTargets(1, &renderTargetView_, nullptr);
    // Comes after the resize because it asks the swap chain for its new size.
    setViewport();
    createRasterizerState();
    createSizeDependent();
}

ID3D10Texture2D* Direct3D10Renderer::createTexture2D(UINT width, UINT height, DXGI_FORMAT format, D3D10_USAGE usage,
                                                     UINT bind, UINT cpuAccess, const void* bytes, UINT pitch,
                                                     HRESULT& result)
{
    // One mip level, one slice, no multisampling. Without `bytes` the contents start undefined,
    // which an immutable texture does not allow, so createTexture must pass some. The result goes
    // back to the caller because createTexture treats E_INVALIDARG differently from other
    // failures.
    D3D10_TEXTURE2D_DESC desc{width, height, 1, 1, format, {1, 0}, usage, bind, cpuAccess, 0};
    D3D10_SUBRESOURCE_DATA data{bytes, pitch, 0};
    ID3D10Texture2D* texture = nullptr;
    result = device_->CreateTexture2D(&desc, bytes ? &data : nullptr, &texture);
    return SUCCEEDED(result) ? texture : nullptr;
}

} // namespace kesto
