// The library "d3d9.dll": its entry points and the adapter object that
// enumerates display modes and creates devices.

#include "platform/compat/d3d9_objects.h"
#include "platform/compat/d3d9_module.h"
#include "platform/compat/host.h"
#include "platform/compat/testing.h"

#include <cstdio>

namespace compat::d3d9 {
namespace {

// Offers one adapter whose display modes come from the host, and turns device requests into calls
// of createDevice. A caller gets the adapter object from direct3DCreate9 or direct3DCreate9Ex, may
// list the modes, and then creates a plain or an extended device; both ways meet in makeDevice,
// which checks the arguments they share. Only the default adapter, the HAL device type and the
// X8R8G8B8 display format are accepted.
class Direct3D : public Object<IDirect3D9Ex> {
public:
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override
    {
        if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8)
            return 0;
        return static_cast<UINT>(host().displayModes().size());
    }

    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override
    {
        // Taken once, so the bounds check and the lookup use the same list even if the host's
        // modes change between calls.
        std::vector<DisplayMode> modes = host().displayModes();
        if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8 || !out || mode >= modes.size())
            return D3DERR_INVALIDCALL;
        const DisplayMode& m = modes[mode];
        *out = {static_cast<UINT>(m.width), static_cast<UINT>(m.height), static_cast<UINT>(m.refreshRate),
                D3DFMT_X8R8G8B8};
        return S_OK;
    }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override
    {
        if (adapter != D3DADAPTER_DEFAULT || !identifier || shouldFail(Fault::GetAdapterIdentifier))
            return D3DERR_INVALIDCALL;
        *identifier = {};
        describeAdapter(identifier->Driver, identifier->Description);
        std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "%s", "\\\\.\\DISPLAY1");
        return S_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** device) override
    {
        // makeDevice returns the extended interface, so a pointer of that type is needed in
        // between. A null device is passed on as null for makeDevice to refuse, and on failure the
        // caller's pointer becomes null.
        IDirect3DDevice9Ex* created = nullptr;
        HRESULT result =
            makeDevice(false, adapter, type, focusWindow, parameters, nullptr, device ? &created : nullptr);
        if (device)
            *device = created;
        return result;
    }

    HRESULT CreateDeviceEx(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                           D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* mode,
                           IDirect3DDevice9Ex** device) override
    {
        return makeDevice(true, adapter, type, focusWindow, parameters, mode, device);
    }

private:
    static HRESULT makeDevice(bool extended, UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                              D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* mode, IDirect3DDevice9Ex** device)
    {
        // These refusals leave the caller's pointer unwritten, while a failure inside createDevice
        // sets it to null.
        if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !parameters || !device)
            return D3DERR_INVALIDCALL;
        if (shouldFail(Fault::CreateDevice))
            return D3DERR_NOTAVAILABLE;
        HRESULT result = S_OK;
        *device = createDevice(extended, focusWindow, *parameters, mode, result);
        return result;
    }
};

} // namespace

// The array references keep sizeof at 512, so longer text is cut to 511 characters and a
// terminator. The "%s" format copies percent signs in the configured description as they are.
void describeAdapter(char (&driver)[512], char (&description)[512])
{
    std::snprintf(driver, sizeof driver, "%s", "kesto-swr");
    std::snprintf(description, sizeof description, "%s", options().adapterDescription.c_str());
}

IDirect3D9* direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION || shouldFail(Fault::Direct3DCreate9))
        return nullptr;
    return new Direct3D();
}

// Unlike direct3DCreate9, which answers each failure with null, this tells a bad call from an
// unavailable library by its HRESULT.
HRESULT direct3DCreate9Ex(UINT sdkVersion, IDirect3D9Ex** direct3d)
{
    if (!direct3d || sdkVersion != D3D_SDK_VERSION)
        return D3DERR_INVALIDCALL;
    if (shouldFail(Fault::Direct3DCreate9Ex))
        return D3DERR_NOTAVAILABLE;
    *direct3d = new Direct3D();
    return S_OK;
}

} // namespace compat::d3d9

int compat::liveDirect3D9Objects()
{
    return d3d9::liveObjects();
}

int compat::direct3D9RenderStateCalls()
{
    return d3d9::renderStateCalls();
}
