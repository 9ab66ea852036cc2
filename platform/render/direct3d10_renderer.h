#pragma once

#include "platform/compat/d3d10.h"
#include "platform/render/renderer.h"

namespace kesto {

// The renderer over Direct3D 10 and a DXGI swap chain, the first one tried
// from Vista on. An effect with three techniques gives the fixed-function
// look of the Direct3D 9 renderer: textures from DDS files sample as they
// are, textures from 0xAARRGGBB pixels (held as R8G8B8A8, so red and blue
// trade places) through a technique that exchanges them back, and texture
// mode 3 draws the colour alone. The swap chain does not lose its device, so
// nothing is ever reset; a size change rebuilds what depends on the size.
class Direct3D10Renderer : public Renderer {
public:
    // Loads "d3d10.dll" and starts a renderer for the focus window; null, with
    // everything released and the library unloaded, when a step fails.
    static Renderer* create(HWND window);
    ~Direct3D10Renderer() override;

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

private:
    Direct3D10Renderer(HMODULE library, HWND window, IDXGISwapChain* swapChain, ID3D10Device* device);

    bool initialise();
    bool readAdapter();
    bool createTargetView();
    void setViewport();
    bool createEffect();
    bool createStates();
    bool createRasterizerState();
    bool createSizeDependent();
    void releaseSizeDependent();
    bool createQuad();
    // Fits the size-dependent objects to the window's client area.
    void rebuild();
    bool backBufferSize(UINT& width, UINT& height);
    ID3D10Texture2D* createTexture2D(UINT width, UINT height, DXGI_FORMAT format, D3D10_USAGE usage, UINT bind,
                                     UINT cpuAccess, const void* bytes, UINT pitch, HRESULT& result);
    TextureHandle createTexture(UINT width, UINT height, DXGI_FORMAT format, const void* bytes, UINT pitch);

    HMODULE library_;
    HWND window_;
    IDXGISwapChain* swapChain_;
    ID3D10Device* device_;
    unsigned adapterMemoryMB_ = 0;
    ID3D10RenderTargetView* renderTargetView_ = nullptr;
    ID3D10Effect* effect_ = nullptr;
    ID3D10EffectTechnique* techniqueDds_ = nullptr;
    ID3D10EffectTechnique* techniqueRaw_ = nullptr;
    ID3D10EffectTechnique* techniqueNoTexture_ = nullptr;
    ID3D10InputLayout* inputLayout_ = nullptr;
    ID3D10Buffer* quad_ = nullptr;
    ID3D10Texture2D* tempStaging_ = nullptr;
    ID3D10Texture2D* tempDrawable_ = nullptr;
    ID3D10ShaderResourceView* tempView_ = nullptr;
    ID3D10Texture2D* captureStaging_ = nullptr;
    ID3D10EffectShaderResourceVariable* textureVariable_ = nullptr;
    ID3D10EffectMatrixVariable* projectionVariable_ = nullptr;
    ID3D10EffectMatrixVariable* viewVariable_ = nullptr;
    ID3D10EffectVectorVariable* texValuesVariable_ = nullptr;
    ID3D10EffectVectorVariable* spriteColourVariable_ = nullptr;
    ID3D10BlendState* blendAlpha_ = nullptr;
    ID3D10BlendState* blendAdd_ = nullptr;
    ID3D10BlendState* blendOff_ = nullptr;
    ID3D10RasterizerState* rasterizerState_ = nullptr;
    // The blend mode set last (1 to 3), so that repeats change nothing.
    int blendMode_ = 0;
    bool noTexture_ = false;
    bool rawTexture_ = false;
    bool captureSupported_ = false;
    bool framePending_ = false;
    bool switching_ = false;
};

} // namespace kesto
