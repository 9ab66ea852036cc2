/*
 * Takes the place of the global renderer and keeps the current modes and projection, which
 * drawQuad() copies into each recorded quad.
 */
#include "tests/support/recording_renderer.h"

#include "platform/render/temp_textures.h"
#include "scene/sprites/sprite_drawing.h"

namespace kesto::test {

RecordingRenderer::RecordingRenderer()
{
    setRenderer(this);
    // Forgets state cached for an earlier renderer, so that this one is sent its first mode
    // changes.
    resetRenderStateCache();
}

RecordingRenderer::~RecordingRenderer()
{
    // Another renderer may have been installed since; that one must stay.
    if (renderer() == this)
        setRenderer(nullptr);
}

std::uint32_t* RecordingRenderer::lockTempTexture(int& pitch)
{
    pitch = 0;
    if (failLocks)
        return nullptr;
    const TextureSettings& settings = textureSettings();
    tempPage.resize(static_cast<std::size_t>(settings.tempPageWidth) *
                    static_cast<std::size_t>(settings.tempPageHeight));
    // The pitch is in bytes, 4 to a pixel: a page 256 pixels wide gives 1024. After a failed lock
    // it stays 0.
    pitch = settings.tempPageWidth * 4;
    return tempPage.data();
}

TextureHandle RecordingRenderer::createTextureFromDds(const std::uint8_t*, std::uint32_t, unsigned& width,
                                                      unsigned& height)
{
    width = height = 0;
    return 0;
}

TextureHandle RecordingRenderer::createTextureFromPixels(const std::uint32_t*, int, int)
{
    return 0;
}

void RecordingRenderer::setBlendMode(int mode)
{
    blendMode_ = mode;
    ++blendModeChanges;
}

void RecordingRenderer::setTextureMode(int mode)
{
    textureMode_ = mode;
    ++textureModeChanges;
}

void RecordingRenderer::drawQuad(const Matrix4& world, std::uint32_t color)
{
    // The projection and modes are copied as they are now, so later changes leave recorded quads
    // alone.
    quads.push_back({world, projection_, color, blendMode_, textureMode_});
}

} // namespace kesto::test
