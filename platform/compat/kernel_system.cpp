// Version, modules and their optional entry points, the program's path, the
// working directory and the user's locales.

#include "platform/compat/d3d10_module.h"
#include "platform/compat/d3d8_module.h"
#include "platform/compat/d3d9_module.h"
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

// An HMODULE here is the address of one of these static objects, so modules are told apart by
// comparing addresses.
struct Module {
    std::u16string_view name;
    // Loads minus frees, for the libraries loaded by name.
    int loads = 0;
};

// The program itself answers the null module name; the system libraries are
// named pseudo-modules.
Module programModule{u""};
Module kernel32{u"kernel32.dll"};
Module user32{u"user32.dll"};
Module direct3d9Library{u"d3d9.dll"};
Module direct3d8Library{u"d3d8.dll"};
Module direct3d10Library{u"d3d10.dll"};

// The minor number counts only when the majors are equal: version 6.1 passes (6, 0) and (6, 1) but
// not (6, 2), while 10.0 passes all three.
bool versionAtLeast(DWORD major, DWORD minor)
{
    const Options& o = options();
    return o.osMajor > major || (o.osMajor == major && o.osMinor >= minor);
}

// The signature is lost in the cast, so the caller must cast the result back to the function's
// real type before calling it.
template <class F>
FARPROC entryPoint(F* function)
{
    return reinterpret_cast<FARPROC>(function);
}

} // namespace

BOOL GetVersionExW(OSVERSIONINFOW* info)
{
    // The caller must fill in the size field first, and only an exact match is accepted. The fault
    // check comes last, so it is asked only for calls that would otherwise succeed.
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
    // Only these two are found by name. The Direct3D libraries give null here even while loaded;
    // their handles come from LoadLibraryW.
    for (Module* module : {&kernel32, &user32})
        if (equalsIgnoringAsciiCase(moduleName, module->name))
            return reinterpret_cast<HMODULE>(module);
    return nullptr;
}

// Picks the module by address, then compares the function name exactly, with case, unlike module
// names. Null is also the answer for functions that the configured version or options leave out,
// so callers can probe for features.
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
    // The handle keeps the same address after the last FreeLibrary, so the load count decides
    // whether its functions still resolve.
    if (module == reinterpret_cast<HMODULE>(&direct3d9Library) && direct3d9Library.loads > 0) {
        if (name == "Direct3DCreate9" && options().direct3d9)
            return entryPoint(&d3d9::direct3DCreate9);
        // The Ex function has its own option and also needs version 6.0, so a loaded library may
        // offer either function without the other.
        if (name == "Direct3DCreate9Ex" && options().direct3d9Ex && versionAtLeast(6, 0))
            return entryPoint(&d3d9::direct3DCreate9Ex);
        return nullptr;
    }
    if (module == reinterpret_cast<HMODULE>(&direct3d8Library) && direct3d8Library.loads > 0) {
        if (name == "Direct3DCreate8")
            return entryPoint(&d3d8::direct3DCreate8);
        return nullptr;
    }
    if (module == reinterpret_cast<HMODULE>(&direct3d10Library) && direct3d10Library.loads > 0) {
        if (name == "D3D10CreateDeviceAndSwapChain")
            return entryPoint(&d3d10::createDeviceAndSwapChain);
        if (name == "D3D10CreateEffectFromMemory")
            return entryPoint(&d3d10::createEffectFromMemory);
        return nullptr;
    }
    if (module == reinterpret_cast<HMODULE>(&user32)) {
        // Below version 6.1, or with the option off, the three touch functions are missing
        // together.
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

HMODULE LoadLibraryW(LPCWSTR fileName)
{
    if (!fileName)
        return nullptr;
    Module* library = nullptr;
    if (equalsIgnoringAsciiCase(fileName, direct3d9Library.name)) {
        // Either option is enough to load the library; GetProcAddress then checks the option of
        // the function asked for.
        if ((!options().direct3d9 && !options().direct3d9Ex) || shouldFail(Fault::LoadDirect3D9))
            return nullptr;
        library = &direct3d9Library;
    } else if (equalsIgnoringAsciiCase(fileName, direct3d8Library.name)) {
        if (!options().direct3d8 || shouldFail(Fault::LoadDirect3D8))
            return nullptr;
        library = &direct3d8Library;
    } else if (equalsIgnoringAsciiCase(fileName, direct3d10Library.name)) {
        if (!options().direct3d10 || shouldFail(Fault::LoadDirect3D10))
            return nullptr;
        library = &direct3d10Library;
    } else {
        return nullptr;
    }
    // Repeated loads return the same handle and add to the count, so two loads need two frees
    // before the library counts as unloaded.
    ++library->loads;
    return reinterpret_cast<HMODULE>(library);
}

BOOL FreeLibrary(HMODULE module)
{
    // The count never drops below 0: a free without a matching load returns FALSE, as do null and
    // the handles of modules that are not in this list.
    for (Module* library : {&direct3d9Library, &direct3d8Library, &direct3d10Library}) {
        if (module == reinterpret_cast<HMODULE>(library) && library->loads > 0) {
            --library->loads;
            return TRUE;
        }
    }
    return FALSE;
}

bool compat::isDirect3D9Loaded()
{
    return direct3d9Library.loads > 0;
}

bool compat::isDirect3D8Loaded()
{
    return direct3d8Library.loads > 0;
}

bool compat::isDirect3D10Loaded()
{
    return direct3d10Library.loads > 0;
}

LCID ConvertDefaultLocale(LCID locale)
{
    // A setting of 0 means none was given. The UI placeholder is then returned unchanged, whereas
    // the user default falls back to US English; other identifiers pass through as they are.
    if (locale == LOCALE_CUSTOM_UI_DEFAULT)
        return options().uiLanguage ? options().uiLanguage : locale;
    if (locale == LOCALE_USER_DEFAULT)
        return options().userLocale ? options().userLocale : 0x0409;
    return locale;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    char path[PATH_MAX];
    // readlink does not terminate the text, so one byte is kept back for the null added below,
    // once length is known to be positive.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (module != reinterpret_cast<HMODULE>(&programModule) || length <= 0 || size == 0 || !fileName)
        return 0;
    path[length] = '\0';
    std::string winPath = toEnginePath(path);
    // The first call only measures. With a length of -1 the count includes the null, so a path of
    // 12 characters gives 13, needs a size of at least 13 and returns 12.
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
    // The two results count differently. For a path of 10 bytes, a size of 10 copies nothing and
    // returns 11, the size needed with the null; a size of 11 copies the path and returns 10.
    if (!buffer || size <= winPath.size())
        return static_cast<DWORD>(winPath.size() + 1);
    std::memcpy(buffer, winPath.c_str(), winPath.size() + 1);
    return static_cast<DWORD>(winPath.size());
}
