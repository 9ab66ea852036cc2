#pragma once

#include "platform/render/renderer.h"

#include <cstdint>

namespace kesto::bench {

// A renderer that counts the quads it is asked for and does nothing else, so
// that a figure is the engine's own work. The global renderer while it lives.
class QuadCounter : public Renderer {
public:
    QuadCounter() { setRenderer(this); }
    ~QuadCounter() override { setRenderer(nullptr); }
    void changeDisplayMode() override {}
    std::uint32_t* lockTempTexture(int&) override { return nullptr; }
    void unlockTempTexture() override {}
    TextureHandle createTextureFromDds(const std::uint8_t*, std::uint32_t, unsigned&, unsigned&) override
    {
        return 0;
    }
    TextureHandle createTextureFromPixels(const std::uint32_t*, int, int) override { return 0; }
    bool captureDisplay(std::uint32_t*, int, int) override { return false; }
    void setBlendMode(int) override {}
    void setTextureMode(int) override {}
    void bindTempTexture() override {}
    void bindTexture(TextureHandle) override {}
    void setProjection(const Matrix4&) override {}
    void setTextureWindow(float, float, float, float) override {}
    void drawQuad(const Matrix4&, std::uint32_t) override { ++quads; }
    void releaseTexture(TextureHandle) override {}
    void chooseFullScreenMode() override {}
    void onWindowSized() override {}
    unsigned videoMemory() override { return 0; }
    bool beginFrame() override { return true; }
    void endFrame() override {}

    long quads = 0;
};

} // namespace kesto::bench
