#pragma once

#include "core/rect.h"
#include "platform/render/sprite_draw_data.h"

#include <cstdint>

namespace kesto {

class Sprite;

// Sits between the sprites and the renderer: sends blend, texture-mode and
// texture changes only when they differ from the last draw.
struct RenderStateCache {
    int cachedBlendMode = 0;
    int cachedTextureMode = 0;
    bool tempTextureBound = false;
    SharedPtr<Image> boundImage;
    bool drawSkipped = false;
    std::uint32_t globalTint = 0xFFFFFFFF;
    // While either is set nothing is rendered (the opaque-cover skip).
    Sprite* coverSprite = nullptr;
    bool coverPending = false;
};

RenderStateCache& renderStateCache();
// Forgets the cached device state; the renderer calls it when it (re)creates its device.
void resetRenderStateCache();

void drawSpriteData(const SpriteDrawData& data);
void drawTexturedQuad(const SpriteDrawData& data);
void fillRect(const IntRect& rect, std::uint32_t color);
// Draws the sprite's glow around the record, in the sprite's glow colour,
// building the halo from the sprite's opaque pixels when its inputs changed.
void drawGlow(const SpriteDrawData& data, Sprite* sprite);

} // namespace kesto
