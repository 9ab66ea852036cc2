/*
 * Resolves the creation function by name at run time, so a missing library or export gives null,
 * and hands the interface to the shared start.
 */
#include "platform/render/direct3d9_renderer.h"

namespace kesto {

Renderer* Direct3D9Renderer::create(HWND window)
{
    HMODULE library = LoadLibraryW(u"d3d9.dll");
    if (!library)
        return nullptr;
    auto create9 = reinterpret_cast<Direct3DCreate9Function>(GetProcAddress(library, "Direct3DCreate9"));
    // The call returns null when the runtime does not support this SDK version, which is treated
    // like a missing export.
    IDirect3D9* direct3d = create9 ? create9(D3D_SDK_VERSION) : nullptr;
    if (!direct3d) {
        FreeLibrary(library);
        return nullptr;
    }
    return startOrDestroy(new Direct3D9Renderer(library, direct3d, window));
}

Direct3D9Renderer::Direct3D9Renderer(HMODULE library, IDirect3D9* direct3d, HWND window)
    : Direct3DRenderer(library, direct3d, window)
{
}

} // namespace kesto
