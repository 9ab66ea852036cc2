#pragma once

#include "platform/render/direct3d8_api.h"
#include "platform/render/direct3d_renderer.h"

namespace kesto {

extern template class Direct3DRenderer<Direct3D8Api>;

// The renderer over Direct3D 8, the last one tried: the Direct3D 9 design
// and frames through the older interface.
class Direct3D8Renderer : public Direct3DRenderer<Direct3D8Api> {
public:
    // Loads "d3d8.dll" and starts a renderer for the focus window; null, with
    // everything released and the library unloaded, when a step fails.
    static Renderer* create(HWND window);

private:
    Direct3D8Renderer(HMODULE library, IDirect3D8* direct3d, HWND window);
};

} // namespace kesto
