#pragma once

#include <cstdint>

namespace kesto {

// What the machine is, read once at start-up (zero or false until then).
struct SystemInformation {
    bool isVistaOrLater = false;
    bool isWindows7OrLater = false;
    // The computer's maker, UTF-8, always NUL-terminated.
    char manufacturer[256] = {};
    std::uint32_t mainMemoryMB = 0;
    std::uint32_t cpuClockMHz = 0;
    std::uint32_t videoMemoryMB = 0;
};

SystemInformation& systemInformation();

// Fills the system information and the system functions (system_functions.h); false only when the Windows version cannot be
// read or is older than XP (a message has then been shown). Measurement
// failures show their message and leave the rest 0.
bool readSystemInformation();

// All three touch functions exist and the digitizer is a ready multi-touch one.
bool isMultiTouchAvailable();

} // namespace kesto
