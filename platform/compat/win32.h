#pragma once

// The Win32-shaped calls the engine makes, implemented over POSIX and the
// host. Only what the engine calls is here; each call does what the engine
// expects of it on Windows. Handles are pointer-sized; 16-bit text is char16_t.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned;
using ULONG = std::uint32_t;
using BOOL = int;
using WCHAR = char16_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = WORD;
using LCID = DWORD;
using LPCSTR = const char*;
using LPSTR = char*;
using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;
using LPVOID = void*;

struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HANDLE = void*;

// Entry points found by name answer this type; callers cast to the real one.
using FARPROC = void (*)();

constexpr WORD LOWORD(std::uintptr_t value)
{
    return static_cast<WORD>(value & 0xFFFF);
}

constexpr WORD HIWORD(std::uintptr_t value)
{
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// The C library generator with the 15-bit range the engine's seeds expect
// (a wider rand() could return 2147483647 and stall a Park-Miller stream).
void compat_srand(unsigned seed);
int compat_rand();

#include "platform/compat/u16.h"
#include "platform/compat/win32_files.h"
#include "platform/compat/win32_system.h"
#include "platform/compat/win32_user.h"
