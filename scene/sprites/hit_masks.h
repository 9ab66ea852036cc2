#pragma once

#include "core/rect.h"

#include <cstdint>
#include <vector>

namespace kesto {

class Image;
class Sprite;
struct SpriteImage;
struct XmlElement;

// Hit masks are bit grids over a sprite's mask rectangle: one bit per cell of
// 2^scale x 2^scale pixels, row by row, least significant bit first. A kind
// rasterises them from the 1-bit masks of its images; they can then be
// post-processed once, closing small gaps (filter mode 2) or growing outward
// (mode 3), by the settings of the "filters" configuration section.
struct MaskFilterSettings {
    // Gaps shorter than this many pixels are closed.
    std::uint32_t smoothRange = 20;
    // Pixels of growth on every side.
    std::uint32_t expandCount = 5;
};

MaskFilterSettings& maskFilterSettings();
// The "filters" section of the system configuration; a missing key keeps
// the current value.
void readFiltersSection(const XmlElement* root);
void connectHitMaskHooks();

// The cell size of sprite and image masks as a power of two ("mask_scale" of
// the "texture" section, kept within what a shift can take).
int hitMaskScale();

// Where a rectangle to be grown by extendBounds starts: any box replaces it.
inline constexpr IntRect kGrowingBoundsStart{10000, -10000, 10000, -10000};

// Replaces the sprite's masks by `count` cleared ones over the rectangle
// (widened by the expand count on every side for filter mode 3) and stores
// the bounds. Masks that together would take more than 32 MiB are refused:
// there are still `count` of them, each empty, and nothing hits them.
void allocateMasks(const IntRect& maskRect, const IntRect& bounds, Sprite* sprite, int count);
// Grows the rectangle to hold the image's box (its source size around its
// offset, one pixel more on every side).
void extendBounds(const SpriteImage& record, IntRect& rect);
// ORs the image's own mask under the source rectangle, centred at the offset,
// into the sprite's mask `maskIndex`. Nothing without an image mask or into a
// refused mask.
void rasteriseImageMask(const SpriteImage& record, Sprite* sprite, const float offset[2],
                        const IntRect& sourceRect, int maskIndex);
// Post-processes one mask (mode 2 close gaps, 3 grow), or every mask by the
// sprite's filterClickMask when that is 2 or 3.
void filterMask(int maskIndex, Sprite* sprite, int mode);
void filterMasks(Sprite* sprite);

// The image cells, mask cells and mask words that rasterising and filtering
// have visited since the program started. Their work follows what the images
// and masks hold, not the rectangles that damaged data can claim.
std::uint64_t hitMaskWork();

// The grid of a sprite's masks.
int maskColumns(const Sprite* sprite);
int maskRows(const Sprite* sprite);
// False for a bit outside the buffer.
bool maskBit(int row, const std::vector<std::uint8_t>& mask, int column, int columns);

// The bit of pixel (px, py) in the image's own mask; false outside the image
// or its mask.
bool imageMaskBit(int px, int py, const Image& image);
// True when every cell of the image's own mask under the pixel rectangle is
// set; false without a mask or when the rectangle leaves the image.
bool hitMaskCoversRect(const Image& image, int left, int right, int top, int bottom);
// True while the record's image loads. Once it has loaded (or when there is
// none), `loaded` is set and `opaque` tells whether the image's own mask
// covers its source rectangle.
bool pollOpaqueImage(const SpriteImage& record, bool& loaded, bool& opaque);

} // namespace kesto
