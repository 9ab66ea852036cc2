// The library "d3d8.dll": its entry point and the adapter object that lists
// display modes of every format and creates devices.

#include "platform/compat/d3d8_module.h"
#include "platform/compat/d3d8_objects.h"
#include "platform/compat/d3d9_objects.h"
#include "platform/compat/host.h"
#include "platform/compat/testing.h"

#include <vector>

namespace compat::d3d8 {
namespace {

// The 16-bit modes first, then the monitor's 32-bit ones.
std::vector<D3DDISPLAYMODE> adapterModes()
{
    // The list is built afresh on each call, and a mode's index is its position here. With two
    // 16-bit modes and three of the monitor's, indexes 0 and 1 are R5G6B5 and 2 to 4 are X8R8G8B8.
    std::vector<D3DDISPLAYMODE> modes;
    auto add = [&modes](const DisplayMode& mode, D3DFORMAT format) {
        modes.push_back({static_cast<UINT>(mode.width), static_cast<UINT>(mode.height),
                         static_cast<UINT>(mode.refreshRate), format});
    };
    for (const DisplayMode& mode : options().displayModes16)
        add(mode, D3DFMT_R5G6B5);
    for (const DisplayMode& mode : host().displayModes())
        add(mode, D3DFMT_X8R8G8B8);
    return modes;
}

class Direct3D : public Object<IDirect3D8> {
public:
    UINT GetAdapterModeCount(UINT adapter) override
    {
        return adapter == D3DADAPTER_DEFAULT ? static_cast<UINT>(adapterModes().size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override
    {
        std::vector<D3DDISPLAYMODE> modes = adapterModes();
        // The index is checked against the list just built, so a count obtained earlier is not
        // relied on; out is written only for a valid index.
        if (adapter != D3DADAPTER_DEFAULT || !out || mode >= modes.size())
            return D3DERR_INVALIDCALL;
        *out = modes[mode];
        return S_OK;
    }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) override
    {
        if (adapter != D3DADAPTER_DEFAULT || !identifier || shouldFail(Fault::GetAdapterIdentifier))
            return D3DERR_INVALIDCALL;
        *identifier = {};
        // The record is zeroed first, so nothing from the caller's memory remains in either text
        // field.
        d3d9::describeAdapter(identifier->Driver, identifier->Description);
        return S_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS8* parameters,
                         IDirect3DDevice8** device) override
    {
        if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !parameters || !device)
            return D3DERR_INVALIDCALL;
        if (shouldFail(Fault::CreateDevice))
            return D3DERR_NOTAVAILABLE;
        // On failure the caller's device pointer becomes null and result carries the error. The
        // refusals above return earlier and leave that pointer alone.
        HRESULT result = S_OK;
        *device = createDevice(focusWindow, *parameters, result);
        return result;
    }
};

} // namespace

IDirect3D8* direct3DCreate8(UINT sdkVersion)
{
    // The version must match exactly; any other number gives null, the only sign of failure this
    // entry point has.
    if (sdkVersion != D3D8_SDK_VERSION || shouldFail(Fault::Direct3DCreate8))
        return nullptr;
    return new Direct3D();
}

} // namespace compat::d3d8

// Gives code outside the d3d8 namespace the count by value, so it can read but not change it.
int compat::liveDirect3D8Objects()
{
    return d3d8::liveObjects();
}
