#include "platform/compat/swr/texels.h"

#include <algorithm>

namespace compat::swr {
namespace {

// Texel indices [first, last] along one axis.
struct TexelRange {
    std::int64_t first;
    std::int64_t last;
};

// The texel indices, before addressing, that `count` coordinates from `c`
// stepping `d` read, with the next texel that bilinear filtering reads.
TexelRange spanTexels(std::int64_t c, std::int64_t d, int count)
{
    // Wide enough that no step count overflows.
    __int128 end = static_cast<__int128>(c) + static_cast<__int128>(d) * (count - 1);
    auto low = static_cast<std::int64_t>(std::min<__int128>(c, end) >> 32);
    auto high = static_cast<std::int64_t>(std::max<__int128>(c, end) >> 32);
    return {low, high + 1};
}

// The ranges of a texture of `size` texels that the indices of `r` read once
// addressed: one, or two where wrapping splits them. Answers the count.
int addressed(TexelRange r, int size, Address address, TexelRange out[2])
{
    std::int64_t last = size - 1;
    if (address == Address::Clamp) {
        out[0] = {std::clamp<std::int64_t>(r.first, 0, last), std::clamp<std::int64_t>(r.last, 0, last)};
        return 1;
    }
    if (r.last - r.first >= last) {
        out[0] = {0, last};
        return 1;
    }
    std::int64_t first = r.first % size;
    first += first < 0 ? size : 0;
    std::int64_t end = first + (r.last - r.first);
    if (end <= last) {
        out[0] = {first, end};
        return 1;
    }
    out[0] = {first, last};
    out[1] = {0, end - size};
    return 2;
}

} // namespace

Texels texelsOf(const Surface& texture, bool exchangeRedBlue)
{
    Texels t;
    // An Rgba8888 store read as words holds the exchanged colours.
    if (exchangeRedBlue != (texture.format() == Format::Rgba8888)) {
        t.data = texture.exchangedRedBlue();
    } else {
        t.data = texture.decodedStore();
        if (!texture.isFullyDecoded())
            t.undecoded = &texture;
    }
    t.width = texture.width();
    t.height = texture.height();
    auto isPowerOfTwo = [](int n) { return (n & (n - 1)) == 0; };
    t.maskX = isPowerOfTwo(t.width) ? t.width - 1 : -1;
    t.maskY = isPowerOfTwo(t.height) ? t.height - 1 : -1;
    return t;
}

void prepareSpan(const Texels& t, Address address, std::int64_t u, std::int64_t v, std::int64_t du,
                 std::int64_t dv, int count)
{
    if (!t.undecoded || count <= 0 || t.undecoded->isFullyDecoded())
        return;
    TexelRange columns[2];
    TexelRange rows[2];
    int columnRanges = addressed(spanTexels(u, du, count), t.width, address, columns);
    int rowRanges = addressed(spanTexels(v, dv, count), t.height, address, rows);
    for (int r = 0; r < rowRanges; ++r)
        for (int c = 0; c < columnRanges; ++c)
            t.undecoded->decodeArea(static_cast<int>(columns[c].first), static_cast<int>(rows[r].first),
                                    static_cast<int>(columns[c].last), static_cast<int>(rows[r].last));
}

std::int64_t floorDivide(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

std::int64_t ceilDivide(std::int64_t n, std::int64_t d)
{
    return -floorDivide(-n, d);
}

void keepInside(std::int64_t start, std::int64_t step, int size, std::int64_t& first, std::int64_t& last)
{
    std::int64_t limit = static_cast<std::int64_t>(size - 1) << 32;
    if (step > 0) {
        first = std::max(first, ceilDivide(-start, step));
        last = std::min(last, ceilDivide(limit - start, step));
    } else if (step < 0) {
        first = std::max(first, floorDivide(start - limit, -step) + 1);
        last = std::min(last, floorDivide(start, -step) + 1);
    } else if (start < 0 || start >= limit) {
        last = first;
    }
}

bool stepsOneTexel(std::int64_t u, std::int64_t du, int count)
{
    constexpr std::int64_t kBelowWeight = (std::int64_t{1} << 24) - 1;
    std::int64_t drift = du - (std::int64_t{1} << 32);
    if (drift < -kBelowWeight || drift > kBelowWeight)
        return false;
    std::int64_t end = (u & kBelowWeight) + (count - 1) * drift;
    return end >= 0 && end <= kBelowWeight;
}

} // namespace compat::swr
