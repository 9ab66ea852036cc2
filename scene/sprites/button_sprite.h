#pragma once

#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_image.h"

#include <array>
#include <string>

namespace kesto {

// "button": four images for the states up, down, over and disabled, chosen
// from the sprite's enabled flag and its press and hover counters, with a
// click sound when it is released.
class ButtonSprite : public Sprite {
public:
    // The images, by state; `current` indexes them.
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;
    static constexpr int kOver = 2;
    static constexpr int kDisabled = 3;

    // The children "up" (which also places the button), "over", "down" and
    // "disable", each an "image" of the container's folder with "left",
    // "right", "top", "bottom" at "x", "y"; a missing one shows the up image.
    ButtonSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element, Clock* clock);
    // The images shared; the clone plays the default click sound.
    ButtonSprite(const ButtonSprite& source, Clock* clock);

    // True while any of the images loads.
    bool isLoading() override;
    void releaseRequests() override {}
    int kindId() const override;
    // The id of the kind; 0 before the kind is registered.
    static int registeredKindId();
    Sprite* clone(Clock* clock) const override;
    // The down image while the sprite is selected, else the current one,
    // anchored at its offset.
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    // The box of all four images; masks by click mode: "updown" up and down,
    // "onion" all four in one, "pixel" one per state.
    void updateBounds() override;
    // Chooses the image; a release (down to up or over) plays the click sound.
    void stateChanged() override;

    // The offset of each image is its place relative to the up image.
    std::array<SpriteImage, 4> images;
    // The state shown; -1 before a clone has chosen one.
    int current = kUp;
    // When ownClick is set the button plays clickWave (nothing when it is
    // empty) instead of the default click sound.
    std::string clickWave;
    bool ownClick = false;

private:
    void playClick() const;
};

// The wave a button without a click sound of its own plays when it is
// released ("set_default_click"); empty for none.
std::string& defaultClickWave();

// Registers the kind "button".
void registerButtonSprite();

} // namespace kesto
