// Version, modules and their optional entry points, the program's path, the
// working directory and the user's locales.

#include "platform/compat/paths.h"
#include "platform/compat/testing.h"
#include "platform/compat/text_compare.h"
#include "platform/compat/touch_input.h"
#include "platform/compat/win32.h"

#include <climits>
#include <cstring>
#include <unistd.h>
#include <string>
#include <string_view>

using namespace compat;

namespace {

struct Module {
    std::u16string_view name;
};

// The program itself answers the null module name; the system libraries are
// named pseudo-modules.
Module programModule{u""};
Module kernel32{u"kernel32.dll"};
Module user32{u"user32.dll"};

bool versionAtLeast(DWORD major, DWORD minor)
{
    const Options& o = options();
    return o.osMajor > major || (o.osMajor == major && o.osMinor >= minor);
}

template <class F>
FARPROC entryPoint(F* function)
{
    return reinterpret_cast<FARPROC>(function);
}

} // namespace

BOOL GetVersionExW(OSVERSIONINFOW* info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) || shouldFail(Fault::GetVersionExW))
        return FALSE;
    info->dwMajorVersion = options().osMajor;
    info->dwMinorVersion = options().osMinor;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = 2;
    info->szCSDVersion[0] = 0;
    return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (!moduleName)
        return reinterpret_cast<HMODULE>(&programModule);
    for (Module* module : {&kernel32, &user32})
        if (equalsIgnoringAsciiCase(moduleName, module->name))
            return reinterpret_cast<HMODULE>(module);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!procName)
        return nullptr;
    std::string_view name(procName);
    if (module == reinterpret_cast<HMODULE>(&kernel32)) {
        if (name == "CancelIoEx" && versionAtLeast(6, 0))
            return entryPoint(&CancelIoEx);
        return nullptr;
    }
    if (module == reinterpret_cast<HMODULE>(&user32)) {
        if (!versionAtLeast(6, 1) || !options().touchFunctions)
            return nullptr;
        if (name == "RegisterTouchWindow")
            return entryPoint(&registerTouchWindow);
        if (name == "GetTouchInputInfo")
            return entryPoint(&getTouchInputInfo);
        if (name == "CloseTouchInputHandle")
            return entryPoint(&closeTouchInputHandle);
    }
    return nullptr;
}

LCID ConvertDefaultLocale(LCID locale)
{
    if (locale == LOCALE_CUSTOM_UI_DEFAULT)
        return options().uiLanguage ? options().uiLanguage : locale;
    if (locale == LOCALE_USER_DEFAULT)
        return options().userLocale ? options().userLocale : 0x0409;
    return locale;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (module != reinterpret_cast<HMODULE>(&programModule) || length <= 0 || size == 0 || !fileName)
        return 0;
    path[length] = '\0';
    std::string winPath = toEnginePath(path);
    int written = MultiByteToWideChar(CP_ACP, 0, winPath.c_str(), -1, nullptr, 0);
    if (written <= 0 || static_cast<DWORD>(written) > size) {
        fileName[0] = 0;
        return 0;
    }
    MultiByteToWideChar(CP_ACP, 0, winPath.c_str(), -1, fileName, written);
    return static_cast<DWORD>(written - 1);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    char path[PATH_MAX];
    if (!getcwd(path, sizeof path))
        return 0;
    std::string winPath = toEnginePath(path);
    if (!buffer || size <= winPath.size())
        return static_cast<DWORD>(winPath.size() + 1);
    std::memcpy(buffer, winPath.c_str(), winPath.size() + 1);
    return static_cast<DWORD>(winPath.size());
}
