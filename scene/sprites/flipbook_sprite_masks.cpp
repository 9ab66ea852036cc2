/*
 * Builds the sprite's bounds and hit masks from the flipbook's pages and picks the mask that
 * matches the page on show. updateBounds decides by click mode which pages go into which mask,
 * allocates the masks, then rasterises the pages into them; updateHitFrame turns the player's page
 * into an index in that same layout. The two switches must therefore change together.
 */
#include "core/float_convert.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_image.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace kesto {
namespace {

// Puts a page in the form of a sprite image, so that pages can use the bounds and mask routines
// written for images.
SpriteImage imageRecordOf(const FlipbookPage& page)
{
    return SpriteImage{page.image, page.anchorX, page.anchorY, page.sourceRect};
}

void extendByPage(const Flipbook& flipbook, std::uint32_t index, IntRect& rect)
{
    extendBounds(imageRecordOf(flipbook.pages[index]), rect);
}

void rasterisePage(const Flipbook& flipbook, std::uint32_t index, Sprite* sprite, int maskIndex)
{
    SpriteImage record = imageRecordOf(flipbook.pages[index]);
    const float offset[2] = {record.offsetX, record.offsetY};
    rasteriseImageMask(record, sprite, offset, record.sourceRect, maskIndex);
}

} // namespace

// An index of -1 stands for a page that has no mask in this click mode. Modes not listed leave the
// current mask as it is.
void FlipbookSprite::updateHitFrame()
{
    std::uint32_t page = player.current;
    std::uint32_t last = player.frameCount - 1;
    switch (clickMode) {
    case kClickFirst:
        currentMask = page == 0 ? 0 : -1;
        break;
    case kClickFirstLast:
        // Page 0 is tested first, so a flipbook of a single page uses mask 0 although it is also
        // the last.
        currentMask = page == 0 ? 0 : page == last ? 1 : -1;
        break;
    case kClickLast:
        currentMask = page == last ? 0 : -1;
        break;
    case kClickPixel:
        // Mask numbers equal page numbers here; a page too large for int gives -1 instead of a
        // converted value.
        currentMask = page <= INT_MAX ? static_cast<int>(page) : -1;
        break;
    default:
        break;
    }
}

void FlipbookSprite::updateBounds()
{
    if (!flipbook)
        return;
    std::uint32_t count = flipbook->pageCount();
    // Without pages there is nothing to hit: the empty rectangle of a new sprite.
    if (count == 0) {
        allocateMasks(IntRect{}, IntRect{}, this, 0);
        return;
    }
    std::uint32_t last = count - 1;
    // Spans all pages whatever the click mode, while mask below covers just the area that the mode
    // can hit.
    IntRect all = kGrowingBoundsStart;
    for (std::uint32_t i = 0; i < count; ++i)
        extendByPage(*flipbook, i, all);
    IntRect mask = kGrowingBoundsStart;
    // The pages rasterised into each mask, in mask order.
    std::vector<std::vector<std::uint32_t>> masks;
    // For three pages, onion gives one mask of pages 0, 1 and 2, pixel gives three masks of one
    // page each, and first-last gives page 0 in mask 0 and page 2 in mask 1. Bounds mode has a
    // rectangle but no masks.
    switch (clickMode) {
    case kClickBounds:
        mask = all;
        break;
    case kClickOnion:
        mask = all;
        masks.emplace_back();
        for (std::uint32_t i = 0; i < count; ++i)
            masks[0].push_back(i);
        break;
    case kClickPixel:
        mask = all;
        for (std::uint32_t i = 0; i < count; ++i)
            masks.push_back({i});
        break;
    case kClickFirst:
        extendByPage(*flipbook, 0, mask);
        masks.push_back({0});
        break;
    case kClickLast:
        extendByPage(*flipbook, last, mask);
        masks.push_back({last});
        break;
    case kClickFirstLast:
        extendByPage(*flipbook, 0, mask);
        extendByPage(*flipbook, last, mask);
        masks.push_back({0});
        masks.push_back({last});
        break;
    default: {
        // Other click modes get a rectangle shrunk to the sprite's location and no masks.
        int x = floatToInt(location.x);
        int y = floatToInt(location.y);
        mask = IntRect{x, x, y, y};
        break;
    }
    }
    // The masks must be allocated before any page is rasterised into them.
    allocateMasks(mask, all, this, static_cast<int>(std::min<std::size_t>(masks.size(), INT_MAX)));
    for (std::size_t m = 0; m < masks.size(); ++m)
        for (std::uint32_t page : masks[m])
            rasterisePage(*flipbook, page, this, static_cast<int>(m));
}

} // namespace kesto
