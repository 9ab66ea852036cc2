// COM start-up and an in-process WMI: the locator connects to ROOT\CIMV2,
// whose three classes the program queries are filled from the machine.

#include "platform/compat/com.h"
#include "platform/compat/machine_info.h"
#include "platform/compat/ref_counted.h"
#include "platform/compat/testing.h"
#include "platform/compat/u16.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

const CLSID CLSID_WbemLocator = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
const IID IID_IWbemLocator = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

using compat::Fault;
using compat::shouldFail;

namespace {

// Counts successful CoInitializeEx calls not yet balanced by CoUninitialize; at zero,
// CoCreateInstance and CoInitializeSecurity fail.
int comUsers = 0;
bool securityInitialized = false;

// Comparing raw bytes works because the fields of a GUID (4 + 2 + 2 + 8 bytes) leave no padding
// between them.
bool sameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Property {
    std::u16string name;
    CIMTYPE type;
    VARIANT value;
};

// One query result: a list of named values. The object owns the strings in its properties until
// its destructor clears them; readers get copies.
class ClassObject : public RefCounted<IWbemClassObject> {
public:
    void addText(std::u16string name, CIMTYPE type, const std::u16string& text)
    {
        VARIANT value{};
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text.c_str());
        properties_.push_back({std::move(name), type, value});
    }

    void addNumber(std::u16string name, CIMTYPE type, LONG number)
    {
        VARIANT value{};
        value.vt = VT_I4;
        value.lVal = number;
        properties_.push_back({std::move(name), type, value});
    }

    // Looks the name up by exact, case-sensitive comparison. Text is handed out as a fresh copy,
    // so the caller must call VariantClear on the value, and the value stays usable after the
    // object is released.
    HRESULT Get(LPCWSTR name, LONG, VARIANT* value, CIMTYPE* type, LONG*) override
    {
        if (shouldFail(Fault::ClassObjectGet) || !name || !value)
            return E_FAIL;
        for (const Property& property : properties_) {
            if (property.name != name)
                continue;
            // This overwrites the caller's variant without freeing it, so a variant that still
            // holds text must be cleared before it is reused here.
            VariantInit(value);
            value->vt = property.value.vt;
            if (value->vt == VT_BSTR)
                value->bstrVal = SysAllocString(property.value.bstrVal);
            else
                value->ullVal = property.value.ullVal;
            if (type)
                *type = property.type;
            return S_OK;
        }
        return WBEM_E_NOT_FOUND;
    }

protected:
    ~ClassObject() override
    {
        for (Property& property : properties_)
            VariantClear(&property.value);
    }

private:
    std::vector<Property> properties_;
};

// Hands out a finished list of objects once, front to back; there is no way to rewind.
class Enumerator : public RefCounted<IEnumWbemClassObject> {
public:
    explicit Enumerator(std::vector<ClassObject*> objects) : objects_(std::move(objects)) {}

    HRESULT Next(LONG, ULONG count, IWbemClassObject** objects, ULONG* returned) override
    {
        if (shouldFail(Fault::EnumeratorNext) || !objects || !returned)
            return E_FAIL;
        ULONG given = 0;
        while (given < count && next_ < objects_.size()) {
            // The list's reference moves to the caller. Clearing the slot keeps the destructor
            // from releasing the same object again.
            objects[given++] = objects_[next_];
            objects_[next_++] = nullptr;
        }
        *returned = given;
        // Asking for 1 object from a list of 1 gives S_OK with 1 returned; the next call gives
        // S_FALSE with 0. A request for 2 would give S_FALSE with 1 object that the caller must
        // still release.
        return given == count ? S_OK : S_FALSE;
    }

protected:
    ~Enumerator() override
    {
        // Only objects that were never handed out are left here, when the caller stops before the
        // end.
        for (ClassObject* object : objects_)
            if (object)
                object->Release();
    }

private:
    std::vector<ClassObject*> objects_;
    std::size_t next_ = 0;
};

// Reads the machine afresh for each query and returns at most one object. An unknown class name
// gives an empty list rather than an error, so the query succeeds and the first Next reports
// S_FALSE.
std::vector<ClassObject*> queryClass(std::u16string_view className)
{
    compat::MachineInfo machine = compat::machineInfo();
    std::vector<ClassObject*> objects;
    if (className == u"Win32_ComputerSystem") {
        auto* system = new ClassObject();
        system->addText(u"Manufacturer", CIM_STRING, compat::utf8ToUtf16(machine.manufacturer));
        // WMI delivers 64-bit integers as decimal text, so the size goes in as a string;
        // VariantChangeType turns it back into a number. 8589934592 bytes travel as "8589934592"
        // and come out as VT_UI8 with that value.
        std::string memory = std::to_string(machine.totalMemoryBytes);
        system->addText(u"TotalPhysicalMemory", CIM_UINT64, compat::utf8ToUtf16(memory));
        objects.push_back(system);
    } else if (className == u"Win32_Processor") {
        auto* processor = new ClassObject();
        processor->addNumber(u"MaxClockSpeed", CIM_UINT32, static_cast<LONG>(machine.cpuMaxMHz));
        objects.push_back(processor);
    }
    // A software display adapter has no memory of its own to report: the
    // video controller class has no objects.
    return objects;
}

class Services : public RefCounted<IWbemServices> {
public:
    HRESULT ExecQuery(const BSTR language, const BSTR query, LONG, void*, IEnumWbemClassObject** enumerator) override
    {
        // The rest of the query after this prefix is taken whole as the class name, so a WHERE
        // clause or a trailing space matches no class and yields an empty result.
        constexpr std::u16string_view kSelectAll = u"SELECT * FROM ";
        if (shouldFail(Fault::ExecQuery) || !language || !query || !enumerator ||
            std::u16string_view(language) != u"WQL")
            return E_FAIL;
        std::u16string_view text(query);
        if (text.substr(0, kSelectAll.size()) != kSelectAll)
            return E_INVALIDARG;
        *enumerator = new Enumerator(queryClass(text.substr(kSelectAll.size())));
        return S_OK;
    }
};

class Locator : public RefCounted<IWbemLocator> {
public:
    HRESULT ConnectServer(const BSTR resource, const BSTR, const BSTR, const BSTR, LONG, const BSTR, void*,
                          IWbemServices** services) override
    {
        if (shouldFail(Fault::ConnectServer) || !resource || !services ||
            std::u16string_view(resource) != u"ROOT\\CIMV2")
            return E_FAIL;
        *services = new Services();
        return S_OK;
    }
};

} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    if (shouldFail(Fault::CoInitializeEx))
        return E_FAIL;
    // Later calls answer S_FALSE, which still counts as success and still needs its own
    // CoUninitialize. A failed call above adds no user and must not be balanced.
    return comUsers++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitializeSecurity(void*, LONG, void*, void*, DWORD, DWORD, void*, DWORD, void*)
{
    // Security can be set once between the first start-up and the last shutdown; a second call
    // fails until the count has returned to zero.
    if (comUsers == 0 || securityInitialized || shouldFail(Fault::CoInitializeSecurity))
        return E_FAIL;
    securityInitialized = true;
    return S_OK;
}

void CoUninitialize()
{
    // Surplus calls leave the count at zero instead of driving it negative.
    if (comUsers > 0 && --comUsers == 0)
        securityInitialized = false;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown*, DWORD, REFIID iid, LPVOID* object)
{
    // The result is nulled before the other checks, so a caller that sees E_FAIL also finds a null
    // pointer.
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (comUsers == 0 || shouldFail(Fault::CoCreateInstance) || !sameGuid(clsid, CLSID_WbemLocator) ||
        !sameGuid(iid, IID_IWbemLocator))
        return E_FAIL;
    *object = static_cast<IWbemLocator*>(new Locator());
    return S_OK;
}

HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD, DWORD, WCHAR*, DWORD, DWORD, void*, DWORD)
{
    return proxy && !shouldFail(Fault::CoSetProxyBlanket) ? S_OK : E_FAIL;
}

// The copy is plain zero-terminated text with no length prefix, so its length has to be found by
// scanning. It must be freed with SysFreeString, which matches the array new used here.
BSTR SysAllocString(const WCHAR* text)
{
    if (!text)
        return nullptr;
    std::size_t length = std::char_traits<char16_t>::length(text);
    auto* copy = new WCHAR[length + 1];
    std::memcpy(copy, text, (length + 1) * sizeof(WCHAR));
    return copy;
}

void SysFreeString(BSTR text)
{
    delete[] text;
}

void VariantInit(VARIANT* value)
{
    value->vt = VT_EMPTY;
    value->ullVal = 0;
}

// Leaves the variant VT_EMPTY, so clearing it a second time frees nothing.
HRESULT VariantClear(VARIANT* value)
{
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    VariantInit(value);
    return S_OK;
}

// Converts to VT_UI8 only. The number is worked out completely before the destination is touched,
// so a failure leaves the destination as it was, and source and destination may be the same
// variant.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, WORD, VARTYPE type)
{
    if (shouldFail(Fault::VariantChangeType) || type != VT_UI8 || !destination || !source)
        return DISP_E_TYPEMISMATCH;
    std::uint64_t number = 0;
    switch (source->vt) {
    case VT_UI8:
        number = source->ullVal;
        break;
    case VT_I4:
        // A negative value has no unsigned counterpart and is refused rather than wrapped.
        if (source->lVal < 0)
            return DISP_E_TYPEMISMATCH;
        number = static_cast<std::uint64_t>(source->lVal);
        break;
    case VT_UI4:
        number = source->ulVal;
        break;
    case VT_BSTR: {
        std::string digits;
        // Only the digits 0 to 9 pass: a sign, a space or a decimal point is a type mismatch. A
        // null string ends the loop at once and is refused below as empty.
        for (const WCHAR* c = source->bstrVal; c && *c; ++c) {
            if (*c < u'0' || *c > u'9')
                return DISP_E_TYPEMISMATCH;
            digits.push_back(static_cast<char>(*c));
        }
        // Digits beyond the 64-bit range also end in a mismatch: 18446744073709551615 converts,
        // 18446744073709551616 does not.
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || error != std::errc{})
            return DISP_E_TYPEMISMATCH;
        break;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
    // Frees the destination's old text. When it is also the source, this must come after the
    // digits have been read.
    VariantClear(destination);
    destination->vt = VT_UI8;
    destination->ullVal = number;
    return S_OK;
}
