/*
 * Stores pixels as 32-bit words or as 4 x 4 compressed blocks, and derives other views on demand:
 * decoded texels, a copy with red and blue exchanged, and whether every alpha is 255. Block
 * formats are decoded lazily in tiles one block row high, with a flag per tile so that none is
 * decoded again while its flag stands. Const methods fill these caches, and filling a discarded
 * surface drops them together. The copy functions at the end check their rectangles, write the
 * stored words or bytes directly, then call touch on the target.
 */
#include "platform/compat/swr/surface.h"

#include <algorithm>
#include <cstring>

namespace compat::swr {
namespace {

int blocksAcross(int pixels)
{
    // Rounds up, so a partial block at the edge counts: 5 pixels take 2 blocks.
    return (pixels + 3) / 4;
}

std::size_t tilesAcross(int pixels)
{
    return static_cast<std::size_t>((pixels + Surface::kTileTexels - 1) / Surface::kTileTexels);
}

bool insideSurface(const Surface& surface, const Rect& r)
{
    // The strict comparisons also reject empty rectangles, which keeps stretchRect from dividing
    // by a zero destination size.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= surface.width() &&
           r.bottom <= surface.height();
}

// Whether every pixel of `rows` rows of `across` pixels, `pitch` apart, has
// alpha 255.
bool allOpaque(const std::uint32_t* pixels, std::size_t across, std::size_t pitch, std::size_t rows)
{
    // An alpha bit survives the ANDs only if every pixel has it, so a single alpha of 254 leaves
    // 0xFE. No pixels at all counts as opaque.
    std::uint32_t all = 0xFF000000u;
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < across; ++x)
            all &= pixels[y * pitch + x];
    return (all >> 24) == 0xFF;
}

bool isBlockAligned(const Surface& surface, int x, int y, int right, int bottom)
{
    // An edge may lie off the 4-pixel grid only where the surface itself ends: at width 10, right
    // may be 4, 8 or 10 but not 6.
    auto aligned = [](int value, int limit) { return value % 4 == 0 || value == limit; };
    return x % 4 == 0 && y % 4 == 0 && aligned(right, surface.width()) && aligned(bottom, surface.height());
}

} // namespace

int blockBytes(Format format)
{
    switch (format) {
    case Format::Bc1:
        return 8;
    case Format::Bc2:
    case Format::Bc3:
        return 16;
    default:
        // Zero doubles as the mark of a format without blocks, which the constructor and copyRect
        // test for.
        return 0;
    }
}

Surface::Surface(int width, int height, Format format) : width_(width), height_(height), format_(format)
{
    // A 5 x 5 Bc1 surface has 2 blocks across and 2 down: a pitch of 16 bytes, 2 rows, and 32
    // bytes held in 8 words.
    int block = blockBytes(format);
    pitch_ = block ? blocksAcross(width) * block : width * 4;
    rows_ = block ? blocksAcross(height) : height;
    std::size_t bytes = static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(rows_);
    store_.assign((bytes + 3) / 4, 0);
}

// Carries out the fill that a discard put off, then drops everything derived from the old
// contents. Does nothing when no discard is pending.
void Surface::fillDiscarded() const
{
    if (discarded_) {
        discarded_ = false;
        std::fill(store_.begin(), store_.end(), fill_);
        forgetDecoded();
        opacity_ = Opacity::Unknown;
        exchangedValid_ = false;
    }
}

void Surface::forgetDecoded() const
{
    // The tile flags and counts change together, so a zero count means there is nothing to clear.
    // The pixel buffer stays allocated and is decoded into again.
    if (decodedTileCount_ == 0)
        return;
    std::fill(decodedTiles_.begin(), decodedTiles_.end(), false);
    decodedTileCount_ = 0;
    decodedPixels_ = 0;
    opaqueTileCount_ = 0;
}

const std::uint32_t* Surface::argb() const
{
    if (format_ == Format::Rgba8888)
        return exchangedRedBlue();
    if (!isBlockCompressed())
        return pixels();
    decodeArea(0, 0, width_ - 1, height_ - 1);
    return decodedStore();
}

// Block formats take their pixels from argb(), which calls back here only for Rgba8888; that
// format reads pixels() instead, so the two cannot recurse endlessly.
const std::uint32_t* Surface::exchangedRedBlue() const
{
    if (exchangedValid_)
        return exchanged_.data();
    // Rgba8888 words are the exchanged colours of what they store.
    const std::uint32_t* source = format_ == Format::Rgba8888 || !isBlockCompressed() ? pixels() : argb();
    std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    exchanged_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        exchanged_[i] = exchangeRedBlue(source[i]);
    exchangedValid_ = true;
    return exchanged_.data();
}

const std::uint32_t* Surface::decodedStore() const
{
    if (!isBlockCompressed())
        return pixels();
    // The buffer is left uninitialised: a texel means something only once its tile's flag is set,
    // so decodeArea must cover an area before it is read. An empty surface gets no buffer, and
    // decodeArea stops on the null.
    if (!decoded_ && width_ > 0 && height_ > 0) {
        decoded_ = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(width_) *
                                                                  static_cast<std::size_t>(height_));
        decodedTiles_.assign(static_cast<std::size_t>(rows_) * tilesAcross(width_), false);
    }
    return decoded_.get();
}

bool Surface::isFullyDecoded() const
{
    // Tiles decoded before a pending discard no longer match the contents, so they do not count.
    return !isBlockCompressed() || (decoded_ && !discarded_ && decodedTileCount_ == decodedTiles_.size());
}

bool Surface::isOpaque() const
{
    // Block formats answer from the tiles counted so far and decode nothing here, so a partly
    // decoded surface reports false even if its texels are opaque. That only costs storedBlend its
    // cheaper loop.
    if (isBlockCompressed())
        return isFullyDecoded() && opaqueTileCount_ == decodedTiles_.size();
    if (opacity_ == Opacity::Unknown) {
        auto width = static_cast<std::size_t>(width_);
        bool opaque = allOpaque(pixels(), width, width, static_cast<std::size_t>(height_));
        opacity_ = opaque ? Opacity::Opaque : Opacity::Translucent;
    }
    return opacity_ == Opacity::Opaque;
}

void Surface::decodeArea(int left, int top, int right, int bottom) const
{
    // Must come before the loop, since the fill clears the tile flags the loop reads.
    fillDiscarded();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_ - 1);
    bottom = std::min(bottom, height_ - 1);
    if (!isBlockCompressed() || left > right || top > bottom || !decodedStore())
        return;
    std::size_t across = tilesAcross(width_);
    // The bounds are inclusive: top 3 and bottom 8 touch block rows 0 to 2.
    for (int blockRow = top / 4; blockRow <= bottom / 4; ++blockRow)
        for (int tile = left / kTileTexels; tile <= right / kTileTexels; ++tile)
            if (!decodedTiles_[static_cast<std::size_t>(blockRow) * across + static_cast<std::size_t>(tile)])
                decodeTile(blockRow, tile);
}

// Call only for a tile whose flag is clear and after decodedStore has made the buffer; a second
// call would count the tile twice, and isFullyDecoded and isOpaque compare those counts with the
// number of tiles.
void Surface::decodeTile(int blockRow, int tile) const
{
    constexpr int kTileBlocks = kTileTexels / 4;
    int firstBlock = tile * kTileBlocks;
    int endBlock = std::min(firstBlock + kTileBlocks, blocksAcross(width_));
    decodeBlockRun(*this, blockRow, firstBlock, endBlock, decoded_.get());
    decodedTiles_[static_cast<std::size_t>(blockRow) * tilesAcross(width_) + static_cast<std::size_t>(tile)] = true;
    ++decodedTileCount_;
    // The last block can stick out past the surface: at width 10 it ends at 12, and the minimum
    // cuts it to 10, so only real pixels are counted and scanned.
    int pixelsAcross = std::min(endBlock * 4, width_) - firstBlock * 4;
    int pixelsDown = std::min(blockRow * 4 + 4, height_) - blockRow * 4;
    decodedPixels_ += static_cast<std::size_t>(pixelsAcross) * static_cast<std::size_t>(pixelsDown);
    // Scanned while the tile's pixels are fresh in the cache.
    const std::uint32_t* first = decoded_.get() + static_cast<std::size_t>(blockRow) * 4 * width_ + firstBlock * 4;
    if (allOpaque(first, static_cast<std::size_t>(pixelsAcross), static_cast<std::size_t>(width_),
                  static_cast<std::size_t>(pixelsDown)))
        ++opaqueTileCount_;
}

namespace {

bool isByteOrderPair(Format a, Format b)
{
    return (a == Format::Argb8888 && b == Format::Rgba8888) || (a == Format::Rgba8888 && b == Format::Argb8888);
}

void copyExchanging(const Surface& from, const Rect& source, Surface& to, int x, int y)
{
    for (int row = source.top; row < source.bottom; ++row) {
        const std::uint32_t* in = from.pixels() + static_cast<std::size_t>(row) * from.width() + source.left;
        std::uint32_t* out = to.pixels() + static_cast<std::size_t>(y + row - source.top) * to.width() + x;
        for (int i = 0; i < source.right - source.left; ++i)
            out[i] = exchangeRedBlue(in[i]);
    }
    to.touch();
}

} // namespace

// Every check comes before the first write, so a false return leaves the target untouched.
bool copyRect(const Surface& from, const Rect& source, Surface& to, int x, int y)
{
    bool exchanging = isByteOrderPair(from.format(), to.format());
    if ((from.format() != to.format() && !exchanging) || !insideSurface(from, source))
        return false;
    Rect target{x, y, x + source.right - source.left, y + source.bottom - source.top};
    if (!insideSurface(to, target))
        return false;
    if (exchanging) {
        copyExchanging(from, source, to, x, y);
        return true;
    }
    int rowBytes = (source.right - source.left) * 4;
    int rows = source.bottom - source.top;
    int fromOffset = source.top * from.pitch() + source.left * 4;
    int toOffset = y * to.pitch() + x * 4;
    if (int block = blockBytes(from.format())) {
        if (!isBlockAligned(from, source.left, source.top, source.right, source.bottom) ||
            !isBlockAligned(to, x, y, target.right, target.bottom))
            return false;
        // From here sizes and offsets count blocks, not pixels: with 8-byte blocks, left 8 and top
        // 4 start one pitch plus 16 bytes in.
        rowBytes = blocksAcross(source.right - source.left) * block;
        rows = blocksAcross(source.bottom - source.top);
        fromOffset = source.top / 4 * from.pitch() + source.left / 4 * block;
        toOffset = y / 4 * to.pitch() + x / 4 * block;
    }
    for (int row = 0; row < rows; ++row)
        std::memcpy(to.bytes() + toOffset + row * to.pitch(), from.bytes() + fromOffset + row * from.pitch(),
                    static_cast<std::size_t>(rowBytes));
    to.touch();
    return true;
}

bool stretchRect(const Surface& from, const Rect& source, Surface& to, const Rect& destination)
{
    if (from.isBlockCompressed() || to.isBlockCompressed() || !insideSurface(from, source) ||
        !insideSurface(to, destination))
        return false;
    int sw = source.right - source.left;
    int sh = source.bottom - source.top;
    int dw = destination.right - destination.left;
    int dh = destination.bottom - destination.top;
    for (int row = 0; row < dh; ++row) {
        // Takes the source row under the centre of the destination row, (row + 1/2) x sh / dh
        // rounded down. Shrinking 4 rows to 2 reads rows 1 and 3; growing 2 to 4 reads 0, 0, 1, 1.
        // The result stays below sh, and the product is formed in 64 bits so that it does not
        // overflow an int.
        int sy = source.top + static_cast<int>((static_cast<std::int64_t>(row) * sh * 2 + sh) / (2 * dh));
        const std::uint32_t* in = from.pixels() + static_cast<std::size_t>(sy) * from.width();
        std::uint32_t* out = to.pixels() + static_cast<std::size_t>(destination.top + row) * to.width();
        for (int column = 0; column < dw; ++column) {
            int sx = source.left + static_cast<int>((static_cast<std::int64_t>(column) * sw * 2 + sw) / (2 * dw));
            out[destination.left + column] = in[sx];
        }
    }
    to.touch();
    return true;
}

} // namespace compat::swr
