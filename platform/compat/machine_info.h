#pragma once

#include <cstdint>
#include <string>

namespace compat {

// What the machine reports about itself: the maker's name, the memory in
// bytes and the processors' highest clock in MHz (0 when unknown).
struct MachineInfo {
    std::string manufacturer;
    std::uint64_t totalMemoryBytes = 0;
    std::uint32_t cpuMaxMHz = 0;
};

// From the options in headless runs, else from /proc and /sys.
MachineInfo machineInfo();

} // namespace compat
