#include "platform/compat/swr/surface.h"

#include <algorithm>
#include <cstring>

namespace compat::swr {
namespace {

int blocksAcross(int pixels)
{
    return (pixels + 3) / 4;
}

bool insideSurface(const Surface& surface, const Rect& r)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= surface.width() &&
           r.bottom <= surface.height();
}

bool isBlockAligned(const Surface& surface, int x, int y, int right, int bottom)
{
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
        return 0;
    }
}

Surface::Surface(int width, int height, Format format) : width_(width), height_(height), format_(format)
{
    int block = blockBytes(format);
    pitch_ = block ? blocksAcross(width) * block : width * 4;
    rows_ = block ? blocksAcross(height) : height;
    std::size_t bytes = static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(rows_);
    store_.assign((bytes + 3) / 4, 0);
}

void Surface::fillDiscarded() const
{
    if (discarded_) {
        discarded_ = false;
        std::fill(store_.begin(), store_.end(), fill_);
        decodedValid_ = false;
    }
}

const std::uint32_t* Surface::argb() const
{
    if (!isBlockCompressed())
        return pixels();
    fillDiscarded();
    if (!decodedValid_) {
        decoded_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        decodeBlocks(*this, decoded_.data());
        decodedValid_ = true;
    }
    return decoded_.data();
}

bool copyRect(const Surface& from, const Rect& source, Surface& to, int x, int y)
{
    if (from.format() != to.format() || !insideSurface(from, source))
        return false;
    Rect target{x, y, x + source.right - source.left, y + source.bottom - source.top};
    if (!insideSurface(to, target))
        return false;
    int rowBytes = (source.right - source.left) * 4;
    int rows = source.bottom - source.top;
    int fromOffset = source.top * from.pitch() + source.left * 4;
    int toOffset = y * to.pitch() + x * 4;
    if (int block = blockBytes(from.format())) {
        if (!isBlockAligned(from, source.left, source.top, source.right, source.bottom) ||
            !isBlockAligned(to, x, y, target.right, target.bottom))
            return false;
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
