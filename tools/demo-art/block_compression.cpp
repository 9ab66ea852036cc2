/*
 * Compresses a canvas into 4 x 4 pixel blocks, BC1 for opaque pictures and BC3 for those with
 * alpha. encodeBlocks walks the canvas in rows of blocks and hands the 16 pixels of each to an
 * appender, which adds its bytes to one growing string. Pixel i of a block keeps the same place in
 * the index bits of both the colour and the alpha part.
 */
#include "tools/demo-art/block_compression.h"

#include "tools/demo-art/canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kesto::art {
namespace {

// Channels from 0 to 255, signed so that differences may be negative.
struct Rgb {
    int red;
    int green;
    int blue;
};

unsigned to565(const Rgb& c)
{
    // Adding 127 rounds to the nearest step: 128 becomes 4095 / 255 = 16, where plain division
    // would give 15.
    return static_cast<unsigned>((c.red * 31 + 127) / 255) << 11 | static_cast<unsigned>((c.green * 63 + 127) / 255)
                                                                        << 5 |
           static_cast<unsigned>((c.blue * 31 + 127) / 255);
}

Rgb from565(unsigned colour)
{
    int r = static_cast<int>((colour >> 11) & 31);
    int g = static_cast<int>((colour >> 5) & 63);
    int b = static_cast<int>(colour & 31);
    // The top bits are repeated below, so full scale stays full: 31 becomes 248 | 7 = 255.
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// a x (3 - k) + b x k over 3, rounded, as the decoder mixes.
Rgb mixThirds(const Rgb& a, const Rgb& b, int k)
{
    return {(a.red * (3 - k) + b.red * k + 1) / 3, (a.green * (3 - k) + b.green * k + 1) / 3,
            (a.blue * (3 - k) + b.blue * k + 1) / 3};
}

int distance(const Rgb& a, const Rgb& b)
{
    // The squared distance is enough, as it is only compared.
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
}

void append16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void append32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The 16 pixels of the block at (bx, by) as 0xAARRGGBB.
std::array<std::uint32_t, 16> blockPixels(const Canvas& canvas, int bx, int by)
{
    std::array<std::uint32_t, 16> pixels{};
    for (int i = 0; i < 16; ++i)
        pixels[static_cast<std::size_t>(i)] = canvas.argb(bx + i % 4, by + i / 4);
    return pixels;
}

Rgb rgbOf(std::uint32_t pixel)
{
    // Alpha is dropped, so transparent pixels weigh in the colour choice like the others.
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// A four-colour block: the two colours of the block farthest apart are the
// end points, the first above the second, so the decoder never takes the
// block for the three-colour mode.
void appendColourBlock(std::string& out, const std::array<std::uint32_t, 16>& pixels)
{
    Rgb high = rgbOf(pixels[0]);
    Rgb low = high;
    // Below any distance, so the first pair is taken even in a block of one colour.
    int widest = -1;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (std::size_t j = i; j < pixels.size(); ++j) {
            int apart = distance(rgbOf(pixels[i]), rgbOf(pixels[j]));
            if (apart > widest) {
                widest = apart;
                high = rgbOf(pixels[i]);
                low = rgbOf(pixels[j]);
            }
        }
    }
    unsigned c0 = to565(high);
    unsigned c1 = to565(low);
    if (c0 < c1)
        std::swap(c0, c1);
    append16(out, c0);
    append16(out, c1);
    // Different colours can round to the same 16-bit value. Index 0 means the first colour in
    // either mode, so zeros are right for all 16 pixels.
    if (c0 == c1) {
        append32(out, 0);
        return;
    }
    // Built from the rounded end points, so each pixel is matched against the colours the decoder
    // will see.
    Rgb palette[4] = {from565(c0), from565(c1), {}, {}};
    palette[2] = mixThirds(palette[0], palette[1], 1);
    palette[3] = mixThirds(palette[0], palette[1], 2);
    std::uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        Rgb c = rgbOf(pixels[static_cast<std::size_t>(i)]);
        int best = 0;
        for (int k = 1; k < 4; ++k)
            if (distance(c, palette[k]) < distance(c, palette[best]))
                best = k;
        // Two bits for each pixel, the first in the lowest: pixel 5 takes bits 10 and 11.
        indices |= static_cast<std::uint32_t>(best) << (2 * i);
    }
    append32(out, indices);
}

// Eight alpha levels between the largest and the smallest alpha of the block.
void appendAlphaBlock(std::string& out, const std::array<std::uint32_t, 16>& pixels)
{
    // The starting values are reversed, so the first pixel replaces both.
    int a0 = 0;
    int a1 = 255;
    for (std::uint32_t pixel : pixels) {
        int alpha = static_cast<int>(pixel >> 24);
        a0 = std::max(a0, alpha);
        a1 = std::min(a1, alpha);
    }
    out.push_back(static_cast<char>(a0));
    out.push_back(static_cast<char>(a1));
    std::uint64_t bits = 0;
    // Equal alphas leave the index bits at zero, which selects a0.
    if (a0 > a1) {
        int levels[8] = {a0, a1};
        // Entries 2 to 7 step from a0 towards a1, rounded: for 255 and 0 they run from 219 to 36.
        for (int k = 1; k < 7; ++k)
            levels[k + 1] = (a0 * (7 - k) + a1 * k + 3) / 7;
        for (int i = 0; i < 16; ++i) {
            int alpha = static_cast<int>(pixels[static_cast<std::size_t>(i)] >> 24);
            int best = 0;
            for (int k = 1; k < 8; ++k)
                if (std::abs(alpha - levels[k]) < std::abs(alpha - levels[best]))
                    best = k;
            bits |= static_cast<std::uint64_t>(best) << (3 * i);
        }
    }
    // 16 indices of three bits fill 48 bits, so the alpha part is 8 bytes with its two end points.
    for (int i = 0; i < 6; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

template <class AppendBlock>
std::string encodeBlocks(const Canvas& canvas, AppendBlock appendBlock)
{
    std::string level;
    for (int by = 0; by < canvas.height(); by += 4)
        for (int bx = 0; bx < canvas.width(); bx += 4)
            appendBlock(level, blockPixels(canvas, bx, by));
    return level;
}

} // namespace

// Eight bytes for each block; alpha is not stored.
std::string encodeOpaqueBlocks(const Canvas& canvas)
{
    return encodeBlocks(canvas, appendColourBlock);
}

std::string encodeAlphaBlocks(const Canvas& canvas)
{
    // The alpha part comes before the colour part, 16 bytes together, so a 32 x 32 icon takes 64
    // blocks and 1024 bytes.
    return encodeBlocks(canvas, [](std::string& out, const std::array<std::uint32_t, 16>& pixels) {
        appendAlphaBlock(out, pixels);
        appendColourBlock(out, pixels);
    });
}

} // namespace kesto::art
