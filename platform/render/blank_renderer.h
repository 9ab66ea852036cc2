#pragma once

#include "platform/render/renderer.h"

#include <cstdint>
#include <vector>

namespace kesto {

// The back end used until the drawing back ends exist: it keeps the window's
// sizes and full-screen style as every back end must, and presents a black
// frame of the client size each frame (paced to the display), but draws no
// quads and makes no textures: texture creation is refused and capture is
// not available.
class BlankRenderer : public Renderer {
public:
    explicit BlankRenderer(HWND window);

    void setFullScreen(bool on, Window* window) override;
    std::uint32_t* lockTempTexture(int& pitch) override;
    void unlockTempTexture() override {}
    TextureHandle createTextureFromDds(const std::uint8_t*, std::uint32_t, unsigned& width,
                                       unsigned& height) override;
    TextureHandle createTextureFromPixels(const std::uint32_t*, int, int) override { return 0; }
    bool captureDisplay(std::uint32_t*, int, int) override { return false; }
    void setBlendMode(int) override {}
    void setTextureMode(int) override {}
    void bindTempTexture() override {}
    void bindTexture(TextureHandle) override {}
    void setProjection(const Matrix4&) override {}
    void setTextureWindow(float, float, float, float) override {}
    void drawQuad(const Matrix4&, std::uint32_t) override {}
    void releaseTexture(TextureHandle) override {}
    void chooseFullScreenMode() override {}
    void onWindowSized(Window* window, HWND hwnd, int sizeType, std::uint32_t packedSize) override;
    unsigned videoMemory() override;
    bool beginFrame() override;
    void endFrame() override { framePending_ = true; }

private:
    HWND window_;
    bool framePending_ = false;
    std::vector<std::uint32_t> backBuffer_;
};

// The blank back end for the window, or null when the window cannot be drawn to.
Renderer* createBlankRenderer(HWND window);

} // namespace kesto
