#pragma once

#include "platform/compat/win32.h"

namespace kesto {

// The touch functions, found at run time; each null when absent.
struct TouchApi {
    CloseTouchInputHandleFn closeTouchInputHandle = nullptr;
    GetTouchInputInfoFn getTouchInputInfo = nullptr;
    RegisterTouchWindowFn registerTouchWindow = nullptr;
};

using CancelIoExFn = BOOL (*)(HANDLE, OVERLAPPED*);

// The system functions that newer versions of the system offer, found at run
// time by readSystemInformation (system_info.h); each null when absent. They
// speak the system's own types, so only the platform and the application use
// them.
struct SystemFunctions {
    CancelIoExFn cancelIoEx = nullptr;
    TouchApi touchApi;
};

SystemFunctions& systemFunctions();
const TouchApi& touchApi();

} // namespace kesto
