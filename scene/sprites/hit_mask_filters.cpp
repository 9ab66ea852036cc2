// The mask filters: closing small gaps (mode 2) and growing outward (mode 3).
// Damaged data can make a mask cover a huge rectangle that holds a few small
// islands of set cells (pages anchored far apart, in a column or on a row),
// so the filters find those islands a word at a time and work only around
// them.

#include "scene/sprites/hit_masks.h"
#include "scene/sprites/mask_bits.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kesto {
namespace {

static_assert(std::endian::native == std::endian::little, "mask words are read as little-endian integers");

// Rows of a mask that hold set cells, with the columns those cells span.
struct MaskBand {
    std::int64_t top;
    std::int64_t bottom;
    std::int64_t left;
    std::int64_t right;
};

// Calls `process` with each part of the band whose set cells lie less than
// `gap` clear columns apart, left to right: parts further apart than that
// never reach each other. The band's rows are read a 64-bit word at a time
// before any part is processed.
template <class Process>
void forEachPart(const std::vector<std::uint8_t>& mask, std::int64_t columns, const MaskBand& band, std::int64_t gap,
                 Process process)
{
    const std::int64_t width = band.right - band.left + 1;
    // The columns of the band that hold set cells in any of its rows.
    std::vector<std::uint64_t> occupied(static_cast<std::size_t>((width + 63) / 64), 0);
    std::uint64_t words = occupied.size();
    for (std::int64_t y = band.top; y <= band.bottom; ++y) {
        const std::int64_t first = y * columns + band.left;
        const std::int64_t last = first + width - 1;
        for (std::int64_t index = first / 64; index <= last / 64; ++index, ++words) {
            auto at = static_cast<std::size_t>(index) * 8;
            if (at >= mask.size())
                break;
            std::uint64_t word = 0;
            std::memcpy(&word, mask.data() + at, std::min<std::size_t>(8, mask.size() - at));
            for (; word != 0; word &= word - 1) {
                std::int64_t bit = index * 64 + std::countr_zero(word);
                if (bit < first || bit > last)
                    continue;
                std::int64_t column = bit - first;
                occupied[static_cast<std::size_t>(column / 64)] |= std::uint64_t{1} << (column % 64);
            }
        }
    }
    mask_bits::addWork(words);
    MaskBand part{band.top, band.bottom, 0, 0};
    bool open = false;
    for (std::size_t index = 0; index < occupied.size(); ++index) {
        for (std::uint64_t word = occupied[index]; word != 0; word &= word - 1) {
            std::int64_t column = band.left + static_cast<std::int64_t>(index) * 64 + std::countr_zero(word);
            if (open && column - part.right - 1 < gap) {
                part.right = column;
                continue;
            }
            if (open)
                process(part);
            part.left = part.right = column;
            open = true;
        }
    }
    if (open)
        process(part);
}

// Calls `process` with each band of the mask's set cells, top to bottom, a
// part at a time (forEachPart): a band ends where at least `gap` clear rows
// follow it. Clear stretches are skipped a 64-bit word at a time. `process`
// may change cells in the rows of its band and above it.
template <class Process>
void forEachBand(const std::vector<std::uint8_t>& mask, std::int64_t columns, std::int64_t rows, std::int64_t gap,
                 Process process)
{
    const std::int64_t cells = columns * rows;
    const std::size_t bytes = std::min(mask.size(), static_cast<std::size_t>((cells + 7) / 8));
    MaskBand band{};
    bool open = false;
    std::int64_t row = 0;
    std::int64_t rowStart = 0;
    for (std::size_t at = 0; at < bytes; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, mask.data() + at, std::min<std::size_t>(8, bytes - at));
        for (; word != 0; word &= word - 1) {
            std::int64_t cell = static_cast<std::int64_t>(at) * 8 + std::countr_zero(word);
            if (cell >= cells)
                break;
            if (cell >= rowStart + columns) {
                row = cell / columns;
                rowStart = row * columns;
            }
            std::int64_t column = cell - rowStart;
            if (open && row - band.bottom - 1 < gap) {
                band.bottom = row;
                band.left = std::min(band.left, column);
                band.right = std::max(band.right, column);
                continue;
            }
            if (open)
                forEachPart(mask, columns, band, gap, process);
            band = MaskBand{row, row, column, column};
            open = true;
        }
    }
    mask_bits::addWork((bytes + 7) / 8);
    if (open)
        forEachPart(mask, columns, band, gap, process);
}

// Mode 2 on one line: runs of clear cells shorter than `gap` between two set
// cells are set. A line is `length` cells, `stride` bits apart, from `first`.
void closeLineGaps(std::vector<std::uint8_t>& mask, std::int64_t first, std::int64_t stride, std::int64_t length,
                   std::int64_t gap)
{
    std::int64_t last = length;
    for (std::int64_t j = 0; j < length; ++j) {
        if (!mask_bits::test(mask, first + j * stride))
            continue;
        if (last < j && j - last < gap)
            for (std::int64_t k = last; k < j; ++k)
                mask_bits::set(mask, first + k * stride);
        last = j + 1;
    }
}

// Mode 2 on one band, rows first, then columns. No gap reaches another band,
// and outside the band's columns its rows hold nothing to close.
void closeBandGaps(std::vector<std::uint8_t>& mask, std::int64_t columns, const MaskBand& band, std::int64_t gap)
{
    std::int64_t width = band.right - band.left + 1;
    std::int64_t height = band.bottom - band.top + 1;
    for (std::int64_t y = band.top; y <= band.bottom; ++y)
        closeLineGaps(mask, y * columns + band.left, 1, width, gap);
    for (std::int64_t x = band.left; x <= band.right; ++x)
        closeLineGaps(mask, band.top * columns + x, columns, height, gap);
    mask_bits::addWork(static_cast<std::uint64_t>(2 * width * height));
}

// Mode 3 on one band: `passes` rounds of growth into the four neighbours
// set exactly the cells within `passes` steps across and down (the city
// block distance) of a set cell. That distance is found in two sweeps over
// the box the growth can reach, line by line, forward and back, each
// carrying per position along the lines the distance to the nearest set
// cell of the lines swept so far: the work is the box's area however many
// rounds are asked for, and the lines run along the box's shorter side, so
// that what is carried from line to line stays short.
void growBand(std::vector<std::uint8_t>& mask, std::int64_t columns, std::int64_t rows, const MaskBand& band,
              std::int64_t passes)
{
    const std::int64_t top = std::max<std::int64_t>(0, band.top - passes);
    const std::int64_t left = std::max<std::int64_t>(0, band.left - passes);
    const std::int64_t width = std::min(columns - 1, band.right + passes) - left + 1;
    const std::int64_t height = std::min(rows - 1, band.bottom + passes) - top + 1;
    // The box's cells before growth, row after row: the sweeps read these
    // while the mask grows.
    std::vector<std::uint8_t> before(static_cast<std::size_t>((width * height + 7) / 8), 0);
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x)
            if (mask_bits::test(mask, (top + y) * columns + left + x))
                mask_bits::set(before, y * width + x);

    const bool linesAreRows = width <= height;
    const std::int64_t lines = linesAreRows ? height : width;
    const std::int64_t length = linesAreRows ? width : height;
    auto boxBit = [&](std::int64_t line, std::int64_t along) {
        return linesAreRows ? line * width + along : along * width + line;
    };
    // Distances beyond the reach are all alike; none in the box exceeds its
    // sides.
    const std::int64_t cap = std::min(passes, width + height) + 1;
    std::vector<std::int64_t> inLine(static_cast<std::size_t>(length));
    std::vector<std::int64_t> carried(static_cast<std::size_t>(length));
    auto lineDistances = [&](std::int64_t line) {
        std::int64_t distance = cap;
        for (std::int64_t k = 0; k < length; ++k) {
            distance = mask_bits::test(before, boxBit(line, k)) ? 0 : std::min(distance + 1, cap);
            inLine[static_cast<std::size_t>(k)] = distance;
        }
        distance = cap;
        for (std::int64_t k = length - 1; k >= 0; --k) {
            distance = mask_bits::test(before, boxBit(line, k)) ? 0 : std::min(distance + 1, cap);
            inLine[static_cast<std::size_t>(k)] = std::min(inLine[static_cast<std::size_t>(k)], distance);
        }
    };
    auto sweep = [&](std::int64_t first, std::int64_t step) {
        std::fill(carried.begin(), carried.end(), cap);
        for (std::int64_t line = first; line >= 0 && line < lines; line += step) {
            lineDistances(line);
            for (std::int64_t k = 0; k < length; ++k) {
                auto at = static_cast<std::size_t>(k);
                carried[at] = std::min(inLine[at], std::min(carried[at] + 1, cap));
                if (carried[at] == cap)
                    continue;
                std::int64_t bit = boxBit(line, k);
                mask_bits::set(mask, (top + bit / width) * columns + left + bit % width);
            }
        }
    };
    sweep(0, 1);
    sweep(lines - 1, -1);
    mask_bits::addWork(static_cast<std::uint64_t>(4 * width * height));
}

} // namespace

void filterMask(int maskIndex, Sprite* sprite, int mode)
{
    if (maskIndex < 0 || static_cast<std::size_t>(maskIndex) >= sprite->hitMasks.size())
        return;
    std::vector<std::uint8_t>& mask = sprite->hitMasks[static_cast<std::size_t>(maskIndex)];
    std::int64_t columns = std::max(maskColumns(sprite), 0);
    std::int64_t rows = std::max(maskRows(sprite), 0);
    // An empty mask was refused for its size: there is nothing to filter.
    if (mask.empty() || columns == 0 || rows == 0)
        return;
    std::int64_t cell = std::int64_t{1} << hitMaskScale();
    if (mode == 2) {
        // Only runs of at least one clear cell shorter than this are closed.
        std::int64_t gap = (maskFilterSettings().smoothRange + cell - 1) / cell;
        if (gap < 2)
            return;
        forEachBand(mask, columns, rows, gap,
                    [&](const MaskBand& band) { closeBandGaps(mask, columns, band, gap); });
    } else if (mode == 3) {
        std::int64_t passes = (maskFilterSettings().expandCount + cell - 1) / cell;
        if (passes == 0)
            return;
        // Bands this far apart cannot grow into each other's reach.
        forEachBand(mask, columns, rows, 2 * passes + 2,
                    [&](const MaskBand& band) { growBand(mask, columns, rows, band, passes); });
    }
}

void filterMasks(Sprite* sprite)
{
    if (sprite->filterClickMask == 0 || sprite->filterClickMask == 1)
        return;
    for (std::size_t i = 0; i < sprite->hitMasks.size(); ++i)
        filterMask(static_cast<int>(i), sprite, sprite->filterClickMask);
}

} // namespace kesto
