#include "scene/sprites/static_sprite.h"

#include "scene/containers/container_view.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_kind_registry.h"

#include <algorithm>
#include <cstdint>

namespace kesto {
namespace {

int staticKindId = 0;

Sprite* createStaticSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                           Clock* clock)
{
    return new StaticSprite(container, folder, element, clock);
}

// Sides are added as the 32-bit values they are, wrapping rather than
// overflowing.
int wrappingSum(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Keeps the side pair [low, high] within the window's pair. Compared as signed
// values: a crop that reaches past the picture's far side puts a window edge
// below 0, and that must empty the pair, not read as a huge unsigned edge that
// leaves the whole picture showing.
void clampPair(int& low, int& high, int windowLow, int windowHigh)
{
    low = std::max(low, windowLow);
    high = std::min(high, windowHigh);
    high = std::max(high, low);
}

} // namespace

StaticSprite::StaticSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                           Clock* clock)
    : Sprite(container, element, clock)
{
    if (!element)
        return;
    loadImageRect(picture, folder, element, container);
    readPoint(element, location);
}

StaticSprite::StaticSprite(const StaticSprite& source, Clock* clock)
    : Sprite(source, clock), picture(source.picture), loaded(source.loaded), opaque(source.opaque)
{
    picture.offsetX = 0.0f;
    picture.offsetY = 0.0f;
}

int StaticSprite::kindId() const
{
    return staticKindId;
}

Sprite* StaticSprite::clone(Clock* clock) const
{
    return new StaticSprite(*this, clock);
}

bool StaticSprite::isLoading()
{
    return pollOpaqueImage(picture, loaded, opaque);
}

bool StaticSprite::covers(const ContainerView& view) const
{
    if (!opaque)
        return false;
    IntRect screen;
    getScreenBounds(screen);
    float centerX = (static_cast<float>(screen.left) + static_cast<float>(screen.right)) / 2;
    float centerY = (static_cast<float>(screen.top) + static_cast<float>(screen.bottom)) / 2;
    float halfWidth = (static_cast<float>(screen.right) - static_cast<float>(screen.left)) / 2;
    float halfHeight = (static_cast<float>(screen.bottom) - static_cast<float>(screen.top)) / 2;
    // A little more than drawn, so that rounding at the edges of a picture
    // that exactly fills the view still counts as covering it.
    float grow = scale * baseScale * 1.002f;
    halfWidth *= grow * aspect * baseAspect;
    halfHeight *= grow;
    float viewHalfWidth = view.width / 2;
    float viewHalfHeight = view.height / 2;
    return centerX - halfWidth <= view.centerX - viewHalfWidth && centerX + halfWidth >= view.centerX + viewHalfWidth &&
           centerY - halfHeight <= view.centerY - viewHalfHeight &&
           centerY + halfHeight >= view.centerY + viewHalfHeight;
}

int StaticSprite::getDrawData(SpriteDrawData& data, float[2])
{
    data.image = picture.image;
    IntRect window{wrappingSum(picture.sourceRect.left, sourceShift.left),
                   wrappingSum(picture.sourceRect.right, sourceShift.right),
                   wrappingSum(picture.sourceRect.top, sourceShift.top),
                   wrappingSum(picture.sourceRect.bottom, sourceShift.bottom)};
    data.sourceRect = picture.sourceRect;
    clampPair(data.sourceRect.left, data.sourceRect.right, window.left, window.right);
    clampPair(data.sourceRect.top, data.sourceRect.bottom, window.top, window.bottom);
    data.x += (static_cast<float>(sourceShift.left) + static_cast<float>(sourceShift.right)) / 2;
    data.y += (static_cast<float>(sourceShift.top) + static_cast<float>(sourceShift.bottom)) / 2;
    // Without an image there is nothing to see, only the place.
    return data.image ? 2 : 1;
}

bool StaticSprite::setSourceRect(const IntRect& rect)
{
    sourceShift = rect;
    return true;
}

bool StaticSprite::getSourceRect(IntRect& rect) const
{
    rect = sourceShift;
    return true;
}

void StaticSprite::updateBounds()
{
    IntRect box = kGrowingBoundsStart;
    extendBounds(picture, box);
    bool masked = clickMode == kClickOnion || clickMode == kClickPixel;
    allocateMasks(box, box, this, masked ? 1 : 0);
    if (masked) {
        const float offset[2] = {0.0f, 0.0f};
        rasteriseImageMask(picture, this, offset, picture.sourceRect, 0);
    }
}

void registerStaticSprite()
{
    staticKindId = registerSpriteKind("static", createStaticSprite);
}

} // namespace kesto
