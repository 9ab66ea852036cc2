// The Direct3D 9 device: fixed-function states mapped onto the rasterizer,
// presentation through the host, and the reset and lost rules.

#include "platform/compat/d3d9_objects.h"
#include "platform/compat/host.h"
#include "platform/compat/swr/draw.h"
#include "platform/compat/testing.h"
#include "platform/compat/window_records.h"

#include <cstring>
#include <map>

namespace compat::d3d9 {
namespace {

using Matrix = D3DMATRIX;

// Runs a fixed-function Direct3D 9 device on a software rasterizer and hands finished frames to
// the host's window. Setters record state; DrawPrimitive checks the bindings and has drawState
// translate the recorded matrices, stage, sampler and blend values into one swr::DrawState.
// createDevice builds a Device and runs configure, which Reset and ResetEx run again to replace
// the back buffer and restore the defaults. Draws belong between BeginScene and EndScene, and
// Present is refused inside a scene. Resource bindings live in a DeviceCore shared with the
// textures and buffers, which clear them when they die.
Matrix identity()
{
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// With Direct3D's row vectors the product applies a first and b second; drawState depends on that
// order for world, view and projection.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out.m[r][c] += a.m[r][k] * b.m[k][c];
    return out;
}

// One input of the texture stage: the texture, a constant colour, or both
// multiplied.
struct Term {
    bool texture = false;
    std::uint32_t constant = 0xFFFFFFFF;
    bool valid = true;
};

std::uint32_t multiplyColours(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Adding 128 and folding the high byte back in divides by 255 with rounding. For 255 and
        // 255: 65025 + 128 = 65153, plus 254 is 65407, and the shift yields 255, where a plain
        // shift of 65025 would give 254.
        std::uint32_t x = ((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) + 128;
        out |= ((x + (x >> 8)) >> 8) << shift;
    }
    return out;
}

class Device : public Object<IDirect3DDevice9Ex> {
public:
    Device(bool extended, WindowRecord& window) : core_(std::make_shared<DeviceCore>()), window_(&window)
    {
        core_->extended = extended;
    }

    ~Device() override
    {
        // Resources may hold the core longer than the device lives, so the raw bindings are
        // cleared rather than left behind.
        core_->boundTexture = nullptr;
        core_->streamSource = nullptr;
        if (fullScreen_)
            host().setFullScreen(*window_, false);
    }

    // All refusals come before the first change to the device, so a failed call leaves the old
    // back buffer, states and lost flag as they were. The parameters are also an output: sizes
    // given as 0 are filled in for the caller.
    HRESULT configure(D3DPRESENT_PARAMETERS& parameters, const D3DDISPLAYMODEEX* mode)
    {
        if (parameters.BackBufferFormat != D3DFMT_X8R8G8B8 || parameters.SwapEffect != D3DSWAPEFFECT_DISCARD ||
            parameters.BackBufferCount > 1)
            return D3DERR_INVALIDCALL;
        // The mode is matched before zero sizes are replaced below, so a full-screen caller has to
        // give the exact size of an offered mode.
        if (!parameters.Windowed && !offersMode(parameters, mode))
            return D3DERR_INVALIDCALL;
        if (parameters.BackBufferWidth == 0)
            parameters.BackBufferWidth = static_cast<UINT>(window_->clientWidth);
        if (parameters.BackBufferHeight == 0)
            parameters.BackBufferHeight = static_cast<UINT>(window_->clientHeight);
        if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0 ||
            parameters.BackBufferWidth > 16384 || parameters.BackBufferHeight > 16384)
            return D3DERR_INVALIDCALL;
        // A new surface rather than a resized one: back buffer surfaces still held by an extended
        // device's caller keep the old pixels alive. On a plain device, Reset has already refused
        // while such a surface is held.
        backBuffer_ = std::make_shared<swr::Surface>(static_cast<int>(parameters.BackBufferWidth),
                                                     static_cast<int>(parameters.BackBufferHeight),
                                                     swr::Format::Xrgb8888);
        fillDiscarded();
        resetStates();
        core_->boundTexture = nullptr;
        core_->streamSource = nullptr;
        // A reset also closes an open scene, and it is the one way out of the lost state.
        inScene_ = false;
        lost_ = false;
        bool fullScreen = !parameters.Windowed;
        if (fullScreen != fullScreen_) {
            fullScreen_ = fullScreen;
            host().setFullScreen(*window_, fullScreen);
        }
        return S_OK;
    }

    // A plain device needs its DEFAULT-pool resources released first, including any held back
    // buffer surface. The full-screen refresh rate comes from the parameters, as no separate mode
    // is passed.
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override
    {
        if (!parameters || (!core_->extended && core_->defaultResources > 0))
            return D3DERR_INVALIDCALL;
        if (shouldFail(Fault::Reset))
            return D3DERR_DEVICELOST;
        return configure(*parameters, nullptr);
    }

    HRESULT ResetEx(D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* mode) override
    {
        if (!core_->extended || !parameters || (!parameters->Windowed && !mode) || (parameters->Windowed && mode))
            return D3DERR_INVALIDCALL;
        if (shouldFail(Fault::Reset))
            return D3DERR_DEVICELOST;
        return configure(*parameters, mode);
    }

    HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirty) override
    {
        if (source || destination || window || dirty || inScene_)
            return D3DERR_INVALIDCALL;
        // Loss is sticky: once the flag is set, each further Present fails until configure clears
        // it.
        if (lost_ || shouldFail(Fault::PresentDeviceLost)) {
            lost_ = true;
            return D3DERR_DEVICELOST;
        }
        // A minimised window shows nothing and does not wait for the display.
        if (!window_->minimized)
            host().present(*window_, backBuffer_->pixels(), backBuffer_->width(), backBuffer_->height());
        // The discard swap effect promises nothing about old contents, so the buffer is discarded
        // even when minimised, and each frame has to be drawn in full.
        fillDiscarded();
        return S_OK;
    }

    HRESULT PresentEx(const RECT* source, const RECT* destination, HWND window, const void* dirty,
                      DWORD flags) override
    {
        if (!core_->extended || flags != 0)
            return D3DERR_INVALIDCALL;
        return Present(source, destination, window, dirty);
    }

    HRESULT BeginScene() override
    {
        if (inScene_)
            return D3DERR_INVALIDCALL;
        inScene_ = true;
        return S_OK;
    }

    HRESULT EndScene() override
    {
        if (!inScene_)
            return D3DERR_INVALIDCALL;
        inScene_ = false;
        return S_OK;
    }

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
    {
        if (!matrix)
            return D3DERR_INVALIDCALL;
        switch (state) {
        case D3DTS_WORLD:
            world_ = *matrix;
            return S_OK;
        case D3DTS_VIEW:
            view_ = *matrix;
            return S_OK;
        case D3DTS_PROJECTION:
            projection_ = *matrix;
            return S_OK;
        case D3DTS_TEXTURE0:
            texture0_ = *matrix;
            return S_OK;
        default:
            return D3DERR_INVALIDCALL;
        }
    }

    // Accepts any state and value. Unsupported values matter only when drawState reads them, and
    // states it does not read have no effect.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        ++renderStateCalls();
        renderStates_[state] = value;
        return S_OK;
    }

    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
    {
        // Other stages are accepted but dropped, since the rasterizer's state is built from stage
        // 0 alone.
        if (stage == 0)
            stageStates_[type] = value;
        return S_OK;
    }

    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override
    {
        if (sampler == 0)
            samplerStates_[type] = value;
        return S_OK;
    }

    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override
    {
        auto* t = static_cast<Texture*>(texture);
        // Only video-memory textures can be sampled.
        if (t && t->pool() == D3DPOOL_SYSTEMMEM)
            return D3DERR_INVALIDCALL;
        // No reference is taken; Texture's destructor clears this pointer if the texture dies
        // while bound.
        if (stage == 0)
            core_->boundTexture = t;
        return S_OK;
    }

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override
    {
        swr::Format unused;
        // Exactly one level, so 0, Direct3D's request for a full mip chain, is refused too. Sides
        // run from 1 to 8192, render targets need the DEFAULT pool, and extended devices have no
        // managed pool.
        if (!texture || sharedHandle || levels != 1 || width == 0 || height == 0 || width > 8192 ||
            height > 8192 || !surfaceFormat(format, unused) || (core_->extended && pool == D3DPOOL_MANAGED) ||
            ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT))
            return D3DERR_INVALIDCALL;
        if (shouldFail(Fault::CreateTexture))
            return D3DERR_OUTOFVIDEOMEMORY;
        *texture = new Texture(core_, width, height, usage, format, pool);
        return S_OK;
    }

    // Uploads a system-memory texture into a DEFAULT-pool one of the same format, placing its
    // whole area at the top left corner. The source must be unlocked first.
    HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) override
    {
        auto* from = static_cast<Texture*>(source);
        auto* to = static_cast<Texture*>(destination);
        if (!from || !to || from->pool() != D3DPOOL_SYSTEMMEM || to->pool() != D3DPOOL_DEFAULT ||
            from->format() != to->format() || from->isLocked())
            return D3DERR_INVALIDCALL;
        const swr::Surface& pixels = *from->level();
        if (!swr::copyRect(pixels, {0, 0, pixels.width(), pixels.height()}, *to->level(), 0, 0))
            return D3DERR_INVALIDCALL;
        return S_OK;
    }

    HRESULT CreateVertexBuffer(UINT length, DWORD, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* sharedHandle) override
    {
        if (!buffer || sharedHandle || length == 0 || (core_->extended && pool == D3DPOOL_MANAGED))
            return D3DERR_INVALIDCALL;
        if (shouldFail(Fault::CreateVertexBuffer))
            return D3DERR_OUTOFVIDEOMEMORY;
        *buffer = new VertexBuffer(core_, length, fvf, pool);
        return S_OK;
    }

    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override
    {
        if (stream != 0)
            return D3DERR_INVALIDCALL;
        // Bound without a reference, as textures are; offset and stride are stored unchecked and
        // tested in DrawPrimitive.
        core_->streamSource = static_cast<VertexBuffer*>(buffer);
        core_->streamOffset = offset;
        core_->streamStride = stride;
        return S_OK;
    }

    HRESULT SetFVF(DWORD fvf) override
    {
        fvf_ = fvf;
        return S_OK;
    }

    // Draws one quad: a strip of two triangles from four vertices, each a position and one texture
    // coordinate pair. S_OK means the call was well formed, not that pixels were written: a lost
    // device or an unsupported state combination returns it too.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override
    {
        if (!inScene_ || type != D3DPT_TRIANGLESTRIP || primitiveCount != 2)
            return D3DERR_INVALIDCALL;
        VertexBuffer* buffer = core_->streamSource;
        if (!buffer || fvf_ != (D3DFVF_XYZ | D3DFVF_TEX1) || core_->streamStride != sizeof(swr::Vertex))
            return D3DERR_INVALIDCALL;
        // Computed in std::size_t so that a large startVertex does not wrap at 32 bits and pass
        // the bounds test. With offset 40, stride 20 and startVertex 4 the first byte is 120, and
        // four vertices need a buffer of at least 200 bytes.
        std::size_t first = core_->streamOffset + std::size_t{startVertex} * core_->streamStride;
        if (first + 4 * sizeof(swr::Vertex) > buffer->bytes().size())
            return D3DERR_INVALIDCALL;
        if (lost_)
            return S_OK;
        swr::Vertex strip[4];
        // Copied out because the buffer holds plain bytes, and an offset need not be aligned for
        // swr::Vertex.
        std::memcpy(strip, buffer->bytes().data() + first, sizeof strip);
        swr::DrawState state;
        if (drawState(state))
            swr::drawStrip(*backBuffer_, state, strip);
        return S_OK;
    }

    // Gives a new Surface object on the current pixels. Having no owning texture, it counts as a
    // DEFAULT-pool resource, so a plain device cannot reset until it is released.
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override
    {
        if (swapChain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !surface)
            return D3DERR_INVALIDCALL;
        *surface = new Surface(nullptr, core_, backBuffer_);
        return S_OK;
    }

    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                        const RECT* destinationRect, D3DTEXTUREFILTERTYPE filter) override
    {
        auto* from = static_cast<Surface*>(source);
        auto* to = static_cast<Surface*>(destination);
        if (!from || !to || from->pool() != D3DPOOL_DEFAULT || !to->isRenderTarget() ||
            (filter != D3DTEXF_NONE && filter != D3DTEXF_POINT) || shouldFail(Fault::StretchRect))
            return D3DERR_INVALIDCALL;
        swr::Rect sourceArea = areaOf(sourceRect, from->pixels());
        swr::Rect destinationArea = areaOf(destinationRect, to->pixels());
        if (!swr::stretchRect(from->pixels(), sourceArea, to->pixels(), destinationArea))
            return D3DERR_INVALIDCALL;
        return S_OK;
    }

    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) override
    {
        auto* from = static_cast<Surface*>(renderTarget);
        auto* to = static_cast<Surface*>(destination);
        if (!from || !to || !from->isRenderTarget() || to->pool() != D3DPOOL_SYSTEMMEM ||
            from->pixels().width() != to->pixels().width() || from->pixels().height() != to->pixels().height())
            return D3DERR_INVALIDCALL;
        if (!swr::copyRect(from->pixels(), areaOf(nullptr, from->pixels()), to->pixels(), 0, 0))
            return D3DERR_INVALIDCALL;
        return S_OK;
    }

private:
    static swr::Rect areaOf(const RECT* rect, const swr::Surface& surface)
    {
        if (!rect)
            return {0, 0, surface.width(), surface.height()};
        return {rect->left, rect->top, rect->right, rect->bottom};
    }

    // Width, height and refresh rate must all equal those of one offered mode, and a rate of 0 is
    // compared as it stands. A request for 1280 by 720 at 60 passes over an offered 1280 by 720 at
    // 75.
    static bool offersMode(const D3DPRESENT_PARAMETERS& parameters, const D3DDISPLAYMODEEX* mode)
    {
        for (const DisplayMode& offered : host().displayModes()) {
            if (static_cast<UINT>(offered.width) != parameters.BackBufferWidth ||
                static_cast<UINT>(offered.height) != parameters.BackBufferHeight)
                continue;
            UINT refresh = mode ? mode->RefreshRate : parameters.FullScreen_RefreshRateInHz;
            if (static_cast<UINT>(offered.refreshRate) == refresh)
                return true;
        }
        return false;
    }

    // The fill is written when the buffer is next read or drawn on, unless
    // that draw covers it whole (a frame's opaque background).
    void fillDiscarded() { backBuffer_->discard(options().discardFill | 0xFF000000u); }

    // The defaults of a new or reset device.
    void resetStates()
    {
        world_ = view_ = projection_ = texture0_ = identity();
        // Assigning whole maps also drops earlier states that are not listed here. Lighting starts
        // on and makes the diffuse colour black, so the default modulate gives black texels until
        // the caller turns lighting off or changes the stage.
        renderStates_ = {{D3DRS_CULLMODE, D3DCULL_CCW},
                         {D3DRS_LIGHTING, TRUE},
                         {D3DRS_ALPHABLENDENABLE, FALSE},
                         {D3DRS_SRCBLEND, D3DBLEND_ONE},
                         {D3DRS_DESTBLEND, D3DBLEND_ZERO},
                         {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF}};
        stageStates_ = {{D3DTSS_COLOROP, D3DTOP_MODULATE},   {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                        {D3DTSS_COLORARG2, D3DTA_CURRENT},   {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
                        {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}};
        samplerStates_ = {{D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
                          {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
                          {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
                          {D3DSAMP_MINFILTER, D3DTEXF_POINT}};
        fvf_ = 0;
    }

    // Reading a state that was never set inserts it with value 0, so this cannot be const.
    DWORD renderState(D3DRENDERSTATETYPE state) { return renderStates_[state]; }

    // The vertices carry no colour: the diffuse colour is white, or black
    // when lighting is on (no lights are set).
    Term argument(DWORD which)
    {
        switch (which) {
        case D3DTA_TEXTURE:
            return {true, 0xFFFFFFFF, true};
        case D3DTA_TFACTOR:
            return {false, renderState(D3DRS_TEXTUREFACTOR), true};
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT:
            return {false, renderState(D3DRS_LIGHTING) ? 0xFF000000u : 0xFFFFFFFFu, true};
        default:
            return {false, 0, false};
        }
    }

    // Reduces an operation and its two arguments to one Term. The selecting operations ignore the
    // other argument, even an invalid one.
    Term stageOutput(D3DTEXTURESTAGESTATETYPE op, D3DTEXTURESTAGESTATETYPE arg1, D3DTEXTURESTAGESTATETYPE arg2)
    {
        Term a = argument(stageStates_[arg1]);
        Term b = argument(stageStates_[arg2]);
        switch (stageStates_[op]) {
        case D3DTOP_SELECTARG1:
            return a;
        case D3DTOP_SELECTARG2:
            return b;
        // A Term can hold one texture factor, so texture times texture is refused. Texture times a
        // factor of 0x80FFFFFF keeps the texture flag and carries 0x80FFFFFF as its constant.
        case D3DTOP_MODULATE:
            return {a.texture || b.texture, multiplyColours(a.constant, b.constant),
                    a.valid && b.valid && !(a.texture && b.texture)};
        case D3DTOP_DISABLE:
            return argument(D3DTA_DIFFUSE);
        default:
            return {false, 0, false};
        }
    }

    // The rasterizer's state for the device's states; false for
    // combinations the rasterizer does not draw (nothing is drawn then).
    bool drawState(swr::DrawState& state)
    {
        Matrix transform = multiply(multiply(world_, view_), projection_);
        std::memcpy(state.transform, transform.m, sizeof state.transform);
        // Only two coordinates come out, so columns 0 and 1 are enough; row 2 holds the
        // translation. With other flags uvTransform keeps its initial value.
        if (stageStates_[D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2) {
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 2; ++column)
                    state.uvTransform[row][column] = texture0_.m[row][column];
        }

        Term colour = stageOutput(D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2);
        Term alpha = stageOutput(D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2);
        // One combine mode serves all four channels, so colour and alpha must both use the texture
        // or both do without it. Colour from the texture with alpha from the texture factor alone
        // draws nothing.
        if (!colour.valid || !alpha.valid || colour.texture != alpha.texture)
            return false;
        state.combine = colour.texture ? swr::Combine::Modulate : swr::Combine::ConstantOnly;
        // Alpha constant 0x80FFFFFF and colour constant 0xFF336699 give 0x80336699.
        state.constant = (alpha.constant & 0xFF000000u) | (colour.constant & 0xFFFFFFu);
        // A borrowed pointer, valid for the draw that follows at once because the bound texture
        // owns the level.
        state.texture = core_->boundTexture ? core_->boundTexture->level().get() : nullptr;

        if (!renderState(D3DRS_ALPHABLENDENABLE)) {
            state.blend = swr::Blend::Off;
        } else {
            // Only these factor pairs are mapped to a blend mode; ONE with ZERO simply replaces
            // the target, the same as blending off.
            DWORD source = renderState(D3DRS_SRCBLEND);
            DWORD destination = renderState(D3DRS_DESTBLEND);
            if (source == D3DBLEND_SRCALPHA && destination == D3DBLEND_INVSRCALPHA)
                state.blend = swr::Blend::Alpha;
            else if (source == D3DBLEND_SRCALPHA && destination == D3DBLEND_ONE)
                state.blend = swr::Blend::Add;
            else if (source == D3DBLEND_ONE && destination == D3DBLEND_ZERO)
                state.blend = swr::Blend::Off;
            else
                return false;
        }
        // Magnification alone decides the filter; the minification state is stored but not read.
        state.filter = samplerStates_[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? swr::Filter::Linear : swr::Filter::Point;
        bool clamp = samplerStates_[D3DSAMP_ADDRESSU] == D3DTADDRESS_CLAMP &&
                     samplerStates_[D3DSAMP_ADDRESSV] == D3DTADDRESS_CLAMP;
        state.address = clamp ? swr::Address::Clamp : swr::Address::Wrap;
        switch (renderState(D3DRS_CULLMODE)) {
        case D3DCULL_CW:
            state.cull = swr::Cull::Clockwise;
            break;
        case D3DCULL_CCW:
            state.cull = swr::Cull::CounterClockwise;
            break;
        default:
            state.cull = swr::Cull::None;
            break;
        }
        // Direct3D 9 places pixel centres at whole coordinates, half a pixel from the later
        // convention, so this choice shifts the edges and texels of everything drawn.
        state.pixelCentre = options().direct3d9PixelCentres ? 0.5f : 0.0f;
        return true;
    }

    // Shared with the resources the device creates, so their destructors can still update it after
    // the device is gone.
    std::shared_ptr<DeviceCore> core_;
    // Not owned; the record must outlive the device, whose destructor may still pass it to the
    // host.
    WindowRecord* window_;
    std::shared_ptr<swr::Surface> backBuffer_;
    bool fullScreen_ = false;
    bool inScene_ = false;
    bool lost_ = false;
    Matrix world_{};
    Matrix view_{};
    Matrix projection_{};
    Matrix texture0_{};
    std::map<D3DRENDERSTATETYPE, DWORD> renderStates_;
    std::map<D3DTEXTURESTAGESTATETYPE, DWORD> stageStates_;
    std::map<D3DSAMPLERSTATETYPE, DWORD> samplerStates_;
    DWORD fvf_ = 0;
};

} // namespace

// Sets result on every path and returns null on failure. A given hDeviceWindow wins over
// focusWindow, and the chosen one has to be known to findWindow.
IDirect3DDevice9Ex* createDevice(bool extended, HWND focusWindow, D3DPRESENT_PARAMETERS& parameters,
                                 const D3DDISPLAYMODEEX* fullScreenMode, HRESULT& result)
{
    WindowRecord* window = findWindow(parameters.hDeviceWindow ? parameters.hDeviceWindow : focusWindow);
    if (!window || (extended && !parameters.Windowed && !fullScreenMode)) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    auto* device = new Device(extended, *window);
    result = device->configure(parameters, fullScreenMode);
    if (FAILED(result)) {
        // The host's window mode needs no undoing here, because a failed configure returns before
        // it changes fullScreen_.
        device->Release();
        return nullptr;
    }
    return device;
}

} // namespace compat::d3d9
