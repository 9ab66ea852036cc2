#include "bench/background_quad.h"

#include "platform/render/container_view.h"
#include "platform/render/sprite_draw_data.h"
#include "scene/containers/current_view.h"

namespace kesto::bench {

void drawBackgroundQuad(TextureHandle texture, int width, int height, int blendMode)
{
    auto w = static_cast<float>(width);
    auto h = static_cast<float>(height);
    ContainerView view{w, h, w / 2.0f, h / 2.0f, 0, -1};
    App::setCurrentView(view, width, height);
    Renderer* device = renderer();
    device->setTextureMode(1);
    device->setBlendMode(blendMode);
    device->bindTexture(texture);
    device->setTextureWindow(0, 0, 1, 1);
    SpriteDrawData data;
    data.sourceRect = {0, width - 1, 0, height - 1};
    data.x = w / 2.0f;
    data.y = h / 2.0f;
    renderSpriteQuad(data, 0xFFFFFFFF);
}

} // namespace kesto::bench
