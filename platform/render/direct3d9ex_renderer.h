#pragma once

#include "platform/render/direct3d9_renderer.h"

namespace kesto {

// The Direct3D 9Ex renderer: the Direct3D 9 design with an extended device,
// which keeps its resources over a reset and has no managed pool, so
// textures are filled through a system-memory staging texture (reused while
// the size and format stay the same).
class Direct3D9ExRenderer : public Direct3D9Renderer {
public:
    // Loads "d3d9.dll" and starts a renderer over Direct3DCreate9Ex; null,
    // with everything released and the library unloaded, when a step fails.
    static Renderer* create(HWND window);
    ~Direct3D9ExRenderer() override;

protected:
    Direct3D9ExRenderer(HMODULE library, IDirect3D9Ex* direct3d, HWND window);

    HRESULT createDevice() override;
    HRESULT resetDevice() override;
    HRESULT presentFrame() override;
    IDirect3DTexture9* createFilledTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes,
                                           std::size_t count, HRESULT& result) override;
    void releaseSizeDependent() override;

private:
    void releaseUploadStaging();
    IDirect3DDevice9Ex* extendedDevice() const { return static_cast<IDirect3DDevice9Ex*>(device_); }

    IDirect3D9Ex* direct3dEx_;
    IDirect3DTexture9* uploadStaging_ = nullptr;
    UINT stagingWidth_ = 0;
    UINT stagingHeight_ = 0;
    D3DFORMAT stagingFormat_ = D3DFMT_UNKNOWN;
};

} // namespace kesto
