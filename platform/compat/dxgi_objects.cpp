// DXGI over the host: the adapter and its factory, the monitor's output and
// its modes, and the swap chain that presents the back buffer and follows
// the window in and out of full screen.

#include "platform/compat/d3d10_objects.h"
#include "platform/compat/host.h"
#include "platform/compat/machine_info.h"
#include "platform/compat/swr/row_ops.h"
#include "platform/compat/testing.h"
#include "platform/compat/u16.h"
#include "platform/compat/window_records.h"

#include <algorithm>
#include <cstring>

namespace compat::d3d10 {
namespace {

bool isIid(REFIID a, const IID& b)
{
    // Through a reference, sizeof gives the size of the whole GUID and not of a pointer, so all of
    // its bytes are compared.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The top of the parent chain that starts at DxgiDevice and goes through Adapter, so its own
// GetParent has nothing to return and only clears the caller's pointer.
class Factory : public Object<IDXGIFactory> {
public:
    HRESULT GetParent(REFIID, void** parent) override
    {
        if (parent)
            *parent = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT MakeWindowAssociation(HWND window, UINT flags) override
    {
        // A null window is accepted; any other must have a record. The flags are stored in one
        // place with no tie to the window, so a later call replaces them.
        if (window && !findWindow(window))
            return DXGI_ERROR_INVALID_CALL;
        windowAssociationFlags() = flags;
        return S_OK;
    }
};

class Adapter : public Object<IDXGIAdapter> {
public:
    HRESULT GetParent(REFIID iid, void** parent) override
    {
        if (!parent)
            return E_INVALIDARG;
        *parent = nullptr;
        // Only the factory interface is offered. Each successful call creates a new Factory, whose
        // first reference passes to the caller, so two calls return different objects.
        if (!isIid(iid, IID_IDXGIFactory))
            return E_NOINTERFACE;
        *parent = static_cast<IDXGIFactory*>(new Factory());
        return S_OK;
    }

    // A software adapter has no memory of its own: it shares half the
    // machine's, as the platform reports for one.
    HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override
    {
        if (!desc)
            return E_INVALIDARG;
        *desc = {};
        std::u16string name = utf8ToUtf16(options().adapterDescription);
        // Cutting the name to 127 units leaves the last element of the 128-unit Description at the
        // zero set above, so the text stays terminated however long the option is.
        name.resize(std::min<std::size_t>(name.size(), 127));
        std::copy(name.begin(), name.end(), desc->Description);
        desc->SharedSystemMemory = static_cast<SIZE_T>(machineInfo().totalMemoryBytes / 2);
        return S_OK;
    }
};

// The entry to the chain a program walks to reach the factory: this device's parent is an Adapter,
// and the adapter's parent is a Factory.
class DxgiDevice : public Object<IDXGIDevice> {
public:
    HRESULT GetParent(REFIID iid, void** parent) override
    {
        if (!parent)
            return E_INVALIDARG;
        *parent = nullptr;
        if (!isIid(iid, IID_IDXGIAdapter))
            return E_NOINTERFACE;
        *parent = static_cast<IDXGIAdapter*>(new Adapter());
        return S_OK;
    }
};

// The monitor's modes: those the host offers at 60 Hz are the NTSC-derived
// 59.94 Hz that monitors report.
std::vector<DXGI_MODE_DESC> outputModes()
{
    std::vector<DXGI_MODE_DESC> modes;
    for (const DisplayMode& mode : host().displayModes()) {
        DXGI_RATIONAL refresh{static_cast<UINT>(mode.refreshRate), 1};
        // 59940 / 1000 is 59.94 Hz. Other rates stay whole, so 75 becomes 75 / 1.
        if (mode.refreshRate == 60)
            refresh = {59940, 1000};
        modes.push_back({static_cast<UINT>(mode.width), static_cast<UINT>(mode.height), refresh,
                         DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                         DXGI_MODE_SCALING_UNSPECIFIED});
    }
    return modes;
}

// Follows the two-call pattern for modes: a call without an array returns the count, and a second
// call fills an array of the size the caller gives in the same variable.
class Output : public Object<IDXGIOutput> {
public:
    HRESULT GetParent(REFIID, void** parent) override
    {
        if (parent)
            *parent = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT, UINT* count, DXGI_MODE_DESC* modes) override
    {
        if (!count)
            return DXGI_ERROR_INVALID_CALL;
        std::vector<DXGI_MODE_DESC> offered;
        // The back buffer format is the only one with modes. Asking for another one succeeds with
        // a count of 0 rather than failing.
        if (format == DXGI_FORMAT_R8G8B8A8_UNORM)
            offered = outputModes();
        if (!modes) {
            *count = static_cast<UINT>(offered.size());
            return S_OK;
        }
        // A monitor attached between the calls: one more mode than asked for.
        if (shouldFail(Fault::DisplayModeListChanged))
            offered.push_back(offered.empty() ? DXGI_MODE_DESC{} : offered.back());
        // Never writes more than the caller has room for. With room for 10 and 11 modes on offer,
        // 10 are copied, the count is set to 10 and DXGI_ERROR_MORE_DATA tells the caller to ask
        // again.
        UINT given = std::min<UINT>(*count, static_cast<UINT>(offered.size()));
        std::copy(offered.begin(), offered.begin() + given, modes);
        *count = given;
        return given < offered.size() ? DXGI_ERROR_MORE_DATA : S_OK;
    }
};

// Owns one reference to the back buffer, which programs draw into through GetBuffer and Present
// shows. The window record is kept as a plain pointer, so it has to outlive the swap chain. The
// chain starts windowed and changes through SetFullscreenState or when the window is deactivated.
class SwapChain : public Object<IDXGISwapChain> {
public:
    SwapChain(const DXGI_SWAP_CHAIN_DESC& desc, WindowRecord& window) : desc_(desc), window_(&window)
    {
        // Recorded at creation so that there is a size to return to even if the program goes full
        // screen without ever calling ResizeBuffers.
        windowedWidth_ = window.clientWidth;
        windowedHeight_ = window.clientHeight;
        makeBuffer();
    }

    ~SwapChain() override
    {
        // Leaving full screen also clears the window's onDeactivating handler, which captures this
        // object and must not outlive it.
        if (fullScreen_)
            leaveFullScreen();
        buffer_->Release();
    }

    HRESULT GetParent(REFIID, void** parent) override
    {
        if (parent)
            *parent = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT Present(UINT syncInterval, UINT flags) override
    {
        // Intervals from 0 to 4 are accepted, but the value isn't passed to the host.
        if (syncInterval > 4 || flags != 0)
            return DXGI_ERROR_INVALID_CALL;
        // The host's present may run the program's own code, and a resize
        // there replaces the buffer: the surface shown is held until its
        // contents are given up.
        std::shared_ptr<swr::Surface> shownSurface = buffer_->sharedPixels();
        swr::Surface& pixels = *shownSurface;
        // The buffer's alpha is not shown; its contents are given up after
        // the present, so it is made opaque in place.
        if (!window_->minimized) {
            std::uint32_t* shown = pixels.pixels();
            const swr::RowOps& ops = swr::rowOps();
            for (int row = 0; row < pixels.height(); ++row)
                ops.setAlpha(shown + static_cast<std::size_t>(row) * pixels.width(), pixels.width(), 0xFF);
            host().present(*window_, shown, pixels.width(), pixels.height());
        }
        // Overwriting the pixels means a program can't rely on the previous frame surviving, as
        // the discard swap effect allows. The OR keeps the fill opaque whatever color the option
        // holds.
        pixels.discard(options().discardFill | 0xFF000000u);
        return S_OK;
    }

    HRESULT GetBuffer(UINT buffer, REFIID iid, void** surface) override
    {
        if (!surface)
            return E_INVALIDARG;
        *surface = nullptr;
        if (buffer != 0 || !isIid(iid, IID_ID3D10Texture2D))
            return E_NOINTERFACE;
        // This reference belongs to the caller. Until it is released, ResizeBuffers refuses to
        // replace the buffer.
        buffer_->AddRef();
        *surface = static_cast<ID3D10Texture2D*>(buffer_);
        return S_OK;
    }

    HRESULT SetFullscreenState(BOOL fullScreen, IDXGIOutput* target) override
    {
        if (target)
            return DXGI_ERROR_INVALID_CALL;
        bool on = fullScreen != FALSE;
        // Asking for the current state succeeds without touching the host, so repeated calls don't
        // install the handler or switch the window again.
        if (on == fullScreen_)
            return S_OK;
        if (on) {
            fullScreen_ = true;
            host().setFullScreen(*window_, true);
            // The platform leaves full screen by itself when the window loses
            // the focus, and gives it back its windowed size.
            window_->onDeactivating = [this] {
                leaveFullScreen();
                // Read after full screen has been left, so the frame is measured for the style the
                // window has by then.
                DWORD style = window_->style;
                // SetWindowPos takes the outer size, so the frame is added on both sides and the
                // caption once in height: an 800-pixel client width with an 8-pixel frame asks for
                // 816. SWP_NOMOVE makes the zero coordinates irrelevant.
                SetWindowPos(window_->handle(), nullptr, 0, 0, windowedWidth_ + 2 * frameWidth(style),
                             windowedHeight_ + 2 * frameHeight(style) + captionHeight(style), SWP_NOMOVE);
            };
        } else {
            // On this path the window is not resized here; only the deactivation handler puts the
            // windowed size back.
            leaveFullScreen();
        }
        return S_OK;
    }

    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override
    {
        if (!desc)
            return E_INVALIDARG;
        *desc = desc_;
        // desc_ keeps the Windowed value from creation, which createSwapChain requires not to be
        // FALSE, so the current state has to come from fullScreen_.
        desc->Windowed = fullScreen_ ? FALSE : TRUE;
        return S_OK;
    }

    // Checks everything before changing anything, so a refused call leaves the old buffer and size
    // in place. A bufferCount of 0 or 1 and an unknown format both keep what the chain already
    // has.
    HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) override
    {
        // Every reference to the buffer but the swap chain's own must be gone.
        if (buffer_->references() > 1 || flags != 0 || bufferCount > 1 ||
            (format != DXGI_FORMAT_UNKNOWN && format != DXGI_FORMAT_R8G8B8A8_UNORM))
            return DXGI_ERROR_INVALID_CALL;
        // 0 takes the window's client size.
        if (width == 0)
            width = static_cast<UINT>(window_->clientWidth);
        if (height == 0)
            height = static_cast<UINT>(window_->clientHeight);
        // Tested after the substitution above, so a window with an empty client area is refused
        // too.
        if (width == 0 || height == 0 || width > 16384 || height > 16384)
            return DXGI_ERROR_INVALID_CALL;
        desc_.BufferDesc.Width = width;
        desc_.BufferDesc.Height = height;
        // A window without a caption, such as one covering the screen, leaves the recorded size
        // alone; otherwise a full-screen resize would overwrite the size that deactivation has to
        // restore.
        if (window_->style & WS_CAPTION) {
            windowedWidth_ = window_->clientWidth;
            windowedHeight_ = window_->clientHeight;
        }
        // The check above established that this is the last reference. A Present in progress still
        // has its pixels, because it holds the surface itself through a shared pointer.
        buffer_->Release();
        makeBuffer();
        return S_OK;
    }

    HRESULT GetContainingOutput(IDXGIOutput** output) override
    {
        if (!output)
            return E_INVALIDARG;
        *output = new Output();
        return S_OK;
    }

private:
    // Expects desc_ to hold the final, nonzero size. It overwrites buffer_ without releasing it,
    // so the caller must have dropped the old one first.
    void makeBuffer()
    {
        D3D10_TEXTURE2D_DESC desc{desc_.BufferDesc.Width,
                                  desc_.BufferDesc.Height,
                                  1,
                                  1,
                                  DXGI_FORMAT_R8G8B8A8_UNORM,
                                  {1, 0},
                                  D3D10_USAGE_DEFAULT,
                                  D3D10_BIND_RENDER_TARGET,
                                  0,
                                  0};
        auto pixels = std::make_shared<swr::Surface>(static_cast<int>(desc.Width), static_cast<int>(desc.Height),
                                                     swr::Format::Argb8888);
        // A new buffer starts with the same opaque fill that Present leaves behind, so the first
        // frame and later ones begin alike.
        pixels->discard(options().discardFill | 0xFF000000u);
        buffer_ = new Texture2D(desc, std::move(pixels), true);
    }

    void leaveFullScreen()
    {
        // The state and the handler are cleared before the host is called, so a deactivation
        // raised while the window switches back doesn't run the handler a second time.
        fullScreen_ = false;
        window_->onDeactivating = nullptr;
        host().setFullScreen(*window_, false);
    }

    DXGI_SWAP_CHAIN_DESC desc_;
    WindowRecord* window_;
    Texture2D* buffer_ = nullptr;
    bool fullScreen_ = false;
    // The client size the window had last with a frame, which it gets back
    // when the focus leaves full screen.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};

} // namespace

IDXGIDevice* createDxgiDevice()
{
    return new DxgiDevice();
}

// Returns null with result set to an error, or a new chain with S_OK. Only the one supported setup
// is accepted: a known window, windowed at first, one buffer, no multisampling and discard on
// present.
IDXGISwapChain* createSwapChain(const DXGI_SWAP_CHAIN_DESC& desc, HRESULT& result)
{
    WindowRecord* window = findWindow(desc.OutputWindow);
    const DXGI_MODE_DESC& mode = desc.BufferDesc;
    // Set up front so that both early returns below report it.
    result = DXGI_ERROR_INVALID_CALL;
    if (!window || desc.Windowed == FALSE || desc.BufferCount != 1 || desc.SampleDesc.Count != 1 ||
        desc.SwapEffect != DXGI_SWAP_EFFECT_DISCARD || desc.BufferUsage != DXGI_USAGE_RENDER_TARGET_OUTPUT ||
        mode.Format != DXGI_FORMAT_R8G8B8A8_UNORM || mode.Width > 16384 || mode.Height > 16384)
        return nullptr;
    DXGI_SWAP_CHAIN_DESC sized = desc;
    // Width and height are filled in separately: a request of 0 by 600 for a window 1024 wide
    // becomes 1024 by 600. The copy is needed because desc is const, and the chain keeps the
    // resolved size.
    if (sized.BufferDesc.Width == 0)
        sized.BufferDesc.Width = static_cast<UINT>(window->clientWidth);
    if (sized.BufferDesc.Height == 0)
        sized.BufferDesc.Height = static_cast<UINT>(window->clientHeight);
    if (sized.BufferDesc.Width == 0 || sized.BufferDesc.Height == 0)
        return nullptr;
    result = S_OK;
    return new SwapChain(sized, *window);
}

} // namespace compat::d3d10
