#pragma once

#include "platform/compat/d3d9.h"
#include "platform/render/renderer.h"

#include <cstddef>

namespace kesto {

// The renderer over the fixed-function pipeline of Direct3D 9. Every sprite
// is the one unit quad of a vertex buffer kept bound for the device's life;
// blend, texture-mode and colour changes are sent only when they differ.
// Presentation is deferred to the next frame's begin, where a failed present
// (a lost device) leads to a reset, tried again on every frame until it
// works. Direct3D9ExRenderer changes device creation, reset, presentation
// and texture uploads.
class Direct3D9Renderer : public Renderer {
public:
    // Loads "d3d9.dll" and starts a renderer for the focus window; null, with
    // everything released and the library unloaded, when a step fails.
    static Renderer* create(HWND window);
    ~Direct3D9Renderer() override;

    void changeDisplayMode() override;
    std::uint32_t* lockTempTexture(int& pitch) override;
    void unlockTempTexture() override;
    TextureHandle createTextureFromDds(const std::uint8_t* bytes, std::uint32_t size, unsigned& width,
                                       unsigned& height) override;
    TextureHandle createTextureFromPixels(const std::uint32_t* pixels, int width, int height) override;
    bool captureDisplay(std::uint32_t* pixels, int width, int height) override;
    void setBlendMode(int mode) override;
    void setTextureMode(int mode) override;
    void bindTempTexture() override;
    void bindTexture(TextureHandle texture) override;
    void setProjection(const Matrix4& projection) override;
    void setTextureWindow(float left, float top, float width, float height) override;
    void drawQuad(const Matrix4& world, std::uint32_t color) override;
    void releaseTexture(TextureHandle texture) override;
    void chooseFullScreenMode() override;
    void onWindowSized() override;
    unsigned videoMemory() override;
    bool beginFrame() override;
    void endFrame() override;

protected:
    Direct3D9Renderer(HMODULE library, IDirect3D9* direct3d, HWND window);

    // Chooses the full-screen mode, fills the presentation parameters and
    // creates and initialises the device; false when that failed.
    bool start();
    // The started renderer, or null after destroying it (which releases
    // everything it made and unloads the library) when it did not start.
    static Renderer* startOrDestroy(Direct3D9Renderer* renderer);
    void fillPresentParameters();
    bool isWindowed() const { return presentParameters_.Windowed != FALSE; }

    virtual HRESULT createDevice();
    virtual HRESULT resetDevice();
    virtual HRESULT presentFrame();
    // A one-level texture filled with `count` bytes (one copy from the start
    // of the level); null when the device refused, with its answer.
    virtual IDirect3DTexture9* createFilledTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes,
                                                   std::size_t count, HRESULT& result);
    // Releases what a reset must not find alive.
    virtual void releaseSizeDependent();

    HWND window_;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS presentParameters_{};

private:
    bool createAndInitialise();
    bool resetAndInitialise();
    void setFixedStates();
    bool createSizeDependent();
    bool createQuad();
    TextureHandle createTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes, std::size_t count);

    HMODULE library_;
    IDirect3D9* direct3d_;
    bool framePending_ = false;
    bool captureSupported_ = false;
    bool switching_ = false;
    std::uint32_t currentColour_ = 0;
    bool textureModulate_ = true;
    bool blendEnabled_ = true;
    bool blendAdditive_ = false;
    IDirect3DVertexBuffer9* quad_ = nullptr;
    IDirect3DTexture9* tempStaging_ = nullptr;
    IDirect3DTexture9* tempDrawable_ = nullptr;
    IDirect3DTexture9* captureTarget_ = nullptr;
    IDirect3DTexture9* captureReadback_ = nullptr;
};

// Releases a COM object held in a slot and empties the slot.
template <class T>
void releaseObject(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

} // namespace kesto
