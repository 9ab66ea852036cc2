/*
 * Declares the slice of COM and WMI needed to read machine properties. The usual order is
 * CoInitializeEx, CoInitializeSecurity, CoCreateInstance for the locator, ConnectServer,
 * CoSetProxyBlanket on the services, ExecQuery, then Next and Get on the objects found. The
 * locator, services, enumerator and objects each come with a reference that the caller gives back
 * with Release, while text in a VARIANT goes back through VariantClear. CoUninitialize comes last
 * and balances the start-up call.
 */
#pragma once

// COM start-up and the WMI queries the program measures the machine with:
// an in-process locator whose classes are filled from the host system.
// (S_OK and E_FAIL come with the shell's folder call.)

#include "platform/compat/win32.h"

#include <cstdint>

using HRESULT = LONG;
using BSTR = WCHAR*;
using CIMTYPE = LONG;
using VARTYPE = WORD;

// A success code despite its name: it is not negative, so SUCCEEDED accepts it, and a loop over
// Next has to look at the returned count as well.
inline constexpr HRESULT S_FALSE = 1;
// The failure codes have the top bit set, so the cast to the signed HRESULT makes them negative,
// which is what FAILED tests.
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT WBEM_E_NOT_FOUND = static_cast<HRESULT>(0x80041002u);

constexpr bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}

constexpr bool FAILED(HRESULT result)
{
    return result < 0;
}

struct GUID {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

extern const CLSID CLSID_WbemLocator;
extern const IID IID_IWbemLocator;

// The destructor is protected, so a holder of an interface pointer cannot delete it and has to
// call Release.
class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_DEFAULT = 0;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_CALL = 3;
inline constexpr DWORD RPC_C_IMP_LEVEL_IMPERSONATE = 3;
inline constexpr DWORD RPC_C_AUTHN_WINNT = 10;
inline constexpr DWORD RPC_C_AUTHZ_NONE = 0;
inline constexpr DWORD EOAC_NONE = 0;
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT CoInitializeSecurity(void* securityDescriptor, LONG authServiceCount, void* authServices, void* reserved1,
                             DWORD authnLevel, DWORD impLevel, void* authList, DWORD capabilities,
                             void* reserved3);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);
HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, WCHAR* principalName,
                          DWORD authnLevel, DWORD impLevel, void* authInfo, DWORD capabilities);

BSTR SysAllocString(const WCHAR* text);
void SysFreeString(BSTR text);

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_UI8 = 21;

// vt says which union member is valid; only VT_BSTR owns memory, which VariantClear frees.
struct VARIANT {
    VARTYPE vt;
    union {
        LONG lVal;
        ULONG ulVal;
        std::uint64_t ullVal;
        BSTR bstrVal;
    };
};

void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, WORD flags, VARTYPE type);

// The CIM type is the declared type of a property and may differ from the vt it arrives in: a
// CIM_UINT64 property can come as VT_BSTR text.
inline constexpr CIMTYPE CIM_STRING = 8;
inline constexpr CIMTYPE CIM_UINT32 = 19;
inline constexpr CIMTYPE CIM_UINT64 = 21;
inline constexpr LONG WBEM_FLAG_FORWARD_ONLY = 0x20;
inline constexpr LONG WBEM_FLAG_RETURN_IMMEDIATELY = 0x10;
inline constexpr LONG WBEM_INFINITE = -1;

class IWbemClassObject : public IUnknown {
public:
    virtual HRESULT Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type, LONG* flavor) = 0;
};

class IEnumWbemClassObject : public IUnknown {
public:
    // S_OK with `count` objects, S_FALSE with fewer (none left).
    virtual HRESULT Next(LONG timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) = 0;
};

class IWbemServices : public IUnknown {
public:
    virtual HRESULT ExecQuery(const BSTR language, const BSTR query, LONG flags, void* context,
                              IEnumWbemClassObject** enumerator) = 0;
};

class IWbemLocator : public IUnknown {
public:
    virtual HRESULT ConnectServer(const BSTR resource, const BSTR user, const BSTR password, const BSTR locale,
                                  LONG securityFlags, const BSTR authority, void* context,
                                  IWbemServices** services) = 0;
};
