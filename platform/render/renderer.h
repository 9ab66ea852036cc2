#pragma once

#include "platform/render/matrix.h"

#include <cstdint>

namespace kesto {

struct ContainerView;
struct SpriteDrawData;

using TextureHandle = std::uintptr_t;

// The one drawing device. Every back end implements all operations; the
// engine draws only through them.
class Renderer {
public:
    // Presents again in the mode the window is now in (full screen or
    // windowed): the device is reset, and size changes the switch causes do
    // not reset it a second time.
    virtual void changeDisplayMode() = 0;
    virtual std::uint32_t* lockTempTexture(int& pitch) = 0;
    virtual void unlockTempTexture() = 0;
    virtual TextureHandle createTextureFromDds(const std::uint8_t* bytes, std::uint32_t size, unsigned& width,
                                               unsigned& height) = 0;
    virtual TextureHandle createTextureFromPixels(const std::uint32_t* pixels, int width, int height) = 0;
    virtual bool captureDisplay(std::uint32_t* pixels, int width, int height) = 0;
    // 1 alpha blending, 2 additive, 3 none.
    virtual void setBlendMode(int mode) = 0;
    // 1 and 2 texture times colour, 3 colour alone.
    virtual void setTextureMode(int mode) = 0;
    virtual void bindTempTexture() = 0;
    virtual void bindTexture(TextureHandle texture) = 0;
    virtual void setProjection(const Matrix4& projection) = 0;
    virtual void setTextureWindow(float left, float top, float width, float height) = 0;
    virtual void drawQuad(const Matrix4& world, std::uint32_t color) = 0;
    virtual void releaseTexture(TextureHandle texture) = 0;
    virtual void chooseFullScreenMode() = 0;
    // The window's client area took a new size: the back buffer follows it.
    virtual void onWindowSized() = 0;
    virtual unsigned videoMemory() = 0;
    virtual ~Renderer() = default;
    virtual bool beginFrame() = 0;
    virtual void endFrame() = 0;
};

// The global renderer; null until one is created and after it is released.
Renderer* renderer();
void setRenderer(Renderer* device);

// Whoever caches device state outside the renderer (blend, texture mode, the
// bound texture) sets this; a back end calls notifyDeviceStatesReset() each
// time it sets its device's states anew, so that the cache forgets them.
void setDeviceStatesResetHandler(void (*handler)());
void notifyDeviceStatesReset();

void makeOrthoProjection(Matrix4& out, float left, float right, float top, float bottom, float upX, float upY);
// The projection of a view widened by the letterbox margins.
void setViewProjection(const ContainerView& view);
void renderSpriteQuad(const SpriteDrawData& data, std::uint32_t color);
void setSpriteTextureWindow(const SpriteDrawData& data, int textureWidth, int textureHeight);

} // namespace kesto
