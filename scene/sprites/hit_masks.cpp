#include "scene/sprites/hit_masks.h"

#include "core/config_events.h"
#include "core/event.h"
#include "core/float_convert.h"
#include "core/number_parse.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "platform/render/image.h"
#include "platform/render/temp_textures.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_image.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace kesto {
namespace {

// Cells of 2^16 pixels are larger than any picture; beyond that a shift
// would overflow.
constexpr int kMaxMaskScale = 16;
// A mask of more bits than this (32 MiB) is not built: such a rectangle can
// only come from damaged data, and the sprite is then not hit in mask modes.
constexpr std::int64_t kMaxMaskBits = std::int64_t{1} << 28;

std::int64_t cellSize()
{
    return std::int64_t{1} << hitMaskScale();
}

std::int64_t cellCount(int low, int high)
{
    return (static_cast<std::int64_t>(high) + cellSize() - low) / cellSize();
}

void setBit(std::vector<std::uint8_t>& mask, std::int64_t bit)
{
    mask[static_cast<std::size_t>(bit >> 3)] |= static_cast<std::uint8_t>(1u << (bit & 7));
}

bool testBit(const std::vector<std::uint8_t>& mask, std::int64_t bit)
{
    return bit >= 0 && static_cast<std::uint64_t>(bit >> 3) < mask.size() &&
           (mask[static_cast<std::size_t>(bit >> 3)] >> (bit & 7)) & 1;
}

void onLoadHitMaskConfig(const EventLoadSysConfigArgListType& args)
{
    readFiltersSection(args.root);
}

// Mode 2: runs of clear cells shorter than `gap` between two set cells of a
// line are set. A line is `length` cells, `stride` bits apart, from `first`.
void closeLineGaps(std::vector<std::uint8_t>& mask, std::int64_t first, std::int64_t stride, std::int64_t length,
                   std::int64_t gap)
{
    std::int64_t last = length;
    for (std::int64_t j = 0; j < length; ++j) {
        if (!testBit(mask, first + j * stride))
            continue;
        if (last < j && j - last < gap)
            for (std::int64_t k = last; k < j; ++k)
                setBit(mask, first + k * stride);
        last = j + 1;
    }
}

// Mode 3: one pass of growth into the four neighbours; false when the pass
// set nothing, so that further passes would not either.
bool growOnce(std::vector<std::uint8_t>& mask, std::int64_t columns, std::int64_t rows)
{
    // Allocated to the mask's own size, so no mask is too large to grow.
    std::vector<std::uint8_t> grown(mask.size(), 0);
    bool changed = false;
    for (std::int64_t y = 0; y < rows; ++y) {
        for (std::int64_t x = 0; x < columns; ++x) {
            std::int64_t bit = y * columns + x;
            if (testBit(mask, bit))
                continue;
            if ((x > 0 && testBit(mask, bit - 1)) || (x + 1 < columns && testBit(mask, bit + 1)) ||
                (y > 0 && testBit(mask, bit - columns)) || (y + 1 < rows && testBit(mask, bit + columns))) {
                setBit(grown, bit);
                changed = true;
            }
        }
    }
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] |= grown[i];
    return changed;
}

} // namespace

MaskFilterSettings& maskFilterSettings()
{
    static MaskFilterSettings settings;
    return settings;
}

void readFiltersSection(const XmlElement* root)
{
    const XmlElement* section = root ? root->findChild("filters") : nullptr;
    if (!section)
        return;
    MaskFilterSettings& settings = maskFilterSettings();
    if (const char* text = section->findAttribute("smooth_range"))
        settings.smoothRange = parseUnsigned32(text);
    if (const char* text = section->findAttribute("expand_count"))
        settings.expandCount = parseUnsigned32(text);
}

void connectHitMaskHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadHitMaskConfig);
}

int hitMaskScale()
{
    return static_cast<int>(std::min<unsigned>(textureSettings().maskScale, kMaxMaskScale));
}

int maskColumns(const Sprite* sprite)
{
    return saturate(cellCount(sprite->maskRect.left, sprite->maskRect.right));
}

int maskRows(const Sprite* sprite)
{
    return saturate(cellCount(sprite->maskRect.top, sprite->maskRect.bottom));
}

bool maskBit(int row, const std::vector<std::uint8_t>& mask, int column, int columns)
{
    return testBit(mask, static_cast<std::int64_t>(row) * columns + column);
}

void allocateMasks(const IntRect& maskRect, const IntRect& bounds, Sprite* sprite, int count)
{
    sprite->hitMasks.clear();
    sprite->maskRect = maskRect;
    sprite->bounds = bounds;
    if (sprite->filterClickMask == 3) {
        std::int64_t grow = maskFilterSettings().expandCount;
        IntRect& rect = sprite->maskRect;
        rect.left = saturate(rect.left - grow);
        rect.right = saturate(rect.right + grow);
        rect.top = saturate(rect.top - grow);
        rect.bottom = saturate(rect.bottom + grow);
    }
    std::int64_t columns = std::max<std::int64_t>(0, cellCount(sprite->maskRect.left, sprite->maskRect.right));
    std::int64_t rows = std::max<std::int64_t>(0, cellCount(sprite->maskRect.top, sprite->maskRect.bottom));
    std::int64_t bits = columns > 0 && rows > kMaxMaskBits / columns ? kMaxMaskBits + 1 : columns * rows;
    std::size_t bytes = bits > kMaxMaskBits ? 0 : static_cast<std::size_t>((bits + 7) / 8);
    sprite->hitMasks.assign(static_cast<std::size_t>(std::max(count, 0)), std::vector<std::uint8_t>(bytes, 0));
}

void extendBounds(const SpriteImage& record, IntRect& rect)
{
    float halfWidth = static_cast<float>(static_cast<double>(record.sourceRect.right) - record.sourceRect.left) / 2;
    float halfHeight = static_cast<float>(static_cast<double>(record.sourceRect.bottom) - record.sourceRect.top) / 2;
    rect.left = std::min(rect.left, floatToInt(record.offsetX - halfWidth - 1));
    rect.top = std::min(rect.top, floatToInt(record.offsetY - halfHeight - 1));
    rect.right = std::max(rect.right, floatToInt(record.offsetX + halfWidth + 1));
    rect.bottom = std::max(rect.bottom, floatToInt(record.offsetY + halfHeight + 1));
}

bool imageMaskBit(int px, int py, const Image& image)
{
    if (!image.mask || px < 0 || py < 0 || static_cast<std::uint32_t>(px) >= image.width ||
        static_cast<std::uint32_t>(py) >= image.height)
        return false;
    int s = hitMaskScale();
    std::int64_t bit = (px >> s) + static_cast<std::int64_t>(image.width >> s) * (py >> s);
    return static_cast<std::uint64_t>(bit >> 3) < image.maskSize && (image.mask[bit >> 3] >> (bit & 7)) & 1;
}

void rasteriseImageMask(const SpriteImage& record, Sprite* sprite, const float offset[2], const IntRect& sourceRect,
                        int maskIndex)
{
    if (!record.image || !record.image->mask || maskIndex < 0 ||
        static_cast<std::size_t>(maskIndex) >= sprite->hitMasks.size())
        return;
    const Image& image = *record.image;
    std::vector<std::uint8_t>& mask = sprite->hitMasks[static_cast<std::size_t>(maskIndex)];
    std::int64_t w = static_cast<std::int64_t>(sourceRect.right) - sourceRect.left;
    std::int64_t h = static_cast<std::int64_t>(sourceRect.bottom) - sourceRect.top;
    int s = hitMaskScale();
    std::int64_t columns = maskColumns(sprite);
    std::int64_t rows = maskRows(sprite);
    std::int64_t baseX = floatToInt(offset[0] - static_cast<float>(w >> 1) - static_cast<float>(sprite->maskRect.left));
    std::int64_t baseY = floatToInt(offset[1] - static_cast<float>(h >> 1) - static_cast<float>(sprite->maskRect.top));
    // Only pixels inside the image can be set in its mask, so the walk keeps
    // to them however large the source rectangle claims to be.
    std::int64_t firstI = std::max<std::int64_t>(0, -static_cast<std::int64_t>(sourceRect.left));
    std::int64_t lastI = std::min<std::int64_t>(w, static_cast<std::int64_t>(image.width) - 1 - sourceRect.left);
    std::int64_t firstJ = std::max<std::int64_t>(0, -static_cast<std::int64_t>(sourceRect.top));
    std::int64_t lastJ = std::min<std::int64_t>(h, static_cast<std::int64_t>(image.height) - 1 - sourceRect.top);
    for (std::int64_t j = firstJ; j <= lastJ; ++j) {
        std::int64_t y = baseY + j;
        if (y < 0 || (y >> s) >= rows)
            continue;
        for (std::int64_t i = firstI; i <= lastI; ++i) {
            std::int64_t x = baseX + i;
            if (x < 0 || (x >> s) >= columns)
                continue;
            if (imageMaskBit(static_cast<int>(sourceRect.left + i), static_cast<int>(sourceRect.top + j), image)) {
                std::int64_t bit = (y >> s) * columns + (x >> s);
                if (static_cast<std::uint64_t>(bit >> 3) < mask.size())
                    setBit(mask, bit);
            }
        }
    }
}

void filterMask(int maskIndex, Sprite* sprite, int mode)
{
    if (maskIndex < 0 || static_cast<std::size_t>(maskIndex) >= sprite->hitMasks.size())
        return;
    std::vector<std::uint8_t>& mask = sprite->hitMasks[static_cast<std::size_t>(maskIndex)];
    std::int64_t columns = std::max(maskColumns(sprite), 0);
    std::int64_t rows = std::max(maskRows(sprite), 0);
    if (mask.empty() || columns == 0 || rows == 0)
        return;
    std::int64_t cell = cellSize();
    if (mode == 2) {
        std::int64_t gap = (maskFilterSettings().smoothRange + cell - 1) / cell;
        for (std::int64_t y = 0; y < rows; ++y)
            closeLineGaps(mask, y * columns, 1, columns, gap);
        for (std::int64_t x = 0; x < columns; ++x)
            closeLineGaps(mask, x, columns, rows, gap);
    } else if (mode == 3) {
        std::int64_t passes = (maskFilterSettings().expandCount + cell - 1) / cell;
        for (std::int64_t pass = 0; pass < passes; ++pass)
            if (!growOnce(mask, columns, rows))
                break;
    }
}

void filterMasks(Sprite* sprite)
{
    if (sprite->filterClickMask == 0 || sprite->filterClickMask == 1)
        return;
    for (std::size_t i = 0; i < sprite->hitMasks.size(); ++i)
        filterMask(static_cast<int>(i), sprite, sprite->filterClickMask);
}

bool hitMaskCoversRect(const Image& image, int left, int right, int top, int bottom)
{
    if (!image.mask)
        return false;
    if (left < 0 || top < 0 || static_cast<std::int64_t>(right) >= image.width ||
        static_cast<std::int64_t>(bottom) >= image.height)
        return false;
    int s = hitMaskScale();
    for (int y = top >> s; y <= bottom >> s; ++y)
        for (int x = left >> s; x <= right >> s; ++x)
            if (!imageMaskBit(x << s, y << s, image))
                return false;
    return true;
}

bool pollOpaqueImage(const SpriteImage& record, bool& loaded, bool& opaque)
{
    if (loaded)
        return false;
    if (record.image && record.image->pollLoad())
        return true;
    loaded = true;
    const IntRect& r = record.sourceRect;
    opaque = record.image && hitMaskCoversRect(*record.image, r.left, r.right, r.top, r.bottom);
    return false;
}

} // namespace kesto
