#pragma once

#include <cstdint>

namespace kesto {

// Files are read in whole sectors of this size, from loose files and pack
// archives alike; offsets are sector numbers times the size.
inline constexpr std::uint32_t kSectorSize = 2048;
// The most sectors one read can move (its byte count is 32-bit).
inline constexpr std::uint32_t kMaxSectorsPerRead = 0xFFFFFFFFu / kSectorSize;

inline std::uint32_t sectorsOf(std::uint32_t bytes)
{
    return static_cast<std::uint32_t>((std::uint64_t{bytes} + kSectorSize - 1) / kSectorSize);
}

} // namespace kesto
