#include "core/lerp_unsigned.h"

#include <cmath>

namespace kesto {

std::uint32_t lerpUnsigned(std::uint32_t from, std::uint32_t to, float t)
{
    std::int64_t difference = std::int64_t{to} - std::int64_t{from};
    double product = std::trunc(static_cast<double>(difference) * t);
    // Past the 64-bit range (or not a number) there is no defined step; the
    // bound keeps the conversion defined.
    constexpr double kLimit = 9.0e18;
    if (!(std::fabs(product) < kLimit))
        product = std::isnan(product) ? 0.0 : std::copysign(kLimit, product);
    return static_cast<std::uint32_t>(std::int64_t{from} + static_cast<std::int64_t>(product));
}

std::uint32_t lerpColor(std::uint32_t from, std::uint32_t to, float t)
{
    std::uint32_t blended = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t byte = lerpUnsigned((from >> shift) & 0xFFu, (to >> shift) & 0xFFu, t) & 0xFFu;
        blended |= byte << shift;
    }
    return blended;
}

} // namespace kesto
