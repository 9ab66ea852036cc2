#pragma once

#include <cstdint>

namespace kesto {

// Colours are 32-bit words 0xAARRGGBB.
inline std::uint32_t alphaOf(std::uint32_t color)
{
    return color >> 24;
}

} // namespace kesto
