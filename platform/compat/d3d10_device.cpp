// The Direct3D 10 device: resources, the pipeline states it holds, and the
// draw of an applied effect pass through the rasterizer.

#include "platform/compat/d3d10_objects.h"
#include "platform/compat/testing.h"

#include <cmath>
#include <cstring>

namespace compat::d3d10 {
namespace {

// Besides bounding texture sizes, this limit keeps the conversions from UINT to int in this class
// within range.
constexpr UINT kMaxTextureSide = 8192;

// Computes out = a x b for row vectors, so a is the transform applied first. out must not be a or
// b, since its elements are written while both are still being read.
void multiplyMatrices(const float (&a)[4][4], const float (&b)[4][4], float (&out)[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[r][k] * b[k][c];
            out[r][c] = sum;
        }
}

// A colour channel of the pixel program rounded to the nearest 8-bit level,
// so that byte / 255 comes back as the byte.
std::uint32_t channelByte(float value)
{
    // Written as a negated comparison so that NaN also ends up as 0 instead of reaching lround.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // 128 / 255 scales back to about 128 and gives 128; 0.5 scales to 127.5, which lround takes
    // away from zero to 128.
    return static_cast<std::uint32_t>(std::lround(value * 255.0f));
}

// Matches a source-alpha blend with the given destination factor. Both alpha factors must be zero,
// because the rasterizer is told to write zero alpha wherever it blends.
bool isBlendOf(const D3D10_BLEND_DESC& d, D3D10_BLEND destination)
{
    return d.SrcBlend == D3D10_BLEND_SRC_ALPHA && d.DestBlend == destination && d.BlendOp == D3D10_BLEND_OP_ADD &&
           d.SrcBlendAlpha == D3D10_BLEND_ZERO && d.DestBlendAlpha == D3D10_BLEND_ZERO &&
           d.BlendOpAlpha == D3D10_BLEND_OP_ADD;
}

// The setters only record state, holding a reference to each bound object; nothing is checked as a
// whole until Draw. Draw reads the vertices, translates the recorded state and the last applied
// pass into the rasterizer's own state, and draws nothing if some part has no counterpart there.
class Device : public Object<ID3D10Device> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        if (std::memcmp(&iid, &IID_IDXGIDevice, sizeof iid) != 0) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = createDxgiDevice();
        return S_OK;
    }

    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                            ID3D10Texture2D** texture) override
    {
        swr::Format format;
        // One mip level, one slice and one sample are the only layout taken. An immutable texture
        // needs its pixels now, as it cannot be written later. A staging texture needs CPU access
        // and no bind flags, and the other usages must ask for no CPU access.
        if (!desc || !texture || desc->MipLevels != 1 || desc->ArraySize != 1 || desc->SampleDesc.Count != 1 ||
            desc->Width == 0 || desc->Height == 0 || desc->Width > kMaxTextureSide ||
            desc->Height > kMaxTextureSide || !surfaceFormat(desc->Format, format) ||
            (desc->Usage == D3D10_USAGE_IMMUTABLE && (!initialData || !initialData->pSysMem)) ||
            (desc->Usage == D3D10_USAGE_STAGING && (desc->BindFlags != 0 || desc->CPUAccessFlags == 0)) ||
            (desc->Usage != D3D10_USAGE_STAGING && desc->CPUAccessFlags != 0))
            return E_INVALIDARG;
        if (shouldFail(Fault::CreateTexture2D))
            return E_OUTOFMEMORY;
        auto pixels = std::make_shared<swr::Surface>(static_cast<int>(desc->Width), static_cast<int>(desc->Height),
                                                     format);
        if (initialData && initialData->pSysMem) {
            // Rows of the given pitch, each as long as the level's own.
            auto rowBytes = static_cast<std::size_t>(pixels->pitch());
            // Counts stored rows rather than pixel rows, which differ for block-compressed
            // formats: 2048 bytes at a pitch of 128 are 16 rows.
            std::size_t rows = pixels->byteSize() / rowBytes;
            // A larger source pitch is fine, since the padding after each row is skipped; a
            // smaller one would make the copied rows overlap.
            if (initialData->SysMemPitch < rowBytes)
                return E_INVALIDARG;
            const auto* from = static_cast<const std::uint8_t*>(initialData->pSysMem);
            for (std::size_t row = 0; row < rows; ++row)
                std::memcpy(pixels->bytes() + row * rowBytes, from + row * initialData->SysMemPitch, rowBytes);
            pixels->touch();
        }
        *texture = new Texture2D(*desc, std::move(pixels), false);
        return S_OK;
    }

    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                         ID3D10Buffer** buffer) override
    {
        // The contents must come with the creation call, because these interfaces offer no way to
        // fill a buffer afterwards.
        if (!desc || !buffer || desc->ByteWidth == 0 || !initialData || !initialData->pSysMem ||
            desc->BindFlags != D3D10_BIND_VERTEX_BUFFER)
            return E_INVALIDARG;
        *buffer = new Buffer(*desc, initialData->pSysMem);
        return S_OK;
    }

    HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D10ShaderResourceView** view) override
    {
        // The cast gives null for a null resource as well as for a buffer. A description is
        // refused, so a view is always the default one over the whole texture.
        auto* texture = dynamic_cast<Texture2D*>(resource);
        if (!texture || desc || !view || (texture->desc().BindFlags & D3D10_BIND_SHADER_RESOURCE) == 0)
            return E_INVALIDARG;
        *view = new ShaderResourceView(texture);
        return S_OK;
    }

    HRESULT CreateRenderTargetView(ID3D10Resource* resource, const void* desc, ID3D10RenderTargetView** view) override
    {
        // The swap chain's buffer is the one target the rasterizer draws into.
        auto* texture = dynamic_cast<Texture2D*>(resource);
        if (!texture || desc || !view || !texture->isBackBuffer())
            return E_INVALIDARG;
        *view = new RenderTargetView(texture);
        return S_OK;
    }

    HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) override
    {
        // Any combination of factors is accepted here; one that the rasterizer lacks shows up only
        // at Draw, which then draws nothing.
        if (!desc || !state)
            return E_INVALIDARG;
        *state = new BlendState(*desc);
        return S_OK;
    }

    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) override
    {
        if (!desc || !state || desc->FillMode != D3D10_FILL_SOLID)
            return E_INVALIDARG;
        *state = new RasterizerState(*desc);
        return S_OK;
    }

    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* signature,
                              SIZE_T signatureSize, ID3D10InputLayout** layout) override
    {
        // The elements are checked against the pass signature once, here. The layout object stores
        // nothing from them, and Draw only asks whether one is bound.
        if (!layout || !matchesSignature(elements, count, signature, signatureSize))
            return E_INVALIDARG;
        *layout = new InputLayout();
        return S_OK;
    }

    void OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* views, void*) override
    {
        // Only the first view counts, and the depth buffer is ignored. A count of 0 or a null view
        // unbinds the target and drops the device's reference, which must happen before the swap
        // chain can resize its buffers.
        target_ = Held<RenderTargetView>(count > 0 && views ? static_cast<RenderTargetView*>(views[0]) : nullptr);
    }

    void OMSetBlendState(ID3D10BlendState* state, const float*, UINT) override
    {
        blend_ = Held<BlendState>(static_cast<BlendState*>(state));
    }

    void RSSetState(ID3D10RasterizerState* state) override
    {
        rasterizer_ = Held<RasterizerState>(static_cast<RasterizerState*>(state));
    }

    void RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) override
    {
        // A call without viewports forgets the old one, and Draw then draws nothing until a new
        // one is set.
        hasViewport_ = count > 0 && viewports;
        if (hasViewport_)
            viewport_ = viewports[0];
    }

    void IASetInputLayout(ID3D10InputLayout* layout) override
    {
        layout_ = Held<InputLayout>(static_cast<InputLayout*>(layout));
    }

    void IASetVertexBuffers(UINT firstSlot, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override
    {
        // Only slot 0 exists. A call that does not fit leaves the earlier buffer, stride and
        // offset in place together.
        if (firstSlot != 0 || count == 0 || !buffers || !strides || !offsets)
            return;
        vertices_ = Held<Buffer>(static_cast<Buffer*>(buffers[0]));
        stride_ = strides[0];
        offset_ = offsets[0];
    }

    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) override { topology_ = topology; }

    void Draw(UINT vertexCount, UINT startVertex) override
    {
        swr::Vertex strip[4];
        swr::DrawState state;
        // The one supported draw is a strip of four vertices, a single quad. The vertices are
        // checked first, so the state is translated only for a readable strip; a failure in either
        // is silent, as Draw has no result.
        if (vertexCount == 4 && readStrip(startVertex, strip) && drawState(state))
            swr::drawStrip(target_.get()->texture()->pixels(), state, strip);
    }

    void CopyResource(ID3D10Resource* destination, ID3D10Resource* source) override
    {
        auto* from = dynamic_cast<Texture2D*>(source);
        if (from)
            copy(destination, from, 0, 0, {0, 0, from->pixels().width(), from->pixels().height()});
    }

    void CopySubresourceRegion(ID3D10Resource* destination, UINT destinationSubresource, UINT x, UINT y, UINT z,
                               ID3D10Resource* source, UINT sourceSubresource, const D3D10_BOX* box) override
    {
        auto* from = dynamic_cast<Texture2D*>(source);
        if (!from || destinationSubresource != 0 || sourceSubresource != 0 || z != 0)
            return;
        swr::Rect area{0, 0, from->pixels().width(), from->pixels().height()};
        if (box) {
            // A 2D texture is one slice deep, so the box must run from 0 to 1 in depth. The far
            // edges are checked before they are converted to int.
            if (box->front != 0 || box->back != 1 || box->right > kMaxTextureSide || box->bottom > kMaxTextureSide)
                return;
            area = {static_cast<int>(box->left), static_cast<int>(box->top), static_cast<int>(box->right),
                    static_cast<int>(box->bottom)};
        }
        // Offsets past the limit are dropped here, before the conversion to int could turn a huge
        // one negative.
        if (x <= kMaxTextureSide && y <= kMaxTextureSide)
            copy(destination, from, static_cast<int>(x), static_cast<int>(y), area);
    }

    // Keeps a copy that stays in force for every later Draw until the next apply, so a changed
    // effect variable takes effect only once its pass is applied again.
    void apply(const AppliedPass& pass) { pass_ = pass; }

private:
    // Copies between textures of one format; what the rasterizer cannot
    // copy (outside either texture, unaligned blocks) copies nothing.
    static void copy(ID3D10Resource* destination, Texture2D* from, int x, int y, const swr::Rect& area)
    {
        auto* to = dynamic_cast<Texture2D*>(destination);
        // There is no format conversion and no copy within one texture. An immutable destination
        // and a texture that is mapped on either side are left alone.
        if (!to || to == from || to->desc().Format != from->desc().Format ||
            to->desc().Usage == D3D10_USAGE_IMMUTABLE || to->isMapped() || from->isMapped())
            return;
        swr::copyRect(from->pixels(), area, to->pixels(), x, y);
    }

    bool readStrip(UINT startVertex, swr::Vertex (&strip)[4]) const
    {
        const Buffer* buffer = vertices_.get();
        if (!buffer || !layout_.get() || topology_ != D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP ||
            stride_ != sizeof(swr::Vertex))
            return false;
        // startVertex is widened before the multiplication so that the product is not cut to 32
        // bits. With a stride of 20, an offset of 0 and startVertex 4, the strip starts at byte 80
        // and the buffer must reach byte 160.
        std::size_t first = offset_ + std::size_t{startVertex} * stride_;
        if (first + sizeof strip > buffer->bytes().size())
            return false;
        std::memcpy(strip, buffer->bytes().data() + first, sizeof strip);
        return true;
    }

    // The rasterizer's state for the pipeline; false where the rasterizer
    // does not draw it (nothing is drawn then). The rasterizer maps the
    // clip space onto the whole target, so the viewport must be that.
    bool drawState(swr::DrawState& state) const
    {
        const RenderTargetView* target = target_.get();
        if (!target || !hasViewport_ || viewport_.TopLeftX != 0 || viewport_.TopLeftY != 0 ||
            viewport_.Width != static_cast<UINT>(target->texture()->pixels().width()) ||
            viewport_.Height != static_cast<UINT>(target->texture()->pixels().height()))
            return false;
        // View comes first because positions are row vectors: position x View x Projection.
        multiplyMatrices(pass_.view, pass_.projection, state.transform);
        const float* t = pass_.texValues;
        // texValues holds the offset in its first two floats and the scale in the last two. With
        // (0.25, 0.5, 0.5, 0.25), the coordinate (1, 1) becomes (1 x 0.5 + 0.25, 1 x 0.25 + 0.5) =
        // (0.75, 0.75).
        state.uvTransform[0][0] = t[2];
        state.uvTransform[0][1] = 0;
        state.uvTransform[1][0] = 0;
        state.uvTransform[1][1] = t[3];
        state.uvTransform[2][0] = t[0];
        state.uvTransform[2][1] = t[1];
        const float* c = pass_.colour;
        // The colour arrives as red, green, blue, alpha and is packed with alpha on top: opaque
        // red (1, 0, 0, 1) becomes 0xFFFF0000.
        state.constant = channelByte(c[3]) << 24 | channelByte(c[0]) << 16 | channelByte(c[1]) << 8 |
                         channelByte(c[2]);
        state.combine = pass_.program == PixelProgram::Sampled            ? swr::Combine::Modulate
                        : pass_.program == PixelProgram::SampledExchanged ? swr::Combine::ModulateExchanged
                                                                          : swr::Combine::ConstantOnly;
        // A borrowed pointer: the view held by pass_ keeps the pixels alive during the draw.
        state.texture = pass_.texture.get() ? &pass_.texture.get()->texture()->pixels() : nullptr;
        state.filter = pass_.filter;
        state.address = pass_.address;
        // Direct3D 10 samples a pixel at its middle, half a pixel in from its corner.
        state.pixelCentre = 0.5f;
        state.targetAlpha = swr::TargetAlpha::ZeroWhereBlended;
        // A blend without a counterpart makes the whole draw fail rather than fall back to another
        // blend.
        return blendOf(state) && cullOf(state);
    }

    bool blendOf(swr::DrawState& state) const
    {
        const BlendState* blend = blend_.get();
        // No bound state means no blending, as on the platform. Only entry 0 is read because only
        // one target can be bound.
        if (!blend || !blend->desc.BlendEnable[0]) {
            state.blend = swr::Blend::Off;
            return true;
        }
        if (isBlendOf(blend->desc, D3D10_BLEND_INV_SRC_ALPHA))
            state.blend = swr::Blend::Alpha;
        else if (isBlendOf(blend->desc, D3D10_BLEND_ONE))
            state.blend = swr::Blend::Add;
        else
            return false;
        return true;
    }

    // Without a state the platform culls the back (counter-clockwise) faces.
    bool cullOf(swr::DrawState& state) const
    {
        D3D10_CULL_MODE mode = rasterizer_.get() ? rasterizer_.get()->desc.CullMode : D3D10_CULL_BACK;
        bool frontCounterClockwise = rasterizer_.get() && rasterizer_.get()->desc.FrontCounterClockwise;
        // Culling the back when clockwise is the front, or the front when counter-clockwise is,
        // both remove counter-clockwise faces; the other two pairs remove clockwise ones. Hence
        // the comparison of the two flags.
        if (mode == D3D10_CULL_NONE)
            state.cull = swr::Cull::None;
        else if ((mode == D3D10_CULL_BACK) != frontCounterClockwise)
            state.cull = swr::Cull::CounterClockwise;
        else
            state.cull = swr::Cull::Clockwise;
        return true;
    }

    // These hold references, so a caller may release its own after binding; replacing or unbinding
    // an entry gives the old one up.
    Held<RenderTargetView> target_;
    Held<BlendState> blend_;
    Held<RasterizerState> rasterizer_;
    Held<InputLayout> layout_;
    Held<Buffer> vertices_;
    UINT stride_ = 0;
    UINT offset_ = 0;
    D3D10_PRIMITIVE_TOPOLOGY topology_ = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    bool hasViewport_ = false;
    D3D10_VIEWPORT viewport_{};
    AppliedPass pass_;
};

} // namespace

// The device must be one made by createDevice, since the cast is not checked at run time.
void applyPass(ID3D10Device* device, const AppliedPass& pass)
{
    static_cast<Device*>(device)->apply(pass);
}

// The caller receives the new device and releases it when done.
ID3D10Device* createDevice()
{
    return new Device();
}

} // namespace compat::d3d10
