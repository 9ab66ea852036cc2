/*
 * Builds a sprite's draw record and sends it to the renderer. The record starts from the sprite's
 * own location, colour and blend mode, passes through getDrawData, and is then rotated and scaled
 * unless the result was 0. The on-screen path also keeps the transform that hit testing inverts
 * later.
 */
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <cmath>

namespace kesto {
namespace {

// A fresh record at the sprite's location in its colour and blend mode.
void startDrawData(const Sprite& sprite, SpriteDrawData& data)
{
    data.x = sprite.location.x;
    data.y = sprite.location.y;
    data.color = sprite.color;
    data.blendMode = sprite.blendMode;
    data.renderMode = 1;
}

void applyBaseScale(const Sprite& sprite, SpriteDrawData& data)
{
    // Scaling the up vector scales the width as well, since widthFactor is relative to its length;
    // baseAspect changes the width alone.
    data.upX *= sprite.baseScale;
    data.upY *= sprite.baseScale;
    data.widthFactor *= sprite.baseAspect;
}

} // namespace

// Rotation and the scriptable scale, the adjust hooks, then the element's
// own scale.
void Sprite::transformDrawData(SpriteDrawData& data, bool onScreen)
{
    if (std::fabs(angle) >= 0.001f) {
        float c = std::cos(angle);
        float s = std::sin(angle);
        // Copied because both new components need both old ones: a quarter turn takes up (0, -1)
        // to (1, 0).
        float upX = data.upX;
        float upY = data.upY;
        data.upX = upX * c - upY * s;
        data.upY = upY * c + upX * s;
    }
    data.upX *= scale;
    data.upY *= scale;
    data.widthFactor *= aspect;
    runAdjustDrawDataHooks(data, onScreen);
    applyBaseScale(*this, data);
}

void Sprite::draw()
{
    RenderStateCache& cache = renderStateCache();
    // Everything from the cover sprite upward is rendered.
    bool isCover = cache.coverSprite == this;
    if (isCover) {
        // Cleared before any drawing, because drawSpriteData renders nothing while either is set.
        cache.coverPending = false;
        cache.coverSprite = nullptr;
    }
    runPreDrawHooks(true);
    if (visible) {
        SpriteDrawData data;
        startDrawData(*this, data);
        float anchor[2] = {0.0f, 0.0f};
        int result = getDrawData(data, anchor);
        if (result != 0) {
            transformDrawData(data, true);
            // Taken before applyAnchor, so point conversion works from the origin without the
            // anchor.
            drawnTransform = DrawnTransform{data.x, data.y, data.upX, data.upY, data.widthFactor};
            data.applyAnchor(anchor[0], anchor[1]);
            // Other nonzero results render nothing here, yet still store the transform and run the
            // post-draw hooks.
            if (result == 2) {
                // The glow goes first so that the sprite lands on top of it.
                if (glowColor >> 24)
                    drawGlow(data, this);
                if (isCover)
                    data.blendMode = 3;
                drawSpriteData(data);
            }
            runPostDrawHooks(data);
        }
    } else {
        drawnTransform = DrawnTransform{};
    }
    runAfterDrawHooks();
}

// Hooks are told this is off screen, drawnTransform is not written here, and the anchor is left
// for the caller to apply.
int Sprite::buildDrawData(SpriteDrawData& data, float anchorOffset[2])
{
    runPreDrawHooks(false);
    startDrawData(*this, data);
    int result = getDrawData(data, anchorOffset);
    if (result != 0)
        transformDrawData(data, false);
    return result;
}

int Sprite::getBasicDrawData(SpriteDrawData& data, float anchorOffset[2])
{
    startDrawData(*this, data);
    int result = getDrawData(data, anchorOffset);
    if (result != 0)
        applyBaseScale(*this, data);
    return result;
}

} // namespace kesto
