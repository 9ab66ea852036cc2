#pragma once

// The entry points that GetProcAddress gives for "d3d9.dll".

#include "platform/compat/d3d9.h"

namespace compat::d3d9 {

IDirect3D9* direct3DCreate9(UINT sdkVersion);
HRESULT direct3DCreate9Ex(UINT sdkVersion, IDirect3D9Ex** direct3d);

} // namespace compat::d3d9
