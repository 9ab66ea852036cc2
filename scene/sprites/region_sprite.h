#pragma once

#include "scene/sprites/sprite.h"

#include <cstdint>
#include <vector>

namespace kesto {

// "region": an invisible rectangle of the container's space that takes
// pointer input. It can hold a capture of the display, which it then shows
// stretched over its rectangle, and it tells an advertisement it hosts when
// it starts and stops being pressed.
class RegionSprite : public Sprite {
public:
    // The rectangle is read as signed "left", "right", "top", "bottom"; the
    // sprite sits at its middle and starts fully transparent, hit by its
    // rectangle unless its click mode is "none".
    RegionSprite(SpriteContainer* container, const XmlElement* element, Clock* clock);
    // A clone starts without a capture, transparent.
    RegionSprite(const RegionSprite& source, Clock* clock);

    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override;
    // The id of the kind; 0 before the kind is registered.
    static int registeredKindId();
    Sprite* clone(Clock* clock) const override;
    // Without a capture only the transform is recorded (1); with one, the
    // capture from the temporary texture pages, uploaded again when its
    // place there has gone, stretched over the rectangle (2).
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    // The rectangle is fixed at construction.
    void updateBounds() override {}
    // Reports a change of the pressed state to the advertisement registry.
    void stateChanged() override;

    // Reads the frame drawn so far back into the region; on failure the
    // region is left without a capture. True when a capture was taken.
    bool captureDisplay();
    void clearCapture();

    // The capture's pixels (0xAARRGGBB, rows of captureWidth); empty when
    // there is none.
    std::vector<std::uint32_t> capturePixels;
    std::uint32_t captureWidth = 0;
    std::uint32_t captureHeight = 0;
    // Region height over capture height, and the width's own factor on top.
    float captureScale = 0.0f;
    float captureWidthFactor = 0.0f;
    // The capture's handle in the temporary texture pages; 0 for none.
    int captureTexture = 0;
    // The pressed state last reported to the advertisement registry.
    bool pressedShown = false;
};

// Registers the kind "region".
void registerRegionSprite();

} // namespace kesto
