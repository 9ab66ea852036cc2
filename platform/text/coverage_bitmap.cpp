/*
 * Composes text into an 8-bit coverage bitmap: glyphs are added, rules drawn, boxes inverted and
 * the result optionally thickened. Each operation changes the pixels in place and clips to the
 * bitmap itself, so positions may lie partly or wholly outside. Their order matters, because
 * growCoverage spreads whatever is already there, rules and inverted boxes included.
 */
#include "platform/text/coverage_bitmap.h"

#include "core/float_convert.h"
#include "platform/text/font_settings.h"

#include <algorithm>

namespace kesto {
namespace {

// Rules and inverted boxes leave the first row and the last column alone.
struct RuleSpan {
    int first = 0;
    int end = 0;
};

// The end is exclusive. In a bitmap 10 wide, x -2 and width 20 give columns 0 to 8; a span wholly
// outside gives an end at or below its start, and the loops do nothing.
RuleSpan ruleColumns(const CoverageBitmap& bitmap, int x, int width)
{
    return {std::max(x, 0), std::min(x + width, static_cast<int>(bitmap.width) - 1)};
}

bool isRuleRow(const CoverageBitmap& bitmap, int row)
{
    return row >= 1 && row < static_cast<int>(bitmap.height);
}

// Does no range check; callers clip x and y first.
std::uint8_t& pixelAt(CoverageBitmap& bitmap, int x, int y)
{
    return bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + static_cast<std::size_t>(x)];
}

// Raises the pixel toward a brighter neighbour by the grow scale.
void growToward(std::uint8_t& pixel, std::uint8_t neighbour, float scale)
{
    if (neighbour <= pixel)
        return;
    // The scale is any float of the configuration: the rise may be any int.
    int rise = floatToInt(static_cast<double>(neighbour - pixel) * static_cast<double>(scale));
    // Limiting the rise before adding avoids integer overflow. From 100 toward 200, scale 0.5
    // gives 150, and scale 3 gives a rise of 300 that is cut to 155, ending at 255.
    if (rise > 0)
        pixel = static_cast<std::uint8_t>(std::min(255 - pixel, rise) + pixel);
}

} // namespace

void blitGlyph(CoverageBitmap& bitmap, const GlyphBitmap& glyph, int x, int y)
{
    if (!glyph.buffer)
        return;
    int stride = glyph.pitch < 0 ? -glyph.pitch : glyph.pitch;
    for (int r = 0; r < glyph.rows; ++r) {
        int row = y + r;
        if (row < 0 || row >= static_cast<int>(bitmap.height))
            continue;
        // A negative pitch means that rows are stored bottom up: with 3 rows, output row 0 reads
        // stored row 2.
        int stored = glyph.pitch < 0 ? glyph.rows - 1 - r : r;
        const std::uint8_t* source = glyph.buffer + static_cast<std::ptrdiff_t>(stored) * stride;
        for (int c = 0; c < glyph.width; ++c) {
            int column = x + c;
            if (column < 0 || column >= static_cast<int>(bitmap.width))
                continue;
            std::uint8_t& pixel = pixelAt(bitmap, column, row);
            // Overlapping glyphs add up and stop at 255 instead of wrapping: 200 and 100 give 255.
            pixel = static_cast<std::uint8_t>(std::min(255, pixel + source[c]));
        }
    }
}

void drawLineRule(CoverageBitmap& bitmap, int x, int row, int width)
{
    constexpr std::uint8_t kProfile[3] = {100, 255, 100};
    RuleSpan columns = ruleColumns(bitmap, x, width);
    for (int k = 0; k < 3; ++k) {
        int y = row - 1 + k;
        if (!isRuleRow(bitmap, y))
            continue;
        for (int column = columns.first; column < columns.end; ++column) {
            std::uint8_t& pixel = pixelAt(bitmap, column, y);
            // Taking the larger value keeps brighter glyph pixels that the soft outer rows cross.
            pixel = std::max(pixel, kProfile[k]);
        }
    }
}

// The bottom row is exclusive. Inverting the same box twice restores it.
void invertRect(CoverageBitmap& bitmap, int x, int top, int width, int bottom)
{
    RuleSpan columns = ruleColumns(bitmap, x, width);
    for (int y = top; y < bottom; ++y) {
        if (!isRuleRow(bitmap, y))
            continue;
        for (int column = columns.first; column < columns.end; ++column) {
            std::uint8_t& pixel = pixelAt(bitmap, column, y);
            pixel = static_cast<std::uint8_t>(255 - pixel);
        }
    }
}

void growCoverage(CoverageBitmap& bitmap, int pixelSize)
{
    const FontSettings& settings = fontSettings();
    // The sign is tested before the cast, which would turn a negative size into a huge one that
    // passes the limit.
    if (!settings.grow || pixelSize < 0 || static_cast<std::uint32_t>(pixelSize) < settings.growLimit ||
        bitmap.height == 0 || bitmap.width == 0)
        return;
    float scale = settings.growScale;
    int width = static_cast<int>(bitmap.width);
    int height = static_cast<int>(bitmap.height);
    // This pass reads the pixels below and to the right, which it has not changed yet, so coverage
    // moves only one pixel up or left. The opposite order would carry it on across the whole
    // bitmap.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t& pixel = pixelAt(bitmap, x, y);
            if (y + 1 < height)
                growToward(pixel, pixelAt(bitmap, x, y + 1), scale);
            if (x + 1 < width)
                growToward(pixel, pixelAt(bitmap, x + 1, y), scale);
        }
    }
    // The mirrored pass spreads down and right from the first pass's result. With scale 0.5 a
    // single row of 0, 200, 0 becomes 100, 200, 0 and then 100, 200, 100.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            std::uint8_t& pixel = pixelAt(bitmap, x, y);
            if (y > 0)
                growToward(pixel, pixelAt(bitmap, x, y - 1), scale);
            if (x > 0)
                growToward(pixel, pixelAt(bitmap, x - 1, y), scale);
        }
    }
}

} // namespace kesto
