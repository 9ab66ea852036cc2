#include "tests/support/recording_renderer.h"

#include "scene/sprite_drawing.h"

namespace kesto::test {

RecordingRenderer::RecordingRenderer()
{
    setRenderer(this);
    resetRenderStateCache();
}

RecordingRenderer::~RecordingRenderer()
{
    if (renderer() == this)
        setRenderer(nullptr);
}

std::uint32_t* RecordingRenderer::lockTempTexture(int& pitch)
{
    pitch = 0;
    return nullptr;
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
}

void RecordingRenderer::drawQuad(const Matrix4& world, std::uint32_t color)
{
    quads.push_back({world, projection_, color, blendMode_, textureMode_});
}

} // namespace kesto::test
