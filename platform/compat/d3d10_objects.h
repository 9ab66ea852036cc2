#pragma once

// The objects behind the Direct3D 10 and DXGI interfaces: reference counting
// with a count of live objects, resources over the rasterizer's surfaces, and
// what an effect pass hands the device.

#include "platform/compat/d3d10.h"
#include "platform/compat/ref_counted.h"
#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/surface.h"

#include <memory>
#include <utility>
#include <vector>

namespace compat::d3d10 {

// Objects of the library alive now (DXGI's included).
int& liveObjects();
// The flags the last MakeWindowAssociation gave.
UINT& windowAssociationFlags();

// A counted object of the library.
template <class Interface>
using Object = CountedObject<Interface, liveObjects>;

// A reference held on a COM object, as the device holds what is bound to it.
template <class T>
class Held {
public:
    Held() = default;
    explicit Held(T* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    Held(const Held& other) : Held(other.object_) {}
    Held& operator=(Held other)
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Held()
    {
        if (object_)
            object_->Release();
    }

    T* get() const { return object_; }

private:
    T* object_ = nullptr;
};

// One level of a 2D texture in a rasterizer surface. The swap chain's buffer
// keeps the rasterizer's 0xAARRGGBB words though it is R8G8B8A8: copies out
// of it exchange the bytes (swr::copyRect), so nothing can tell.
class Texture2D : public Object<ID3D10Texture2D> {
public:
    Texture2D(const D3D10_TEXTURE2D_DESC& desc, std::shared_ptr<swr::Surface> pixels, bool backBuffer);

    void GetDesc(D3D10_TEXTURE2D_DESC* desc) override;
    HRESULT Map(UINT subresource, D3D10_MAP type, UINT flags, D3D10_MAPPED_TEXTURE2D* mapped) override;
    void Unmap(UINT subresource) override;

    const D3D10_TEXTURE2D_DESC& desc() const { return desc_; }
    swr::Surface& pixels() const { return *pixels_; }
    std::shared_ptr<swr::Surface> sharedPixels() const { return pixels_; }
    bool isMapped() const { return mapped_; }
    bool isBackBuffer() const { return backBuffer_; }
    ULONG references() const { return referenceCount(); }

private:
    D3D10_TEXTURE2D_DESC desc_;
    std::shared_ptr<swr::Surface> pixels_;
    bool backBuffer_;
    bool mapped_ = false;
};

// The rasterizer's format for a texture format; false for others.
bool surfaceFormat(DXGI_FORMAT format, swr::Format& out);

class Buffer : public Object<ID3D10Buffer> {
public:
    Buffer(const D3D10_BUFFER_DESC& desc, const void* bytes)
        : desc_(desc), bytes_(static_cast<const std::uint8_t*>(bytes),
                              static_cast<const std::uint8_t*>(bytes) + desc.ByteWidth)
    {
    }

    const D3D10_BUFFER_DESC& desc() const { return desc_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    D3D10_BUFFER_DESC desc_;
    std::vector<std::uint8_t> bytes_;
};

// A view keeps its texture alive.
template <class Interface>
class View : public Object<Interface> {
public:
    explicit View(Texture2D* texture) : texture_(texture) {}

    void GetResource(ID3D10Resource** resource) override
    {
        texture_.get()->AddRef();
        *resource = texture_.get();
    }
    Texture2D* texture() const { return texture_.get(); }

private:
    Held<Texture2D> texture_;
};

class ShaderResourceView : public View<ID3D10ShaderResourceView> {
public:
    using View::View;

    void GetDesc(D3D10_SHADER_RESOURCE_VIEW_DESC* desc) override
    {
        *desc = {texture()->desc().Format, 4, 0, 1};
    }
};

class RenderTargetView : public View<ID3D10RenderTargetView> {
public:
    using View::View;
};

class BlendState : public Object<ID3D10BlendState> {
public:
    explicit BlendState(const D3D10_BLEND_DESC& desc) : desc(desc) {}
    const D3D10_BLEND_DESC desc;
};

class RasterizerState : public Object<ID3D10RasterizerState> {
public:
    explicit RasterizerState(const D3D10_RASTERIZER_DESC& desc) : desc(desc) {}
    const D3D10_RASTERIZER_DESC desc;
};

class InputLayout : public Object<ID3D10InputLayout> {};

// The built-in pixel programs of an effect technique.
enum class PixelProgram { Sampled, SampledExchanged, Colour };

// A pass's programs and the effect's variables as Apply found them.
struct AppliedPass {
    PixelProgram program = PixelProgram::Colour;
    float projection[4][4] = {};
    float view[4][4] = {};
    float texValues[4] = {};
    float colour[4] = {};
    Held<ShaderResourceView> texture;
    swr::Filter filter = swr::Filter::Point;
    swr::Address address = swr::Address::Wrap;
};

// Hands an applied pass to the device that made the effect.
void applyPass(ID3D10Device* device, const AppliedPass& pass);

// The effect a description makes; null (E_FAIL) for anything else.
ID3D10Effect* createEffect(const void* data, SIZE_T size, ID3D10Device* device, HRESULT& result);
// Whether input elements match a pass's input signature (as the pass's
// description gives it).
bool matchesSignature(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* signature, SIZE_T size);

ID3D10Device* createDevice();
IDXGIDevice* createDxgiDevice();
// The swap chain for a window; null, with the answer, when the description
// is refused.
IDXGISwapChain* createSwapChain(const DXGI_SWAP_CHAIN_DESC& desc, HRESULT& result);

} // namespace compat::d3d10
