#pragma once

#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_image.h"

#include <string>

namespace kesto {

// "static": one image under a source rectangle, the usual picture on a layer.
// Its visible window can be shifted at run time, and once its image has
// loaded it knows whether it is opaque, so that it can hide what lies below it.
class StaticSprite : public Sprite {
public:
    // "image" of the container's folder with "left", "right", "top",
    // "bottom", at "x", "y".
    StaticSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element, Clock* clock);
    // The image shared, its rectangle, loaded state and opacity copied; no shift.
    StaticSprite(const StaticSprite& source, Clock* clock);

    // True while the image loads; its opacity is measured when it arrives.
    bool isLoading() override;
    void releaseRequests() override {}
    int kindId() const override;
    Sprite* clone(Clock* clock) const override;
    // True when the opaque image, as scaled, contains the whole view.
    bool covers(const ContainerView& view) const override;
    // The source rectangle cropped to the shifted window; the quad moves by
    // half the shift.
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    // The window's shift.
    bool setSourceRect(const IntRect& rect) override;
    bool getSourceRect(IntRect& rect) const override;
    // The image's box; one mask of the image in the "onion" and "pixel" modes.
    void updateBounds() override;

    SpriteImage picture;
    // Added side by side to the source rectangle to give the shown window.
    IntRect sourceShift;
    bool loaded = false;
    // Whether the image is fully opaque within its source rectangle.
    bool opaque = false;
};

// Registers the kind "static".
void registerStaticSprite();

} // namespace kesto
