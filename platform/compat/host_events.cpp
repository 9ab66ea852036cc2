/*
 * Turns what a host reports about the main window into window messages. The entry points look up
 * the main window's record and do nothing when there is none. Input goes to the message queue,
 * whereas changes of size, place and focus are first written into the record and then reported, so
 * a handler that asks already sees the new state. Reports that repeat the recorded focus, position
 * or minimised state are dropped.
 */
#include "platform/compat/host_events.h"

#include "platform/compat/message_queue.h"
#include "platform/compat/touch_input.h"
#include "platform/compat/window_records.h"

namespace compat {
namespace {

// y goes into the high 16 bits and x into the low 16. Masking first keeps the sign bits of a
// negative x out of y: (-1, 2) gives 0x0002FFFF.
LPARAM packPoint(int x, int y)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}

// GetKeyState has its top bit set while a button is held, which makes the value negative.
WPARAM heldButtonFlags()
{
    WPARAM flags = 0;
    if (GetKeyState(VK_LBUTTON) < 0)
        flags |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0)
        flags |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0)
        flags |= MK_MBUTTON;
    return flags;
}

// Leaving the minimised state or changing between maximised and restored is
// reported even when the size stays the same.
void showSized(bool maximized, int clientWidth, int clientHeight)
{
    WindowRecord* window = mainWindowRecord();
    if (!window)
        return;
    window->minimized = false;
    window->maximized = maximized;
    window->clientWidth = clientWidth;
    window->clientHeight = clientHeight;
    // No client width equals -1, so the size counts as not yet reported.
    window->reportedWidth = -1;
    reportSize(*window, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
}

} // namespace

void postMouseMove(int x, int y, LPARAM extraInfo)
{
    if (WindowRecord* window = mainWindowRecord())
        queueInput(window->handle(), WM_MOUSEMOVE, heldButtonFlags(), packPoint(x, y), extraInfo);
}

void postMouseButton(int button, bool down, int x, int y, LPARAM extraInfo)
{
    // Both tables are indexed by button, so the range check below must come before their use.
    static constexpr UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT kUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    WindowRecord* window = mainWindowRecord();
    if (!window || button < 0 || button > 2)
        return;
    // A press outside the foreground window sends the activation question at once, so the
    // procedure sees it before the queued click.
    if (down && GetForegroundWindow() != window->handle())
        sendToWindow(*window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window->handle()), 0);
    queueInput(window->handle(), down ? kDown[button] : kUp[button], heldButtonFlags(), packPoint(x, y), extraInfo);
}

void postKey(int virtualKey, bool down, bool alt, bool repeat, bool extended)
{
    WindowRecord* window = mainWindowRecord();
    if (!window)
        return;
    // F10 is a system key even without Alt, but bit 29 below follows Alt alone.
    bool system = alt || virtualKey == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The low word is a repeat count of 1. Bit 24 marks an extended key, 29 Alt, 30 a key that was
    // already down and 31 a release, so a plain release has 0xC0000001 in its low 32 bits.
    LPARAM lParam = 1;
    if (extended)
        lParam |= 1 << 24;
    if (alt)
        lParam |= 1 << 29;
    if (repeat || !down)
        lParam |= 1 << 30;
    if (!down)
        lParam |= static_cast<LPARAM>(1u << 31);
    queueInput(window->handle(), message, static_cast<WPARAM>(virtualKey), lParam, 0);
}

void postText(const std::u16string& text)
{
    WindowRecord* window = mainWindowRecord();
    if (!window)
        return;
    for (char16_t unit : text)
        queueInput(window->handle(), WM_CHAR, unit, 1, 0);
}

void postTouch(const std::vector<TOUCHINPUT>& contacts)
{
    WindowRecord* window = mainWindowRecord();
    // Checked before a handle is opened, so none is created without a message to carry it.
    if (!window || !window->touchRegistered || contacts.empty())
        return;
    HTOUCHINPUT handle = openTouchInput(contacts);
    queueInput(window->handle(), WM_TOUCH, contacts.size(), reinterpret_cast<LPARAM>(handle), 0);
}

void sendAppCommand(int command)
{
    // The command takes the low 12 bits of the high word; the mask leaves the device bits above it
    // zero.
    if (WindowRecord* window = mainWindowRecord())
        sendToWindow(*window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window->handle()),
                     static_cast<LPARAM>(static_cast<std::uint32_t>(command & 0xFFF) << 16));
}

void hostResized(int clientWidth, int clientHeight)
{
    WindowRecord* window = mainWindowRecord();
    // Sizes reported while minimised are ignored, so the record keeps the client size to go back
    // to.
    if (!window || window->minimized)
        return;
    window->clientWidth = clientWidth;
    window->clientHeight = clientHeight;
    reportSize(*window, window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
}

void hostMinimized()
{
    WindowRecord* window = mainWindowRecord();
    if (!window || window->minimized)
        return;
    window->minimized = true;
    reportSize(*window, SIZE_MINIMIZED);
}

void hostMaximized(int clientWidth, int clientHeight)
{
    showSized(true, clientWidth, clientHeight);
}

void hostRestored(int clientWidth, int clientHeight)
{
    showSized(false, clientWidth, clientHeight);
}

void hostMoved(int clientX, int clientY)
{
    WindowRecord* window = mainWindowRecord();
    if (!window)
        return;
    // The host gives the client corner but the record holds the outer one. With a border of 4 and
    // a caption of 20, client (104, 124) becomes (100, 100).
    int x = clientX - frameWidth(window->style);
    int y = clientY - frameHeight(window->style) - captionHeight(window->style);
    if (x == window->x && y == window->y)
        return;
    RECT frame{x, y, x + window->clientWidth + 2 * frameWidth(window->style),
               y + window->clientHeight + 2 * frameHeight(window->style) + captionHeight(window->style)};
    window->x = x;
    window->y = y;
    // The handler may edit the frame. If it answers nonzero and has changed the corner, the window
    // is moved to that corner instead; a changed size is ignored.
    if (sendToWindow(*window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&frame)) && (frame.left != x || frame.top != y))
        SetWindowPos(window->handle(), nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE);
    else
        reportMove(*window);
}

void hostFocus(bool gained)
{
    WindowRecord* window = mainWindowRecord();
    if (!window)
        return;
    bool focused = GetForegroundWindow() == window->handle();
    if (focused == gained)
        return;
    setFocusedWindow(gained ? window : nullptr);
    reportActivation(*window, gained);
}

void hostCloseRequested()
{
    if (WindowRecord* window = mainWindowRecord())
        sendToWindow(*window, WM_CLOSE, 0, 0);
}

void hostExposed()
{
    if (WindowRecord* window = mainWindowRecord())
        window->invalid = true;
}

void hostMouseLeft()
{
    WindowRecord* window = mainWindowRecord();
    if (!window || !window->trackingLeave)
        return;
    // One leave message is given per tracking request; later ones wait until the flag is set
    // again.
    window->trackingLeave = false;
    queueInput(window->handle(), WM_MOUSELEAVE, 0, 0, 0);
}

void hostDisplayChanged(int width, int height)
{
    // The 32 is the colour depth in bits per pixel.
    if (WindowRecord* window = mainWindowRecord())
        sendToWindow(*window, WM_DISPLAYCHANGE, 32, packPoint(width, height));
}

} // namespace compat
