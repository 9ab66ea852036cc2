#pragma once

// The pixel store of the software rasterizer: one level of a texture, a back
// buffer or a plain surface, in its native layout (what a lock exposes), with
// a cache of the pixels decoded to 0xAARRGGBB for block-compressed formats.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace compat::swr {

// Argb8888 and Xrgb8888 hold 0xAARRGGBB words (bytes blue, green, red,
// alpha); Rgba8888 holds the bytes red, green, blue, alpha, so its words read
// as 0xAABBGGRR.
enum class Format { Argb8888, Xrgb8888, Bc1, Bc2, Bc3, Rgba8888 };

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// 8 or 16 bytes per 4 x 4 block; 0 for the 32-bit formats.
int blockBytes(Format format);

class Surface {
public:
    Surface(int width, int height, Format format);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    bool isBlockCompressed() const { return blockBytes(format_) != 0; }
    // Bytes from one row to the next: a row of pixels, or a row of whole
    // 4 x 4 blocks (sizes that are not multiples of 4 are padded).
    int pitch() const { return pitch_; }
    std::size_t byteSize() const { return static_cast<std::size_t>(pitch_) * rows_; }
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels()); }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels()); }
    // The 32-bit formats' pixels, row after row (pitch = width x 4).
    std::uint32_t* pixels()
    {
        fillDiscarded();
        // The caller may write through the pointer.
        opacity_ = Opacity::Unknown;
        exchangedValid_ = false;
        return store_.data();
    }
    const std::uint32_t* pixels() const
    {
        fillDiscarded();
        return store_.data();
    }

    // The contents are given up (a presented back buffer): every 32-bit
    // word reads as `fill` from now on, unless a draw covering every pixel
    // comes first, which then need not wait for the fill.
    void discard(std::uint32_t fill)
    {
        discarded_ = true;
        fill_ = fill;
    }
    bool isDiscarded() const { return discarded_; }
    // Every pixel is about to be overwritten: the fill is not needed.
    void dropDiscarded() { discarded_ = false; }

    // The stored bytes were written: block formats are decoded again as
    // they are sampled.
    void touch()
    {
        forgetDecoded();
        opacity_ = Opacity::Unknown;
        exchangedValid_ = false;
    }
    // width x height pixels as 0xAARRGGBB, row after row, every one decoded.
    const std::uint32_t* argb() const;
    // The same pixels with red and blue exchanged: a copy kept until the
    // next write, for the rare draws that sample a texture in the other
    // byte order (an Rgba8888 store read as 0xAARRGGBB is already that).
    const std::uint32_t* exchangedRedBlue() const;

    // Block formats decode on demand, by tiles of 4 rows and kTileTexels
    // columns, so that drawing a corner of a huge picture decodes that
    // corner only: the decoded store's memory is taken only where written.
    static constexpr int kTileTexels = 1024;
    // The decoded pixels' store (as argb() lays it out), of which only the
    // areas asked for with decodeArea hold pixels.
    const std::uint32_t* decodedStore() const;
    // Decodes the tiles that hold the pixels from (left, top) to (right,
    // bottom) inclusive, clipped to the surface.
    void decodeArea(int left, int top, int right, int bottom) const;
    bool isFullyDecoded() const;
    // Bytes of decoded pixels held.
    std::size_t decodedBytes() const { return decodedPixels_ * 4; }

    // Whether every pixel's alpha is 255, so that blending it changes
    // nothing. 32-bit formats are scanned once after each write; block
    // formats answer true only once every tile is decoded, so that asking
    // never decodes (a huge picture drawn in part stays in part).
    bool isOpaque() const;

private:
    enum class Opacity : std::uint8_t { Unknown, Opaque, Translucent };

    void fillDiscarded() const;
    void forgetDecoded() const;
    void decodeTile(int blockRow, int tile) const;

    int width_;
    int height_;
    Format format_;
    int pitch_;
    int rows_;
    // Mutable for the pending fill of a discarded surface.
    mutable std::vector<std::uint32_t> store_;
    // Left uninitialised, so that its pages take memory as tiles are decoded
    // into them.
    mutable std::unique_ptr<std::uint32_t[]> decoded_;
    // Per tile, row after row of tiles: whether it is decoded.
    mutable std::vector<bool> decodedTiles_;
    mutable std::size_t decodedTileCount_ = 0;
    mutable std::size_t decodedPixels_ = 0;
    mutable std::size_t opaqueTileCount_ = 0;
    mutable Opacity opacity_ = Opacity::Unknown;
    mutable bool discarded_ = false;
    mutable std::vector<std::uint32_t> exchanged_;
    mutable bool exchangedValid_ = false;
    std::uint32_t fill_ = 0;
};

// 0xAARRGGBB with red and blue exchanged (0xAABBGGRR), and back.
inline std::uint32_t exchangeRedBlue(std::uint32_t pixel)
{
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

// Decodes the blocks [firstBlock, endBlock) of one row of blocks of a
// block-compressed surface into `out`, width x height pixels row after row.
void decodeBlockRun(const Surface& surface, int blockRow, int firstBlock, int endBlock, std::uint32_t* out);

// Copies a rectangle of `from` to `to` at (x, y). Both have one format, or are
// Argb8888 and Rgba8888 (the pixels keep their colours, so red and blue
// bytes change places); block formats copy whole blocks (the rectangle and
// position on block bounds).
// False, and nothing copied, when it does not fit.
bool copyRect(const Surface& from, const Rect& source, Surface& to, int x, int y);

// A point-sampled stretch of a rectangle of one 32-bit surface into a
// rectangle of another. False when either rectangle is empty or outside its
// surface, or a format is not 32-bit.
bool stretchRect(const Surface& from, const Rect& source, Surface& to, const Rect& destination);

} // namespace compat::swr
