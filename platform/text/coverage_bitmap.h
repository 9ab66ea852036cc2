#pragma once

#include <cstdint>

namespace kesto {

// A coverage bitmap being drawn into: one byte per pixel, 0 empty to 255
// full, rows of `width` bytes. Every operation skips what falls outside it.
struct CoverageBitmap {
    std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A glyph's 8-bit coverage, rows `pitch` bytes apart (a negative pitch
// stores the bottom row first).
struct GlyphBitmap {
    const std::uint8_t* buffer = nullptr;
    int width = 0;
    int rows = 0;
    int pitch = 0;
};

// Adds the glyph's coverage at (x, y), saturating at 255.
void blitGlyph(CoverageBitmap& bitmap, const GlyphBitmap& glyph, int x, int y);
// A rule three rows high (100, 255, 100) centred on `row`, over columns
// x .. x + width - 1; pixels keep the larger value.
void drawLineRule(CoverageBitmap& bitmap, int x, int row, int width);
// Inverts the pixels of columns x .. x + width - 1 and rows top .. bottom - 1.
void invertRect(CoverageBitmap& bitmap, int x, int top, int width, int bottom);
// The grow filter of the "font" section: thickens text of at least its
// limit's pixel size by raising each pixel toward its brighter neighbours.
void growCoverage(CoverageBitmap& bitmap, int pixelSize);

} // namespace kesto
