/*
 * Keeps the process's window records and turns changes in them into the messages Win32 would send.
 * Callers update a record first and then call a report function, which reads the new state and
 * sends through sendToWindow. Messages run the procedure directly, so it may call back in here
 * before a report returns.
 */
#include "platform/compat/window_records.h"

#include <utility>

namespace compat {
namespace {

constexpr int kFrame = 4;
constexpr int kDialogFrame = 3;
constexpr int kCaption = 20;

// Masking each half keeps a negative value out of the other: width -8 and height 74 pack to
// 0x004AFFF8.
LPARAM packSize(int width, int height)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(width & 0xFFFF));
}

} // namespace

std::vector<std::unique_ptr<WindowRecord>>& windows()
{
    // The list holds pointers so that records stay put as it grows, which matters because a handle
    // is its record's address.
    static std::vector<std::unique_ptr<WindowRecord>> list;
    return list;
}

WindowRecord* findWindow(HWND window)
{
    // Compares addresses without reading through the handle, so a foreign one is harmless.
    for (auto& record : windows())
        if (record->handle() == window)
            return record.get();
    return nullptr;
}

WindowRecord* mainWindowRecord()
{
    return windows().empty() ? nullptr : windows().front().get();
}

int frameWidth(DWORD style)
{
    if ((style & WS_CAPTION) != WS_CAPTION)
        return 0;
    return (style & WS_THICKFRAME) ? kFrame : kDialogFrame;
}

int frameHeight(DWORD style)
{
    return frameWidth(style);
}

int captionHeight(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
}

LRESULT sendToWindow(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window.procedure)
        return DefWindowProcW(window.handle(), message, wParam, lParam);
    return window.procedure(window.handle(), message, wParam, lParam);
}

void reportSize(WindowRecord& window, WPARAM kind)
{
    if (kind == SIZE_MINIMIZED) {
        sendToWindow(window, WM_SIZE, kind, 0);
        return;
    }
    if (window.clientWidth == window.reportedWidth && window.clientHeight == window.reportedHeight)
        return;
    // Stored before sending, so a nested report of the same size stops at the test above.
    window.reportedWidth = window.clientWidth;
    window.reportedHeight = window.clientHeight;
    sendToWindow(window, WM_SIZE, kind, packSize(window.clientWidth, window.clientHeight));
}

void reportMove(WindowRecord& window)
{
    // With WS_OVERLAPPEDWINDOW at (100, 50) the origin is (104, 74): frame 4, then caption 20.
    int clientX = window.x + frameWidth(window.style);
    int clientY = window.y + frameHeight(window.style) + captionHeight(window.style);
    sendToWindow(window, WM_MOVE, 0, packSize(clientX, clientY));
}

void reportActivation(WindowRecord& window, bool active)
{
    if (!active && window.onDeactivating) {
        // Once: the hook may set itself again.
        std::function<void()> hook = std::move(window.onDeactivating);
        // A moved-from function has no certain state, so it is emptied before the call; clearing
        // it afterwards would lose a hook set meanwhile.
        window.onDeactivating = nullptr;
        hook();
    }
    sendToWindow(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    sendToWindow(window, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    sendToWindow(window, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

} // namespace compat
