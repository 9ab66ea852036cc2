#pragma once

#include "platform/render/renderer.h"

#include <cstdint>
#include <vector>

namespace kesto::test {

// A renderer that draws nothing and records what it was asked to do; its
// temporary texture page is a plain buffer of the page's size. Installs
// itself as the global renderer for its lifetime.
class RecordingRenderer : public Renderer {
public:
    struct Quad {
        Matrix4 world;
        Matrix4 projection;
        std::uint32_t color;
        int blendMode;
        int textureMode;
    };

    RecordingRenderer();
    ~RecordingRenderer() override;

    void changeDisplayMode() override {}
    std::uint32_t* lockTempTexture(int& pitch) override;
    void unlockTempTexture() override {}
    TextureHandle createTextureFromDds(const std::uint8_t*, std::uint32_t, unsigned&, unsigned&) override;
    TextureHandle createTextureFromPixels(const std::uint32_t*, int, int) override;
    bool captureDisplay(std::uint32_t*, int, int) override { return false; }
    void setBlendMode(int mode) override;
    void setTextureMode(int mode) override;
    void bindTempTexture() override { ++tempTextureBinds; }
    void bindTexture(TextureHandle) override { ++textureBinds; }
    void setProjection(const Matrix4& projection) override { projection_ = projection; }
    void setTextureWindow(float, float, float, float) override {}
    void drawQuad(const Matrix4& world, std::uint32_t color) override;
    void releaseTexture(TextureHandle) override {}
    void chooseFullScreenMode() override {}
    void onWindowSized() override {}
    unsigned videoMemory() override { return 0; }
    bool beginFrame() override { return true; }
    void endFrame() override {}

    std::vector<Quad> quads;
    int blendModeChanges = 0;
    int textureModeChanges = 0;
    int tempTextureBinds = 0;
    int textureBinds = 0;
    // The temporary texture page as locked: rows of the page's width.
    std::vector<std::uint32_t> tempPage;
    // Makes the next locks of the page fail.
    bool failLocks = false;

private:
    Matrix4 projection_;
    int blendMode_ = 0;
    int textureMode_ = 0;
};

} // namespace kesto::test
