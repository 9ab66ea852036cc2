#include "scene/sprites/hit_masks.h"

#include "core/config_events.h"
#include "core/event.h"
#include "core/float_convert.h"
#include "core/number_parse.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "platform/render/image.h"
#include "platform/render/temp_textures.h"
#include "scene/sprites/mask_bits.h"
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
// The masks of one sprite together hold at most this many bits (32 MiB):
// more can only come from damaged data (pictures or pages anchored far
// apart), and the sprite is then not hit in mask modes.
constexpr std::int64_t kMaxMaskBits = std::int64_t{1} << 28;

std::uint64_t& workCounter()
{
    static std::uint64_t steps = 0;
    return steps;
}

std::int64_t cellSize()
{
    return std::int64_t{1} << hitMaskScale();
}

std::int64_t cellCount(int low, int high)
{
    return (static_cast<std::int64_t>(high) + cellSize() - low) / cellSize();
}

// The bit of image cell (cx, cy) in the image's own mask, whose rows are
// `rowCells` (width >> scale) long: a partial cell at the end of a row reads
// the next row's first cell.
bool imageCellBit(const Image& image, std::int64_t rowCells, std::int64_t cx, std::int64_t cy)
{
    std::int64_t bit = cx + rowCells * cy;
    return static_cast<std::uint64_t>(bit >> 3) < image.maskSize && (image.mask[bit >> 3] >> (bit & 7)) & 1;
}

void onLoadHitMaskConfig(const EventLoadSysConfigArgListType& args)
{
    readFiltersSection(args.root);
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

std::uint64_t hitMaskWork()
{
    return workCounter();
}

void mask_bits::addWork(std::uint64_t steps)
{
    workCounter() += steps;
}

bool maskBit(int row, const std::vector<std::uint8_t>& mask, int column, int columns)
{
    return mask_bits::test(mask, static_cast<std::int64_t>(row) * columns + column);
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
    std::int64_t masks = std::max(count, 0);
    std::int64_t bits = columns > 0 && rows > kMaxMaskBits / columns ? kMaxMaskBits + 1 : columns * rows;
    // The bound is on all masks together: a flipbook has one per page.
    bool refused = masks > 0 && bits > kMaxMaskBits / masks;
    std::size_t bytes = refused ? 0 : static_cast<std::size_t>((bits + 7) / 8);
    sprite->hitMasks.resize(static_cast<std::size_t>(masks));
    for (std::vector<std::uint8_t>& mask : sprite->hitMasks)
        mask.assign(bytes, 0);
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
    return imageCellBit(image, image.width >> s, px >> s, py >> s);
}

void rasteriseImageMask(const SpriteImage& record, Sprite* sprite, const float offset[2], const IntRect& sourceRect,
                        int maskIndex)
{
    if (!record.image || !record.image->mask || maskIndex < 0 ||
        static_cast<std::size_t>(maskIndex) >= sprite->hitMasks.size())
        return;
    const Image& image = *record.image;
    std::vector<std::uint8_t>& mask = sprite->hitMasks[static_cast<std::size_t>(maskIndex)];
    // A mask refused for its size has nothing to draw into.
    if (mask.empty() || image.maskSize == 0)
        return;
    std::int64_t w = static_cast<std::int64_t>(sourceRect.right) - sourceRect.left;
    std::int64_t h = static_cast<std::int64_t>(sourceRect.bottom) - sourceRect.top;
    int s = hitMaskScale();
    std::int64_t columns = maskColumns(sprite);
    std::int64_t rows = maskRows(sprite);
    std::int64_t baseX = floatToInt(offset[0] - static_cast<float>(w >> 1) - static_cast<float>(sprite->maskRect.left));
    std::int64_t baseY = floatToInt(offset[1] - static_cast<float>(h >> 1) - static_cast<float>(sprite->maskRect.top));
    const std::int64_t left = sourceRect.left;
    const std::int64_t top = sourceRect.top;
    // The pixels (left + i, top + j) that can set a cell: inside the source
    // rectangle, the image and the sprite's mask, and, for rows, on cells
    // that the image's mask bytes hold; however large the picture claims to
    // be, the walk keeps to them.
    const std::int64_t imageBits = static_cast<std::int64_t>(image.maskSize) * 8;
    const std::int64_t rowCells = image.width >> s;
    std::int64_t firstI = std::max({std::int64_t{0}, -left, -baseX});
    std::int64_t lastI = std::min({w, static_cast<std::int64_t>(image.width) - 1 - left, (columns << s) - 1 - baseX});
    std::int64_t firstJ = std::max({std::int64_t{0}, -top, -baseY});
    std::int64_t lastJ = std::min({h, static_cast<std::int64_t>(image.height) - 1 - top, (rows << s) - 1 - baseY});
    if (rowCells > 0)
        lastJ = std::min(lastJ, (((imageBits - 1) / rowCells + 1) << s) - 1 - top);
    if (firstI > lastI || firstJ > lastJ)
        return;
    // Each image cell sets the sprite cells its pixels fall on (at most two
    // by two, as the two grids need not line up).
    std::uint64_t visited = 0;
    for (std::int64_t cy = (top + firstJ) >> s; cy <= (top + lastJ) >> s; ++cy) {
        std::int64_t j0 = std::max(firstJ, (cy << s) - top);
        std::int64_t j1 = std::min(lastJ, ((cy + 1) << s) - 1 - top);
        // Cells at or beyond the end of the mask bytes are clear.
        std::int64_t lastCx = std::min((left + lastI) >> s, imageBits - 1 - rowCells * cy);
        for (std::int64_t cx = (left + firstI) >> s; cx <= lastCx; ++cx) {
            ++visited;
            if (!imageCellBit(image, rowCells, cx, cy))
                continue;
            std::int64_t i0 = std::max(firstI, (cx << s) - left);
            std::int64_t i1 = std::min(lastI, ((cx + 1) << s) - 1 - left);
            for (std::int64_t y = (baseY + j0) >> s; y <= (baseY + j1) >> s; ++y)
                for (std::int64_t x = (baseX + i0) >> s; x <= (baseX + i1) >> s; ++x)
                    mask_bits::set(mask, y * columns + x);
        }
    }
    mask_bits::addWork(visited);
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
