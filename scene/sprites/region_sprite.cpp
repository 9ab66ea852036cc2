/*
 * Turns a rectangle from the element into a location at its middle plus bounds around it, and
 * optionally shows a captured frame there. A capture passes through in two stages: captureDisplay
 * stores the pixels and scale factors, and getDrawData uploads them to a temporary texture only
 * when a draw finds none. Pixels and texture handle are dropped together, so a draw does not show
 * an older capture. Press changes are passed on to the advertisement code once per real change.
 */
#include "scene/sprites/region_sprite.h"

#include "core/float_convert.h"
#include "platform/render/temp_textures.h"
#include "scene/containers/display_capture.h"
#include "scene/sprites/advertisement.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_kind_registry.h"

#include <algorithm>
#include <cstdint>

namespace kesto {
namespace {

int regionKindId = 0;

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

Sprite* createRegionSprite(SpriteContainer* container, const std::string&, const XmlElement* element, Clock* clock)
{
    return new RegionSprite(container, element, clock);
}

} // namespace

RegionSprite::RegionSprite(SpriteContainer* container, const XmlElement* element, Clock* clock)
    : Sprite(container, element, clock)
{
    IntRect rect;
    if (element)
        readVersionedRect(element, container, rect);
    // The sum is taken in 64 bits because two int edges can overflow an int, and the division
    // drops the fraction. Edges 10 and 21 give x = 15 and bounds -5..6, so location plus bounds
    // yields the rectangle again.
    std::int64_t x = (std::int64_t{rect.left} + rect.right) / 2;
    std::int64_t y = (std::int64_t{rect.top} + rect.bottom) / 2;
    location = KestoPoint{static_cast<float>(x), static_cast<float>(y)};
    bounds = IntRect{clampToInt(rect.left - x), clampToInt(rect.right - x), clampToInt(rect.top - y),
                     clampToInt(rect.bottom - y)};
    maskRect = bounds;
    color = 0;
    if (clickMode != kClickNone)
        clickMode = kClickBounds;
}

RegionSprite::RegionSprite(const RegionSprite& source, Clock* clock) : Sprite(source, clock)
{
    // The base copy constructor leaves the colour at its opaque white default, so transparency has
    // to be set again here.
    color = 0;
}

int RegionSprite::kindId() const
{
    return regionKindId;
}

int RegionSprite::registeredKindId()
{
    return regionKindId;
}

Sprite* RegionSprite::clone(Clock* clock) const
{
    return new RegionSprite(*this, clock);
}

int RegionSprite::getDrawData(SpriteDrawData& data, float[2])
{
    data.sourceRect = bounds;
    if (capturePixels.empty())
        return 1;
    if (!lookupTempTexture(captureTexture, data))
        captureTexture = uploadPixelsToTempTexture(data, 0, capturePixels.data(), static_cast<int>(captureWidth),
                                                   static_cast<int>(captureHeight));
    if (captureTexture == 0)
        return 1;
    data.upX *= captureScale;
    data.upY *= captureScale;
    data.widthFactor *= captureWidthFactor;
    return 2;
}

bool RegionSprite::captureDisplay()
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels = captureDisplayPixels(width, height);
    capturePixels.clear();
    captureTexture = 0;
    if (pixels.empty() || width <= 0 || height <= 0)
        return false;
    capturePixels = std::move(pixels);
    captureWidth = static_cast<std::uint32_t>(width);
    captureHeight = static_cast<std::uint32_t>(height);
    // A region 100 wide and 50 high with an 800 by 600 capture gets the scale 50 / 600 = 0.083 and
    // the width factor 100 / 800 / 0.083 = 1.5.
    captureScale = static_cast<float>(std::int64_t{bounds.bottom} - bounds.top) / static_cast<float>(captureHeight);
    // A flat region shows nothing rather than dividing by its zero scale.
    captureWidthFactor = captureScale == 0.0f ? 0.0f
                                              : static_cast<float>(std::int64_t{bounds.right} - bounds.left) /
                                                    static_cast<float>(captureWidth) / captureScale;
    return true;
}

void RegionSprite::stateChanged()
{
    // Other state changes arrive here too, and pressCount may go from 1 to 2; neither alters the
    // pressed state, so neither is reported.
    bool pressed = pressCount > 0;
    if (pressed == pressedShown)
        return;
    pressedShown = pressed;
    setAdShown(this, pressed);
}

void RegionSprite::clearCapture()
{
    capturePixels.clear();
    captureTexture = 0;
}

void registerRegionSprite()
{
    regionKindId = registerSpriteKind("region", createRegionSprite);
}

} // namespace kesto
