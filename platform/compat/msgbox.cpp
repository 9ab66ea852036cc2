/*
 * Hands a message box to the installed host, giving it empty strings for null text.
 */
#include "platform/compat/host.h"
#include "platform/compat/win32.h"

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return compat::host().messageBox(text ? text : u"", caption ? caption : u"", type);
}
