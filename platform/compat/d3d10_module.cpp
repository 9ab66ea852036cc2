// The library "d3d10.dll": a device with its swap chain, and effects.

#include "platform/compat/d3d10_module.h"
#include "platform/compat/d3d10_objects.h"
#include "platform/compat/testing.h"

// The compat layer's own interface identifiers.
const IID IID_IDXGIDevice = {0x6B657331, 0x0010, 0x0001, {0x6B, 0x65, 0x73, 0x74, 0x6F, 0x00, 0x00, 0x01}};
const IID IID_IDXGIAdapter = {0x6B657331, 0x0010, 0x0002, {0x6B, 0x65, 0x73, 0x74, 0x6F, 0x00, 0x00, 0x02}};
const IID IID_IDXGIFactory = {0x6B657331, 0x0010, 0x0003, {0x6B, 0x65, 0x73, 0x74, 0x6F, 0x00, 0x00, 0x03}};
const IID IID_ID3D10Texture2D = {0x6B657331, 0x0010, 0x0004, {0x6B, 0x65, 0x73, 0x74, 0x6F, 0x00, 0x00, 0x04}};

namespace compat::d3d10 {

// Both out pointers are checked before either is written, then cleared, so that later failures
// leave no stale pointer with the caller.
HRESULT createDeviceAndSwapChain(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                 UINT sdkVersion, DXGI_SWAP_CHAIN_DESC* swapChainDesc, IDXGISwapChain** swapChain,
                                 ID3D10Device** device)
{
    if (!swapChain || !device)
        return E_INVALIDARG;
    *swapChain = nullptr;
    *device = nullptr;
    if (adapter || driverType != D3D10_DRIVER_TYPE_HARDWARE || software || flags != 0 ||
        sdkVersion != D3D10_SDK_VERSION || !swapChainDesc)
        return E_INVALIDARG;
    // Asked only after the argument checks, so a bad argument gives E_INVALIDARG whatever fault is
    // set.
    if (shouldFail(Fault::CreateDeviceAndSwapChain))
        return DXGI_ERROR_UNSUPPORTED;
    // The swap chain comes first because its description can be refused; at that point there is no
    // device to release.
    HRESULT result = S_OK;
    *swapChain = createSwapChain(*swapChainDesc, result);
    if (FAILED(result))
        return result;
    *device = createDevice();
    return S_OK;
}

// Flags and a pool are refused here with E_INVALIDARG, while a null device or unreadable data gets
// E_FAIL from createEffect, with the effect left null.
HRESULT createEffectFromMemory(const void* data, SIZE_T size, UINT flags, ID3D10Device* device, void* pool,
                               ID3D10Effect** effect)
{
    if (!effect)
        return E_INVALIDARG;
    *effect = nullptr;
    if (flags != 0 || pool)
        return E_INVALIDARG;
    if (shouldFail(Fault::CreateEffect))
        return E_OUTOFMEMORY;
    HRESULT result = S_OK;
    *effect = createEffect(data, size, device, result);
    return result;
}

} // namespace compat::d3d10

// Returns a copy of the counter, where the inner function gives a reference, so callers out here
// can read it but not change it.
int compat::liveDirect3D10Objects()
{
    return d3d10::liveObjects();
}

UINT compat::dxgiWindowAssociation()
{
    return d3d10::windowAssociationFlags();
}
