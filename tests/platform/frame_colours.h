#pragma once

#include <cstdint>
#include <cstdlib>

namespace kesto::test {

// Whether a pixel of a frame shows the colour, each of red, green and blue
// within 2 of it (the rasterizer rounds blends).
inline bool nearColour(std::uint32_t colour, std::uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((colour >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

} // namespace kesto::test
