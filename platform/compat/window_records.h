#pragma once

// The windows of this process as the compat layer keeps them: what Win32
// would keep per window.

#include "platform/compat/win32.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace compat {

struct WindowRecord {
    std::u16string className;
    WNDPROC procedure = nullptr;
    HICON icon = nullptr;
    DWORD style = 0;
    LONG_PTR userData = 0;
    std::u16string title;
    // The outer rectangle's top-left and the client size.
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    // The client size last reported with WM_SIZE (0 x 0 before the first show).
    int reportedWidth = 0;
    int reportedHeight = 0;
    bool shown = false;
    bool minimized = false;
    bool maximized = false;
    bool invalid = false;
    bool touchRegistered = false;
    bool trackingLeave = false;
    // Run once as the window loses the focus, before it hears of it (a
    // full-screen swap chain leaves full screen then).
    std::function<void()> onDeactivating;

    HWND handle() { return reinterpret_cast<HWND>(this); }
};

// The window of that handle, or null (also for handles of other processes).
WindowRecord* findWindow(HWND window);
std::vector<std::unique_ptr<WindowRecord>>& windows();
// The process's first window: the one the host reports input for.
WindowRecord* mainWindowRecord();

// Frame sizes around the client area for a style (none for a popup window).
int frameWidth(DWORD style);
int frameHeight(DWORD style);
int captionHeight(DWORD style);

// Sends a message straight to the window's procedure.
LRESULT sendToWindow(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam);

// Reports the client size with WM_SIZE when it differs from the last report
// (minimising always reports), and the client origin with WM_MOVE.
void reportSize(WindowRecord& window, WPARAM kind);
void reportMove(WindowRecord& window);
// Focus changes: WM_ACTIVATEAPP, WM_NCACTIVATE and WM_ACTIVATE.
void reportActivation(WindowRecord& window, bool active);
// The window GetForegroundWindow answers (null: another program's).
void setFocusedWindow(WindowRecord* window);

} // namespace compat
