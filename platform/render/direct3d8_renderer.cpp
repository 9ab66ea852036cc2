/*
 * Loads the library at run time, so a system without it yields null instead of failing to start
 * the program, then passes library and interface on to the shared start.
 */
#include "platform/render/direct3d8_renderer.h"

namespace kesto {

Renderer* Direct3D8Renderer::create(HWND window)
{
    HMODULE library = LoadLibraryW(u"d3d8.dll");
    if (!library)
        return nullptr;
    auto create8 = reinterpret_cast<Direct3DCreate8Function>(GetProcAddress(library, "Direct3DCreate8"));
    IDirect3D8* direct3d = create8 ? create8(D3D8_SDK_VERSION) : nullptr;
    if (!direct3d) {
        FreeLibrary(library);
        return nullptr;
    }
    // From here the renderer owns both, so a failed start needs no clean-up.
    return startOrDestroy(new Direct3D8Renderer(library, direct3d, window));
}

Direct3D8Renderer::Direct3D8Renderer(HMODULE library, IDirect3D8* direct3d, HWND window)
    : Direct3DRenderer(library, direct3d, window)
{
}

} // namespace kesto
