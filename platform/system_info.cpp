/*
 * Checks the Windows version, looks up functions that older versions lack, and measures memory,
 * processor clock and video memory through WMI. readSystemInformation drives it all and fills two
 * static records that the accessors return. The WMI part runs as a chain of connection, computer
 * system, processors and video adapters; the first failing step shows a message and ends the
 * chain. Such a failure does not change the result of readSystemInformation, which depends on the
 * version check alone.
 */
#include "platform/system_info.h"

#include "platform/caption_word.h"
#include "platform/compat/com.h"
#include "platform/system_functions.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace kesto {
namespace {

// The message box is modal, so start-up waits here until it is dismissed.
void showError(const char16_t* text)
{
    MessageBoxW(nullptr, text, captionWord().c_str(), MB_OK);
}

// Releases the COM objects gathered so far, whatever step stopped.
struct WmiObjects {
    IWbemLocator* locator = nullptr;
    IWbemServices* services = nullptr;
    IEnumWbemClassObject* enumerator = nullptr;

    // Nulling the pointer allows the next query to store its own enumerator and keeps the
    // destructor from releasing this one again.
    void dropEnumerator()
    {
        if (enumerator)
            enumerator->Release();
        enumerator = nullptr;
    }

    // Releases in reverse order of creation; a null pointer marks a step that was not reached.
    ~WmiObjects()
    {
        dropEnumerator();
        if (services)
            services->Release();
        if (locator)
            locator->Release();
    }
};

// WMI takes its strings as BSTR, which carry a length prefix, so a plain literal will not do.
// Copying is deleted because two owners would free the same string.
struct Bstr {
    BSTR text;
    explicit Bstr(const char16_t* value) : text(SysAllocString(value)) {}
    ~Bstr() { SysFreeString(text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
};

// WMI delivers 64-bit integers as text and 32-bit ones as a signed VARIANT, so anything but VT_UI8
// is converted first. The shift scales the result: 8589934592 bytes shifted by 20 give 8192 MB. On
// failure `out` is left as it was.
HRESULT convertNumber(const VARIANT& value, int shift, std::uint32_t& out)
{
    std::uint64_t number = 0;
    if (value.vt == VT_UI8) {
        number = value.ullVal;
    } else {
        VARIANT converted;
        VariantInit(&converted);
        HRESULT result = VariantChangeType(&converted, &value, 0, VT_UI8);
        if (FAILED(result))
            return result;
        number = converted.ullVal;
        VariantClear(&converted);
    }
    out = static_cast<std::uint32_t>(number >> shift);
    return S_OK;
}

// The name is kept as UTF-8, the program's narrow text (never truncated to
// the low bytes of its UTF-16 units), cut to the buffer at a character boundary.
void storeManufacturer(const WCHAR* name, SystemInformation& info)
{
    // The first call only measures, and the length includes the terminator. A failed conversion
    // gives 0, for which one byte is still allocated so that pop_back has something to remove and
    // the name ends up empty.
    int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), length, nullptr, nullptr);
    text.pop_back();
    std::size_t keep = std::min(text.size(), sizeof info.manufacturer - 1);
    // text[keep] is the first byte dropped. If it is a continuation byte, the cut would split a
    // character: with a two-byte character at 254 and 255, keep goes from 255 to 254.
    while (keep > 0 && keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    std::fill(std::begin(info.manufacturer), std::end(info.manufacturer), '\0');
    std::copy_n(text.begin(), keep, info.manufacturer);
}

// This tests the property's declared WMI type, not the VARIANT's type, which for a 64-bit number
// is a string.
bool isNumberType(CIMTYPE type)
{
    return type == CIM_UINT32 || type == CIM_UINT64;
}

// The number property of one object; false after showing the message of the
// failing step.
bool readNumber(IWbemClassObject* object, const char16_t* property, int shift, std::uint32_t& out,
                const char16_t* retrieveError, const char16_t* convertError)
{
    VARIANT value;
    // Initialised before Get so that the shared VariantClear at the end is valid on every path.
    VariantInit(&value);
    CIMTYPE type = 0;
    HRESULT result = object->Get(property, 0, &value, &type, nullptr);
    bool ok = false;
    if (FAILED(result) || !isNumberType(type))
        showError(retrieveError);
    else if (FAILED(convertNumber(value, shift, out)))
        showError(convertError);
    else
        ok = true;
    VariantClear(&value);
    return ok;
}

// The previous enumerator must have been dropped, since ExecQuery overwrites the pointer. With
// WBEM_FLAG_RETURN_IMMEDIATELY the call does not wait for results, so some query errors appear
// only at the first Next.
bool startQuery(WmiObjects& wmi, const char16_t* query, const char16_t* failure)
{
    Bstr language(u"WQL");
    Bstr text(query);
    HRESULT result = wmi.services->ExecQuery(language.text, text.text,
                                             WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                             &wmi.enumerator);
    if (FAILED(result)) {
        // The destructor must not release whatever a failed call left here.
        wmi.enumerator = nullptr;
        showError(failure);
        return false;
    }
    return true;
}

bool readComputerSystem(WmiObjects& wmi, SystemInformation& info)
{
    if (!startQuery(wmi, u"SELECT * FROM Win32_ComputerSystem", u"Error Wbem query failed (Win32_ComputerSystem)"))
        return false;
    IWbemClassObject* object = nullptr;
    ULONG returned = 0;
    HRESULT result = wmi.enumerator->Next(WBEM_INFINITE, 1, &object, &returned);
    // Getting no object is an error here, because one computer system is expected; readLargest
    // takes the same answer as the normal end of its list.
    if (FAILED(result) || returned == 0) {
        showError(u"Error Wbem query timeout (Win32_ComputerSystem)");
        return false;
    }
    bool ok = false;
    VARIANT value;
    VariantInit(&value);
    CIMTYPE type = 0;
    result = object->Get(u"Manufacturer", 0, &value, &type, nullptr);
    // A property without a value can still have the declared type CIM_STRING while its VARIANT is
    // VT_NULL, so vt is checked before bstrVal is read.
    if (FAILED(result) || type != CIM_STRING || value.vt != VT_BSTR) {
        showError(u"Error retrieving Wbem query result (manufacturer)");
    } else {
        storeManufacturer(value.bstrVal, info);
        // Memory is read only once the manufacturer was, and its result becomes the function's.
        ok = readNumber(object, u"TotalPhysicalMemory", 20, info.mainMemoryMB,
                        u"Error retrieving Wbem query result (main memory)",
                        u"Error converting Wbem query result (main memory)");
    }
    VariantClear(&value);
    object->Release();
    wmi.dropEnumerator();
    return ok;
}

// Every object of a class: the largest value of one number property.
bool readLargest(WmiObjects& wmi, const char16_t* query, const char16_t* className, const char16_t* property,
                 int shift, std::uint32_t& largest, const char16_t* retrieveError, const char16_t* convertError)
{
    std::u16string failed = std::u16string(u"Error Wbem query failed (") + className + u")";
    if (!startQuery(wmi, query, failed.c_str()))
        return false;
    for (;;) {
        IWbemClassObject* object = nullptr;
        ULONG returned = 0;
        HRESULT result = wmi.enumerator->Next(WBEM_INFINITE, 1, &object, &returned);
        if (FAILED(result)) {
            std::u16string timeout = std::u16string(u"Error Wbem query timeout (") + className + u")";
            showError(timeout.c_str());
            return false;
        }
        // Next reports the end of the list with a success code and a count of 0, so this is not a
        // failure.
        if (returned == 0)
            break;
        std::uint32_t value = 0;
        bool ok = readNumber(object, property, shift, value, retrieveError, convertError);
        object->Release();
        if (!ok)
            return false;
        // Only raises the caller's value: adapters of 512 and 2048 MB give 2048, in either order.
        // An empty list leaves it unchanged.
        largest = std::max(largest, value);
    }
    wmi.dropEnumerator();
    return true;
}

// COM must already be initialised when this runs. Every early return leaves the cleanup to the
// WmiObjects destructor.
void measureMachine(SystemInformation& info)
{
    WmiObjects wmi;
    void* locator = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator, &locator))) {
        showError(u"Error creating Wbem Locator object");
        return;
    }
    wmi.locator = static_cast<IWbemLocator*>(locator);
    Bstr space(u"ROOT\\CIMV2");
    if (FAILED(wmi.locator->ConnectServer(space.text, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &wmi.services))) {
        wmi.services = nullptr;
        showError(u"Error initializing Wbem");
        return;
    }
    // The proxy must allow impersonation before the first query, since WMI answers queries on
    // behalf of the caller.
    if (FAILED(CoSetProxyBlanket(wmi.services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                 RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE))) {
        showError(u"Error setting Wbem COM proxy");
        return;
    }
    if (!readComputerSystem(wmi, info))
        return;
    if (!readLargest(wmi, u"SELECT * FROM Win32_Processor", u"Win32_Processor", u"MaxClockSpeed", 0, info.cpuClockMHz,
                     u"Error retrieving Wbem query result (cpu speed)",
                     u"Error converting Wbem query result (cpu speed)"))
        return;
    readLargest(wmi, u"SELECT * FROM Win32_VideoController", u"Win32_VideoController", u"AdapterRAM", 20,
                info.videoMemoryMB, u"Error retrieving Wbem query result (video memory)",
                u"Error converting Wbem query result (video memory)");
}

} // namespace

SystemInformation& systemInformation()
{
    static SystemInformation info;
    return info;
}

SystemFunctions& systemFunctions()
{
    static SystemFunctions functions;
    return functions;
}

const TouchApi& touchApi()
{
    return systemFunctions().touchApi;
}

bool readSystemInformation()
{
    SystemInformation& info = systemInformation();
    SystemFunctions& functions = systemFunctions();
    // Cleared first, so that a failed version check leaves every function pointer null.
    functions = {};
    OSVERSIONINFOW version{};
    // GetVersionExW needs the structure's size filled in and fails without it.
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version)) {
        showError(u"Error determining system information");
        return false;
    }
    // XP is version 5.1, so 5.0 is refused while 5.1 and 5.2 pass.
    if (version.dwMajorVersion < 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion < 1)) {
        showError(u"Error: Windows XP or later required");
        return false;
    }
    info.isVistaOrLater = version.dwMajorVersion >= 6;
    if (info.isVistaOrLater) {
        // Looked up by name because a direct import would keep the program from loading on XP.
        // GetModuleHandleW adds no reference, so there is nothing to free.
        functions.cancelIoEx = reinterpret_cast<CancelIoExFn>(GetProcAddress(GetModuleHandleW(u"kernel32.dll"), "CancelIoEx"));
        // Windows 7 is 6.1; 6.0 is Vista and gets no touch functions.
        info.isWindows7OrLater =
            version.dwMajorVersion > 6 || (version.dwMajorVersion == 6 && version.dwMinorVersion >= 1);
        if (info.isWindows7OrLater) {
            HMODULE user32 = GetModuleHandleW(u"user32.dll");
            functions.touchApi.closeTouchInputHandle =
                reinterpret_cast<CloseTouchInputHandleFn>(GetProcAddress(user32, "CloseTouchInputHandle"));
            functions.touchApi.getTouchInputInfo =
                reinterpret_cast<GetTouchInputInfoFn>(GetProcAddress(user32, "GetTouchInputInfo"));
            functions.touchApi.registerTouchWindow =
                reinterpret_cast<RegisterTouchWindowFn>(GetProcAddress(user32, "RegisterTouchWindow"));
        }
    }
    measureMachine(info);
    return true;
}

// False until readSystemInformation has found the functions. Both bits of 0xC0 must be set, so a
// digitizer reporting only 0x40 or only 0x80 does not count.
bool isMultiTouchAvailable()
{
    const TouchApi& touch = touchApi();
    return touch.closeTouchInputHandle && touch.getTouchInputInfo && touch.registerTouchWindow &&
           (GetSystemMetrics(SM_DIGITIZER) & 0xC0) == 0xC0;
}

} // namespace kesto
