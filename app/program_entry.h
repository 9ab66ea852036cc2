#pragma once

#include "platform/compat/win32.h"

namespace kesto {

// The start-up, the message loop and the shutdown; the exit code.
int runApplication(HINSTANCE instance);
// The instance search's enumeration callback: hands the working directory to
// a running instance's window; always goes on.
BOOL findRunningInstance(HWND window, LPARAM state);

inline constexpr ULONG_PTR kHandOverId = 450;
inline constexpr DWORD kHandOverBytes = 260;

} // namespace kesto
