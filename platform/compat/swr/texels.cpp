#include "platform/compat/swr/texels.h"

#include <algorithm>

namespace compat::swr {

Texels texelsOf(const Surface& texture)
{
    Texels t;
    t.data = texture.argb();
    t.width = texture.width();
    t.height = texture.height();
    auto isPowerOfTwo = [](int n) { return (n & (n - 1)) == 0; };
    t.maskX = isPowerOfTwo(t.width) ? t.width - 1 : -1;
    t.maskY = isPowerOfTwo(t.height) ? t.height - 1 : -1;
    return t;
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
