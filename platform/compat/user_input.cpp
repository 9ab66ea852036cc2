// Input state as of the last retrieved message: keys and buttons, the extra
// value, mouse capture, leave tracking and the cursor's display counter.

#include "platform/compat/host.h"
#include "platform/compat/message_queue.h"
#include "platform/compat/win32.h"
#include "platform/compat/window_records.h"

#include <array>

namespace {

struct InputState {
    std::array<bool, 256> down{};
    // Belongs to the last input message removed from the queue; peeking without removal leaves it
    // as it was.
    LPARAM extraInfo = 0;
    HWND capture = nullptr;
    int cursorCount = 0;
};

InputState& state()
{
    static InputState input;
    return input;
}

void setKey(int key, bool isDown)
{
    state().down[static_cast<std::size_t>(key & 0xFF)] = isDown;
}

} // namespace

namespace compat {

// PeekMessageW calls this as it removes an input message, so key state follows what the program
// has read and not what the host has already queued.
void noteRetrievedInput(const MSG& message, LPARAM extraInfo)
{
    InputState& input = state();
    input.extraInfo = extraInfo;
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        setKey(static_cast<int>(message.wParam), true);
        // Bit 29 of lParam says whether Alt is held. It is applied after the key itself, so for a
        // VK_MENU message this bit decides the final state.
        setKey(VK_MENU, (message.lParam & (1 << 29)) != 0);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        setKey(static_cast<int>(message.wParam), false);
        setKey(VK_MENU, (message.lParam & (1 << 29)) != 0);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        setKey(VK_LBUTTON, message.message == WM_LBUTTONDOWN);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        setKey(VK_RBUTTON, message.message == WM_RBUTTONDOWN);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        setKey(VK_MBUTTON, message.message == WM_MBUTTONDOWN);
        break;
    default:
        break;
    }
}

} // namespace compat

using namespace compat;

short GetKeyState(int virtualKey)
{
    // 0x8000 becomes the sign bit of the short, so callers test for a negative value, as
    // TranslateMessage does for Ctrl.
    return state().down[static_cast<std::size_t>(virtualKey & 0xFF)] ? static_cast<short>(0x8000) : 0;
}

LPARAM GetMessageExtraInfo()
{
    return state().extraInfo;
}

HWND SetCapture(HWND window)
{
    HWND previous = state().capture;
    state().capture = window;
    host().captureMouse(window != nullptr);
    return previous;
}

BOOL ReleaseCapture()
{
    state().capture = nullptr;
    host().captureMouse(false);
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    WindowRecord* window = track ? findWindow(track->hwndTrack) : nullptr;
    if (!window || (track->dwFlags & TME_LEAVE) == 0)
        return FALSE;
    window->trackingLeave = true;
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    return point && host().cursorPosition(*point) ? TRUE : FALSE;
}

BOOL ScreenToClient(HWND handle, POINT* point)
{
    WindowRecord* window = findWindow(handle);
    if (!window || !point)
        return FALSE;
    // The record holds the outer corner, so the frame, and vertically the caption too, is
    // subtracted to reach the client origin.
    point->x -= window->x + frameWidth(window->style);
    point->y -= window->y + frameHeight(window->style) + captionHeight(window->style);
    return TRUE;
}

int ShowCursor(BOOL show)
{
    // Calls nest: two hides take the count from 0 to -2, and the first show only reaches -1, so
    // the cursor stays hidden until the second.
    int& count = state().cursorCount;
    count += show ? 1 : -1;
    host().showCursor(count >= 0);
    return count;
}
