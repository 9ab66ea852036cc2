/*
 * Passes draw records to the renderer while sending only the state that changed. The single shared
 * cache remembers the blend mode, texture mode and bound texture of the last draw, and whether
 * that draw was skipped. Records enter through drawSpriteData, which brings the device state up to
 * date and then hands over to drawTexturedQuad for the tinted quad.
 */
#include "scene/sprites/sprite_drawing.h"

#include "core/color.h"
#include "platform/render/renderer.h"
#include "platform/render/temp_textures.h"

namespace kesto {

RenderStateCache& renderStateCache()
{
    static RenderStateCache cache;
    return cache;
}

void resetRenderStateCache()
{
    RenderStateCache& cache = renderStateCache();
    // Zero differs from the modes 1 to 3 used here, so the next draw sends its mode again.
    cache.cachedBlendMode = 0;
    cache.cachedTextureMode = 0;
    cache.tempTextureBound = false;
    cache.boundImage.reset();
}

void drawSpriteData(const SpriteDrawData& data)
{
    RenderStateCache& cache = renderStateCache();
    // Stored even when there is no device, because drawTexturedQuad reads it to learn whether the
    // last record's state was sent.
    cache.drawSkipped = cache.coverSprite || cache.coverPending || alphaOf(data.color) == 0 ||
                        alphaOf(cache.globalTint) == 0;
    Renderer* device = renderer();
    if (cache.drawSkipped || !device)
        return;
    if (data.blendMode != cache.cachedBlendMode) {
        device->setBlendMode(data.blendMode);
        cache.cachedBlendMode = data.blendMode;
    }
    if (data.renderMode != cache.cachedTextureMode) {
        device->setTextureMode(data.renderMode);
        cache.cachedTextureMode = data.renderMode;
    }
    // Mode 3, used by fillRect, takes neither branch and leaves the bound texture as it is.
    if (data.renderMode == 2) {
        if (!cache.tempTextureBound) {
            device->bindTempTexture();
            cache.tempTextureBound = true;
            cache.boundImage.reset();
        }
        setSpriteTextureWindow(data, textureSettings().tempPageWidth, textureSettings().tempPageHeight);
    } else if (data.renderMode == 1) {
        if (cache.tempTextureBound || !(data.image == cache.boundImage)) {
            device->bindTexture(data.image ? data.image->textureHandle() : 0);
            cache.tempTextureBound = false;
            cache.boundImage = data.image;
        }
        if (data.image)
            setSpriteTextureWindow(data, static_cast<int>(data.image->width), static_cast<int>(data.image->height));
    }
    drawTexturedQuad(data);
}

void drawTexturedQuad(const SpriteDrawData& data)
{
    RenderStateCache& cache = renderStateCache();
    if (alphaOf(data.color) == 0 || alphaOf(cache.globalTint) == 0)
        return;
    // After a skipped draw the device state may be stale, so the record takes the full path. That
    // call either skips again or clears the flag before coming back, so the recursion ends.
    if (cache.drawSkipped) {
        drawSpriteData(data);
        return;
    }
    renderSpriteQuad(data, multiplyColors(data.color, cache.globalTint));
}

void fillRect(const IntRect& rect, std::uint32_t color)
{
    if (alphaOf(color) == 0)
        return;
    SpriteDrawData data;
    // Edges are inclusive and the sums are 64-bit to avoid overflow. Left 10 and right 19 give
    // centre 14 and width 10; with a height of 5 the width factor is 2.
    data.x = static_cast<float>((std::int64_t{rect.left} + rect.right) / 2);
    data.y = static_cast<float>((std::int64_t{rect.top} + rect.bottom) / 2);
    auto height = static_cast<float>(std::int64_t{rect.bottom} - rect.top + 1);
    data.upX = 0.0f;
    data.upY = -height;
    data.widthFactor = static_cast<float>(std::int64_t{rect.right} - rect.left + 1) / height;
    data.color = color;
    // Only a fully opaque colour gets mode 3.
    data.blendMode = alphaOf(color) < 255 ? 1 : 3;
    data.renderMode = 3;
    drawSpriteData(data);
}

} // namespace kesto
