#include "platform/compat/win32_files.h"

namespace {

thread_local DWORD lastError = 0;

} // namespace

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

BOOL CancelIoEx(HANDLE, OVERLAPPED*)
{
    SetLastError(1168);
    return FALSE;
}
