#pragma once

#include <climits>
#include <cmath>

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

} // namespace kesto
