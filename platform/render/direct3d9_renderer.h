#pragma once

#include "platform/render/direct3d9_api.h"
#include "platform/render/direct3d_renderer.h"

namespace kesto {

extern template class Direct3DRenderer<Direct3D9Api>;

// The renderer over Direct3D 9. Direct3D9ExRenderer changes device
// creation, reset, presentation and texture uploads.
class Direct3D9Renderer : public Direct3DRenderer<Direct3D9Api> {
public:
    // Loads "d3d9.dll" and starts a renderer for the focus window; null, with
    // everything released and the library unloaded, when a step fails.
    static Renderer* create(HWND window);

protected:
    Direct3D9Renderer(HMODULE library, IDirect3D9* direct3d, HWND window);
};

} // namespace kesto
