// Decoding of the three block-compressed formats (4 x 4 pixels per block):
// 1 holds colour and a one-bit transparency, 2 adds explicit 4-bit alpha and
// 3 interpolated alpha. Integer arithmetic throughout, so every machine
// decodes the same pixels.

#include "platform/compat/swr/surface.h"


namespace compat::swr {
namespace {

// Turns compressed blocks into 0xAARRGGBB pixels. decodeBlockRun walks part of one row of blocks,
// decodes each into a 16-pixel array and copies what lies inside the surface to the output. Colour
// is decoded first with an alpha of its own; for the formats with separate alpha, a second pass
// then replaces the top byte and keeps the colour. The helpers share no state.
std::uint32_t expand565(unsigned colour)
{
    unsigned r = (colour >> 11) & 31;
    unsigned g = (colour >> 5) & 63;
    unsigned b = colour & 31;
    // Repeating the top bits in the low ones spans the full range: 31 gives 255, and 16 gives 128
    // | 4 = 132.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

// a x (3 - k) + b x k over 3, per channel, rounded.
std::uint32_t mixThirds(std::uint32_t a, std::uint32_t b, unsigned k)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        unsigned ca = (a >> shift) & 0xFF;
        unsigned cb = (b >> shift) & 0xFF;
        // Adding 1 before dividing by 3 rounds to nearest: 10 and 11 with k = 2 give 33 / 3 = 11.
        // Alpha is left 0 for the caller to set.
        out |= ((ca * (3 - k) + cb * k + 1) / 3) << shift;
    }
    return out;
}

std::uint32_t mixHalves(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + 1) / 2) << shift;
    return out;
}

unsigned read16(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

std::uint32_t read32(const std::uint8_t* p)
{
    // The top byte is widened first, as shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The 16 colours of a colour block, alpha 255 (or 0 for the transparent
// entry of the three-colour mode, which only the first format has).
void decodeColours(const std::uint8_t* block, bool allowTransparent, std::uint32_t out[16])
{
    unsigned c0 = read16(block);
    unsigned c1 = read16(block + 2);
    std::uint32_t palette[4];
    palette[0] = expand565(c0) | 0xFF000000u;
    palette[1] = expand565(c1) | 0xFF000000u;
    // The order of the stored endpoints picks the mode; equal ones take the three-colour branch
    // where transparency is allowed.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = mixThirds(palette[0], palette[1], 1) | 0xFF000000u;
        palette[3] = mixThirds(palette[0], palette[1], 2) | 0xFF000000u;
    } else {
        palette[2] = mixHalves(palette[0], palette[1]) | 0xFF000000u;
        palette[3] = 0;
    }
    std::uint32_t indices = read32(block + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indices >> (2 * i)) & 3];
}

void applyExplicitAlpha(const std::uint8_t* block, std::uint32_t pixels[16])
{
    for (int i = 0; i < 16; ++i) {
        // The even pixel of each pair is in the low nibble; times 17 takes 15 to 255.
        unsigned nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
        pixels[i] = (pixels[i] & 0xFFFFFFu) | ((nibble * 17) << 24);
    }
}

void applyInterpolatedAlpha(const std::uint8_t* block, std::uint32_t pixels[16])
{
    unsigned a0 = block[0];
    unsigned a1 = block[1];
    unsigned values[8] = {a0, a1};
    // With 255 and 0, k = 1 gives (1530 + 3) / 7 = 219.
    if (a0 > a1) {
        for (unsigned k = 1; k < 7; ++k)
            values[k + 1] = (a0 * (7 - k) + a1 * k + 3) / 7;
    } else {
        for (unsigned k = 1; k < 5; ++k)
            values[k + 1] = (a0 * (5 - k) + a1 * k + 2) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    // The 3-bit indices cross byte borders (pixel 5 uses bits 15 to 17), so all 48 bits are
    // gathered first.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0xFFFFFFu) | (values[(bits >> (3 * i)) & 7] << 24);
}

} // namespace

// out is the start of the whole image, not of the run; endBlock is exclusive, and the block range
// isn't checked here.
void decodeBlockRun(const Surface& surface, int blockRow, int firstBlock, int endBlock, std::uint32_t* out)
{
    int block = blockBytes(surface.format());
    int width = surface.width();
    int height = surface.height();
    int by = blockRow * 4;
    const std::uint8_t* row = surface.bytes() + static_cast<std::size_t>(blockRow) * surface.pitch();
    for (int blockColumn = firstBlock; blockColumn < endBlock; ++blockColumn) {
        int bx = blockColumn * 4;
        const std::uint8_t* data = row + blockColumn * block;
        std::uint32_t pixels[16];
        switch (surface.format()) {
        case Format::Bc1:
            decodeColours(data, true, pixels);
            break;
        case Format::Bc2:
            decodeColours(data + 8, false, pixels);
            applyExplicitAlpha(data, pixels);
            break;
        default:
            decodeColours(data + 8, false, pixels);
            applyInterpolatedAlpha(data, pixels);
            break;
        }
        // Blocks at the right and bottom edges may overhang: at width 6 the second block stores
        // only two columns.
        for (int y = 0; y < 4 && by + y < height; ++y)
            for (int x = 0; x < 4 && bx + x < width; ++x)
                out[static_cast<std::size_t>(by + y) * width + bx + x] = pixels[y * 4 + x];
    }
}

} // namespace compat::swr
