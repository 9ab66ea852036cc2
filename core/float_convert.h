#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kesto {

// Float to int that never hits undefined behaviour: NaN gives 0, values
// beyond the int range saturate. Fractions are truncated toward zero.
inline int floatToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Float to unsigned 32-bit that never hits undefined behaviour: NaN and
// negative values give 0, values beyond the range saturate. Fractions are
// truncated toward zero.
inline std::uint32_t floatToUnsigned(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<std::uint32_t>(value);
}

// Double to float without undefined behaviour: values beyond the float range
// become the infinity of their sign.
// A 64-bit integer held to the int range.
inline int saturate(std::int64_t value)
{
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

inline float doubleToFloat(double value)
{
    if (value > static_cast<double>(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (value < static_cast<double>(std::numeric_limits<float>::lowest()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace kesto
