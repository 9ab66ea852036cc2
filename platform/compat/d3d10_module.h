/*
 * Declares two creation functions that answer with an HRESULT and deliver their objects through
 * out pointers, which are cleared before the remaining arguments are checked.
 */
#pragma once

// The entry points that GetProcAddress gives for "d3d10.dll".

#include "platform/compat/d3d10.h"

namespace compat::d3d10 {

HRESULT createDeviceAndSwapChain(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                 UINT sdkVersion, DXGI_SWAP_CHAIN_DESC* swapChainDesc, IDXGISwapChain** swapChain,
                                 ID3D10Device** device);
HRESULT createEffectFromMemory(const void* data, SIZE_T size, UINT flags, ID3D10Device* device, void* pool,
                               ID3D10Effect** effect);

} // namespace compat::d3d10
