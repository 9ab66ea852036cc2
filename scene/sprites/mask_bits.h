#pragma once

// Bit access shared by the hit-mask rasteriser and the mask filters: bit n of
// a mask is bit n % 8 of byte n / 8, least significant first.

#include <cstdint>
#include <vector>

namespace kesto::mask_bits {

inline void set(std::vector<std::uint8_t>& mask, std::int64_t bit)
{
    mask[static_cast<std::size_t>(bit >> 3)] |= static_cast<std::uint8_t>(1u << (bit & 7));
}

// False for a bit outside the buffer.
inline bool test(const std::vector<std::uint8_t>& mask, std::int64_t bit)
{
    return bit >= 0 && static_cast<std::uint64_t>(bit >> 3) < mask.size() &&
           (mask[static_cast<std::size_t>(bit >> 3)] >> (bit & 7)) & 1;
}

// Adds to the count that hitMaskWork reports.
void addWork(std::uint64_t steps);

} // namespace kesto::mask_bits
