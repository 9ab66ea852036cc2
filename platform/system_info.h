#pragma once

#include "platform/compat/win32.h"

#include <cstdint>

namespace kesto {

// The touch functions, found at run time; each null when absent.
struct TouchApi {
    CloseTouchInputHandleFn closeTouchInputHandle = nullptr;
    GetTouchInputInfoFn getTouchInputInfo = nullptr;
    RegisterTouchWindowFn registerTouchWindow = nullptr;
};

using CancelIoExFn = BOOL (*)(HANDLE, OVERLAPPED*);

// What the machine is, read once at start-up (zero or false until then).
struct SystemInformation {
    bool isVistaOrLater = false;
    bool isWindows7OrLater = false;
    CancelIoExFn cancelIoEx = nullptr;
    TouchApi touchApi;
    // The computer's maker, UTF-8, always NUL-terminated.
    char manufacturer[256] = {};
    std::uint32_t mainMemoryMB = 0;
    std::uint32_t cpuClockMHz = 0;
    std::uint32_t videoMemoryMB = 0;
};

SystemInformation& systemInformation();
const TouchApi& touchApi();

// Fills the system information; false only when the Windows version cannot be
// read or is older than XP (a message has then been shown). Measurement
// failures show their message and leave the rest 0.
bool readSystemInformation();

// All three touch functions exist and the digitizer is a ready multi-touch one.
bool isMultiTouchAvailable();

} // namespace kesto
