#pragma once

// Touch frames waiting for the window procedure: WM_TOUCH carries a handle to
// one, which the procedure reads and closes.

#include "platform/compat/win32.h"

#include <vector>

namespace compat {

HTOUCHINPUT openTouchInput(const std::vector<TOUCHINPUT>& contacts);
void closeTouchInput(HTOUCHINPUT handle);

// The touch functions the program looks up by name in "user32.dll".
BOOL registerTouchWindow(HWND window, ULONG flags);
BOOL getTouchInputInfo(HTOUCHINPUT handle, UINT count, TOUCHINPUT* inputs, int size);
BOOL closeTouchInputHandle(HTOUCHINPUT handle);

} // namespace compat
