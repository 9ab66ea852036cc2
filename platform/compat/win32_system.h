#pragma once

// Process and system services: version, modules and their entry points,
// locale, working directory, resources and version records, the shell.

#include "platform/compat/win32.h"

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};

// Fails unless dwOSVersionInfoSize holds the structure's size.
BOOL GetVersionExW(OSVERSIONINFOW* info);

// Modules: the program itself (null name) and the system libraries whose
// optional entry points the program looks up at run time.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// Graphics libraries loaded by name: "d3d9.dll" loads while the compat
// options enable Direct3D 9 or 9Ex; any other name answers null.
HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);

// The working directory in drive form (Z:\...); the length written, or the
// size needed (with the terminator) when the buffer is too small.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_CUSTOM_UI_DEFAULT = 0x1400;
LCID ConvertDefaultLocale(LCID locale);

// Resources of the program: string blocks, the icon and the version record.
struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;
using LANGID = WORD;

// Not constexpr: the cast from an integer to a pointer is not a constant
// expression.
inline LPCWSTR MAKEINTRESOURCEW(std::uintptr_t id)
{
    return reinterpret_cast<LPCWSTR>(id);
}

inline const LPCWSTR RT_ICON = MAKEINTRESOURCEW(3);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
inline constexpr LANGID LANG_USER_DEFAULT = 0x0400;

HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, LANGID language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// 0 when the file carries no version record.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle);
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD size, LPVOID data);
// Sub-blocks: "\" (the fixed record), "\VarFileInfo\Translation" (pairs of
// language and code page) and "\StringFileInfo\llllcccc\Name" (texts).
BOOL VerQueryValueW(const void* block, LPCWSTR subBlock, LPVOID* value, UINT* length);

inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Opens a URL or file with the desktop's handler. Only the one command form
// the program uses is understood (rundll32 with url.dll,FileProtocolHandler);
// the answer is above 32 when the handler was started.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCommand);

// The program's entry point, called by the compat layer's process entry;
// the answer is the process exit code.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
