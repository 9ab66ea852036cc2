// The glow of a sprite: a soft halo in its glow colour, built from the
// sprite's opaque pixels and kept as a coverage bitmap in the temporary
// texture pages until one of its inputs changes.

#include "core/float_convert.h"
#include "platform/render/temp_textures.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kesto {
namespace {

// The coverage of one glow, allocated at the first glow at the page's size
// and kept at that size.
struct GlowScratch {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
};

GlowScratch& glowScratch()
{
    static GlowScratch scratch;
    if (scratch.bytes.empty()) {
        const TextureSettings& settings = textureSettings();
        scratch.width = settings.tempPageWidth;
        scratch.height = settings.tempPageHeight;
        scratch.bytes.resize(static_cast<std::size_t>(scratch.width) * static_cast<std::size_t>(scratch.height));
    }
    return scratch;
}

// Whether the sprite itself is opaque at (x, y) of the w x h glow area with
// radius s: the image's own mask under the record's source rectangle, or,
// for sprites without an image (text), the sprite's pixel hit test.
bool silhouetteAt(const Sprite& sprite, const SpriteDrawData& g, int s, int w, int h, int x, int y)
{
    if (g.image) {
        return x >= s && x < w - s && y >= s && y < h - s &&
               imageMaskBit(g.sourceRect.left - s + x, g.sourceRect.top - s + y, *g.image);
    }
    const float local[2] = {static_cast<float>(x) - static_cast<float>(w) / 2,
                            static_cast<float>(y) - static_cast<float>(h) / 2};
    return sprite.hitTest(local, 7);
}

// Pass k of s widens the halo by one pixel: every pixel above level L1
// raises its edge neighbours to L1 and its corner neighbours to L2 (L1
// over the square root of two). Neighbours beyond the edge are the pixel
// itself.
void spread(std::uint8_t* coverage, int w, int h, int s)
{
    for (int k = 0; k < s; ++k) {
        int level = (s - k) * 254 / s;
        int corner = floatToInt(static_cast<float>(s - k) * 179.6034f / static_cast<float>(s));
        auto raise = [&](int x, int y, int to) {
            std::size_t at = static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1);
            std::uint8_t& pixel = coverage[at];
            pixel = static_cast<std::uint8_t>(std::max<int>(pixel, to));
        };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (coverage[static_cast<std::size_t>(y) * w + x] <= level)
                    continue;
                raise(x - 1, y, level);
                raise(x + 1, y, level);
                raise(x, y - 1, level);
                raise(x, y + 1, level);
                raise(x - 1, y - 1, corner);
                raise(x + 1, y - 1, corner);
                raise(x - 1, y + 1, corner);
                raise(x + 1, y + 1, corner);
            }
        }
    }
}

void buildGlow(Sprite& sprite, SpriteDrawData& g)
{
    int s = floatToInt(sprite.glowSize * static_cast<float>(App::logicalWidth()));
    std::int64_t wide = std::int64_t{g.sourceRect.right} - g.sourceRect.left + 2 * std::int64_t{s};
    std::int64_t high = std::int64_t{g.sourceRect.bottom} - g.sourceRect.top + 2 * std::int64_t{s};
    GlowScratch& scratch = glowScratch();
    if (wide <= 0 || high <= 0 || wide > scratch.width || high > scratch.height) {
        sprite.glowTexture = 0;
        return;
    }
    auto w = static_cast<int>(wide);
    auto h = static_cast<int>(high);
    std::uint8_t* coverage = scratch.bytes.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            coverage[static_cast<std::size_t>(y) * w + x] = silhouetteAt(sprite, g, s, w, h, x, y) ? 255 : 0;
    spread(coverage, w, h, s);
    if (!sprite.glowInside) {
        for (int y = std::max(s, 0); y < h - s; ++y)
            for (int x = std::max(s, 0); x < w - s; ++x)
                if (silhouetteAt(sprite, g, s, w, h, x, y))
                    coverage[static_cast<std::size_t>(y) * w + x] = 0;
    }
    sprite.glowTexture = uploadAlphaToTempTexture(g, sprite.glowTexture, coverage, w, h);
}

std::int64_t widthOf(const IntRect& rect)
{
    return std::int64_t{rect.right} - rect.left;
}

std::int64_t heightOf(const IntRect& rect)
{
    return std::int64_t{rect.bottom} - rect.top;
}

bool sameRect(const IntRect& a, const IntRect& b)
{
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

} // namespace

void drawGlow(const SpriteDrawData& data, Sprite* sprite)
{
    SpriteDrawData g = data;
    g.color = sprite->glowColor;
    if (widthOf(data.sourceRect) != widthOf(sprite->glowSourceRect) ||
        heightOf(data.sourceRect) != heightOf(sprite->glowSourceRect))
        sprite->glowTexture = 0;
    // A change of colour alone needs no new bitmap: the colour is the draw
    // colour. A valid lookup points g at the cached bitmap.
    bool rebuild = !(data.image == sprite->glowSourceImage) || !sameRect(data.sourceRect, sprite->glowSourceRect) ||
                   sprite->glowInside != sprite->glowSourceInside ||
                   std::fabs(sprite->glowSize - sprite->glowSourceSize) > 0.001f ||
                   !lookupTempTexture(sprite->glowTexture, g);
    if (rebuild) {
        sprite->glowSourceImage = data.image;
        sprite->glowSourceRect = data.sourceRect;
        sprite->glowSourceInside = sprite->glowInside;
        sprite->glowSourceColor = sprite->glowColor;
        sprite->glowSourceSize = sprite->glowSize;
        buildGlow(*sprite, g);
    }
    if (sprite->glowTexture != 0)
        drawSpriteData(g);
}

} // namespace kesto
