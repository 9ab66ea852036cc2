#pragma once

#include "platform/compat/d3d9.h"
#include "platform/render/renderer.h"

#include <cstddef>

namespace kesto {

// The renderer over a fixed-function Direct3D pipeline, one design for the
// interface families (Direct3D9Api, Direct3D8Api give the calls where they
// differ). Every sprite is the one unit quad of a vertex buffer kept bound
// for the device's life; blend, texture-mode and colour changes are sent
// only when they differ. Presentation is deferred to the next frame's begin,
// where a failed present (a lost device) leads to a reset, tried again on
// every frame until it works. Subclasses load their library and may change
// device creation, reset, presentation and texture uploads.
template <class Api>
class Direct3DRenderer : public Renderer {
public:
    ~Direct3DRenderer() override;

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
    using Direct3D = typename Api::Direct3D;
    using Device = typename Api::Device;
    using Texture = typename Api::Texture;
    using Surface = typename Api::Surface;
    using VertexBuffer = typename Api::VertexBuffer;
    using PresentParameters = typename Api::PresentParameters;

    // Takes over the loaded library and the interface object; the
    // destructor releases the one and unloads the other.
    Direct3DRenderer(HMODULE library, Direct3D* direct3d, HWND window);

    // The started renderer, or null after destroying it (which releases
    // everything it made and unloads the library) when it did not start.
    static Renderer* startOrDestroy(Direct3DRenderer* renderer);
    void fillPresentParameters();
    bool isWindowed() const { return presentParameters_.Windowed != FALSE; }

    virtual HRESULT createDevice();
    virtual HRESULT resetDevice();
    virtual HRESULT presentFrame();
    // A one-level texture filled with `count` bytes (one copy from the start
    // of the level); null when the device refused, with its answer.
    virtual Texture* createFilledTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes,
                                         std::size_t count, HRESULT& result);
    // Releases what a reset must not find alive.
    virtual void releaseSizeDependent();

    HWND window_;
    Device* device_ = nullptr;
    PresentParameters presentParameters_{};

private:
    // Chooses the full-screen mode, fills the presentation parameters and
    // creates and initialises the device; false when that failed.
    bool start();
    bool createAndInitialise();
    bool resetAndInitialise();
    void setFixedStates();
    bool createSizeDependent();
    bool createQuad();
    TextureHandle createTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes, std::size_t count);

    HMODULE library_;
    Direct3D* direct3d_;
    bool framePending_ = false;
    bool captureSupported_ = false;
    bool switching_ = false;
    std::uint32_t currentColour_ = 0;
    bool textureModulate_ = true;
    bool blendEnabled_ = true;
    bool blendAdditive_ = false;
    VertexBuffer* quad_ = nullptr;
    Texture* tempStaging_ = nullptr;
    Texture* tempDrawable_ = nullptr;
    Texture* captureTarget_ = nullptr;
    Texture* captureReadback_ = nullptr;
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
