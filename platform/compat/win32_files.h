#pragma once

#include "platform/compat/win32.h"

struct OVERLAPPED;

DWORD GetLastError();
void SetLastError(DWORD error);
BOOL CancelIoEx(HANDLE file, OVERLAPPED* overlapped);
