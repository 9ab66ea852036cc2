/*
 * Draws a button as one of four images and keeps its hit masks and click sound in step with its
 * state. The constructor loads the images and places them relative to the up image. stateChanged
 * turns the enabled flag and the press and hover counters into current, which getDrawData uses to
 * pick the image. updateBounds builds the masks in the order in which stateChanged numbers them in
 * currentMask, so the two must change together.
 */
#include "scene/sprites/button_sprite.h"

#include "core/xml_element.h"
#include "platform/audio/wave.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_kind_registry.h"

#include <utility>
#include <vector>

namespace kesto {
namespace {

int buttonKindId = 0;

Sprite* createButtonSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                           Clock* clock)
{
    return new ButtonSprite(container, folder, element, clock);
}

} // namespace

ButtonSprite::ButtonSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                           Clock* clock)
    : Sprite(container, element, clock)
{
    if (!element)
        return;
    // The up image comes first because the other states measure their offsets from its location
    // and copy it when their own element is absent.
    if (const XmlElement* up = element->findChild("up")) {
        loadImageRect(images[kUp], folder, up, container);
        readPoint(up, location);
    }
    const std::pair<const char*, int> others[] = {{"over", kOver}, {"down", kDown}, {"disable", kDisabled}};
    for (auto [childName, index] : others) {
        SpriteImage& image = images[static_cast<std::size_t>(index)];
        const XmlElement* child = element->findChild(childName);
        if (!child) {
            image = images[kUp];
            continue;
        }
        loadImageRect(image, folder, child, container);
        KestoPoint at;
        readPoint(child, at);
        // With up at (100, 50) and over at (96, 47), over gets the offset (-4, -3).
        image.offsetX = at.x - location.x;
        image.offsetY = at.y - location.y;
    }
}

ButtonSprite::ButtonSprite(const ButtonSprite& source, Clock* clock)
    : Sprite(source, clock), images(source.images), current(-1)
{
    // Starting from -1 instead of the source's state means this first choice can't look like a
    // release, so cloning a pressed button stays silent.
    stateChanged();
}

int ButtonSprite::kindId() const
{
    return buttonKindId;
}

int ButtonSprite::registeredKindId()
{
    return buttonKindId;
}

Sprite* ButtonSprite::clone(Clock* clock) const
{
    return new ButtonSprite(*this, clock);
}

bool ButtonSprite::isLoading()
{
    bool loading = false;
    // The loop doesn't stop at the first image still loading, so each one is polled on every call.
    for (SpriteImage& image : images)
        if (image.image && image.image->pollLoad())
            loading = true;
    return loading;
}

int ButtonSprite::getDrawData(SpriteDrawData& data, float anchorOffset[2])
{
    const SpriteImage& shown = images[static_cast<std::size_t>(selected ? kDown : current)];
    data.image = shown.image;
    data.sourceRect = shown.sourceRect;
    anchorOffset[0] = shown.offsetX;
    anchorOffset[1] = shown.offsetY;
    return data.image ? 2 : 1;
}

void ButtonSprite::updateBounds()
{
    IntRect box = kGrowingBoundsStart;
    for (const SpriteImage& image : images)
        extendBounds(image, box);
    // The images rasterised into each mask, in mask order.
    std::vector<std::vector<int>> masks;
    switch (clickMode) {
    case kClickUpDown:
        // Mask 0 is up and mask 1 is down, as stateChanged selects them.
        masks = {{kUp}, {kDown}};
        break;
    case kClickOnion:
        masks = {{kUp, kDown, kOver, kDisabled}};
        break;
    case kClickPixel:
        // Here the mask number equals the state's index: kUp 0, kDown 1, kOver 2, kDisabled 3.
        masks = {{kUp}, {kDown}, {kOver}, {kDisabled}};
        break;
    default:
        break;
    }
    allocateMasks(box, box, this, static_cast<int>(masks.size()));
    for (std::size_t mask = 0; mask < masks.size(); ++mask) {
        for (int index : masks[mask]) {
            const SpriteImage& image = images[static_cast<std::size_t>(index)];
            const float offset[2] = {image.offsetX, image.offsetY};
            rasteriseImageMask(image, this, offset, image.sourceRect, static_cast<int>(mask));
        }
    }
}

void ButtonSprite::stateChanged()
{
    int previous = current;
    // Disabled wins over pressed, and pressed over hovered: an enabled button with both counters
    // at 1 shows down.
    current = !enabled ? kDisabled : pressCount > 0 ? kDown : hoverCount > 0 ? kOver : kUp;
    if (clickMode == kClickPixel)
        currentMask = current;
    else if (clickMode == kClickUpDown)
        currentMask = current == kDown ? 1 : 0;
    // Going from down to disabled makes no sound, so disabling a button while it is held doesn't
    // click.
    if (previous == kDown && (current == kUp || current == kOver))
        playClick();
}

void ButtonSprite::playClick() const
{
    if (ownClick) {
        if (!clickWave.empty())
            playWave(clickWave);
    } else if (!defaultClickWave().empty()) {
        playWave(defaultClickWave());
    }
}

std::string& defaultClickWave()
{
    static std::string wave;
    return wave;
}

void registerButtonSprite()
{
    buttonKindId = registerSpriteKind("button", createButtonSprite);
}

} // namespace kesto
