#pragma once

// The Win32-shaped calls the engine makes, implemented over POSIX and the
// host. Only what the engine calls is here; each call does what the engine
// expects of it on Windows.

#include <cstdint>

using DWORD = std::uint32_t;
using BOOL = int;

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// The C library generator with the 15-bit range the engine's seeds expect
// (a wider rand() could return 2147483647 and stall a Park-Miller stream).
void compat_srand(unsigned seed);
int compat_rand();

struct HWND__;
using HWND = HWND__*;

#include "platform/compat/win32_files.h"
