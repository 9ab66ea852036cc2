#pragma once

// The entry point that GetProcAddress gives for "d3d8.dll".

#include "platform/compat/d3d8.h"

namespace compat::d3d8 {

IDirect3D8* direct3DCreate8(UINT sdkVersion);

} // namespace compat::d3d8
