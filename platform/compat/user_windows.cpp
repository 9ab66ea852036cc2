// Window classes and windows: creation, styles, placement, showing, titles
// and painting state.

#include "platform/compat/host.h"
#include "platform/compat/instance_channel.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "platform/compat/window_records.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

using namespace compat;

namespace {

// Copied into each window at creation, so a window needs no further lookup of its class.
struct WindowClass {
    WNDPROC procedure;
    HICON icon;
};

std::map<std::u16string, WindowClass>& classes()
{
    static std::map<std::u16string, WindowClass> table;
    return table;
}

// Not owned: the record belongs to windows(), so this must be changed before the focused record is
// destroyed.
WindowRecord* focusedWindow = nullptr;

// Applies a new outer rectangle: the client area is what the frame of the
// style leaves inside it.
void place(WindowRecord& window, int x, int y, int width, int height)
{
    // The position is stored as the outer corner but the size as the client size, so every reader
    // must add the frame back to get the outer size. With side frames of 8, a width of 800 stores
    // 784, and a width of 10 stores 0 instead of -6.
    window.x = x;
    window.y = y;
    window.clientWidth = std::max(0, width - 2 * frameWidth(window.style));
    window.clientHeight = std::max(0, height - 2 * frameHeight(window.style) - captionHeight(window.style));
}

void showFirstTime(WindowRecord& window, bool maximize)
{
    // The flag and the style are set before the host call and the reports, so code that runs
    // during them already sees a visible window.
    window.shown = true;
    window.style |= WS_VISIBLE;
    host().showWindow(window);
    if (maximize) {
        host().maximizeWindow(window);
    } else {
        reportSize(window, SIZE_RESTORED);
        reportMove(window);
    }
    // Set ahead of the activation report, so a procedure asking for the foreground window while
    // handling it gets this one.
    focusedWindow = &window;
    reportActivation(window, true);
}

} // namespace

namespace compat {

void setFocusedWindow(WindowRecord* window)
{
    focusedWindow = window;
}

} // namespace compat

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    if (shouldFail(Fault::RegisterClassExW) || !windowClass || !windowClass->lpszClassName)
        return 0;
    std::u16string name(windowClass->lpszClassName);
    // A name can be registered once; a repeat gives 0 and leaves the first registration unchanged.
    // The comparison is exact, including letter case.
    if (classes().count(name))
        return 0;
    classes()[name] = {windowClass->lpfnWndProc, windowClass->hIcon};
    // The count already includes the new class, so the first one gets 0xC001 and success can't be
    // mistaken for 0.
    return static_cast<ATOM>(0xC000 + classes().size());
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE instance, LPVOID param)
{
    if (shouldFail(Fault::CreateWindowExW) || !className)
        return nullptr;
    auto found = classes().find(className);
    if (found == classes().end())
        return nullptr;

    auto record = std::make_unique<WindowRecord>();
    WindowRecord& window = *record;
    window.className = className;
    window.procedure = found->second.procedure;
    window.icon = found->second.icon;
    // The record starts hidden whatever the caller asked for, and gains WS_VISIBLE on the first
    // ShowWindow. The creation data below still carries the requested style.
    window.style = style & ~WS_VISIBLE;
    window.title = windowName ? windowName : u"";
    // Needs the style set above, because the frame and caption sizes are taken from it.
    place(window, x, y, width, height);
    // Listed before any message is sent, so that calls made by the procedure during creation can
    // find the window. Moving the pointer leaves the record where it is, so the reference stays
    // valid.
    windows().push_back(std::move(record));

    CREATESTRUCTW create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    auto lParam = reinterpret_cast<LPARAM>(&create);
    // The order matters: the procedure may refuse with 0 from WM_NCCREATE or -1 from WM_CREATE,
    // and the host creates its window only after both have been accepted. Code handling these two
    // messages therefore runs before host().createWindow.
    bool created = sendToWindow(window, WM_NCCREATE, 0, lParam) != FALSE &&
                   sendToWindow(window, WM_CREATE, 0, lParam) != -1 && host().createWindow(window);
    if (!created) {
        windows().pop_back();
        return nullptr;
    }
    // Done last, so a window whose creation failed is never published.
    publishWindow(window);
    return window.handle();
}

int GetClassNameA(HWND window, LPSTR className, int maxCount)
{
    if (maxCount <= 0)
        return 0;
    std::string name;
    if (WindowRecord* record = findWindow(window)) {
        // Each unit outside ASCII becomes one '?', so a surrogate pair turns into two.
        for (char16_t c : record->className)
            name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    } else if (!otherInstanceClassName(window, name)) {
        return 0;
    }
    // One place is kept for the terminator: with maxCount 4, the name "Window" is cut to "Win" and
    // the answer is 3.
    std::size_t length = std::min(name.size(), static_cast<std::size_t>(maxCount - 1));
    std::memcpy(className, name.data(), length);
    className[length] = '\0';
    return static_cast<int>(length);
}

BOOL EnumDesktopWindows(HANDLE, WNDENUMPROC callback, LPARAM param)
{
    if (shouldFail(Fault::EnumDesktopWindows)) {
        SetLastError(5);
        return FALSE;
    }
    // A callback that answers 0 ends the enumeration at once, skipping the other instances too,
    // and the call still reports success.
    for (auto& window : windows())
        if (!callback(window->handle(), param))
            return TRUE;
    enumerateOtherInstances(callback, param);
    return TRUE;
}

LONG SetWindowLongW(HWND handle, int index, LONG value)
{
    WindowRecord* window = findWindow(handle);
    if (!window || index != GWL_STYLE)
        return 0;
    // Takes the old style before it is overwritten; both the message below and the return value
    // need it.
    STYLESTRUCT change{window->style, static_cast<DWORD>(value)};
    // The client area keeps its place and size; the frame grows around it.
    int clientX = window->x + frameWidth(window->style);
    int clientY = window->y + frameHeight(window->style) + captionHeight(window->style);
    window->style = static_cast<DWORD>(value);
    // Going from a side frame of 8 to none moves x from 100 to 108, which is where the client area
    // already began.
    window->x = clientX - frameWidth(window->style);
    window->y = clientY - frameHeight(window->style) - captionHeight(window->style);
    host().updateWindow(*window);
    // Sent after the record and the host have the new style, so the procedure can query or resize
    // the window with the new frame in force. The structure lives on this stack and is valid only
    // during the call.
    sendToWindow(*window, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(change.styleOld);
}

LONG GetWindowLongW(HWND handle, int index)
{
    WindowRecord* window = findWindow(handle);
    return window && index == GWL_STYLE ? static_cast<LONG>(window->style) : 0;
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    WindowRecord* window = findWindow(handle);
    if (!window || index != GWLP_USERDATA)
        return 0;
    // The previous value is returned, so a 0 may mean either that none was set or that the call
    // was refused.
    LONG_PTR old = window->userData;
    window->userData = value;
    return old;
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index)
{
    WindowRecord* window = findWindow(handle);
    return window && index == GWLP_USERDATA ? window->userData : 0;
}

BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    // The inverse of place: a client width of 784 with side frames of 8 gives 800 again, so
    // SWP_NOSIZE passes through place without changing the size.
    int outerWidth = window->clientWidth + 2 * frameWidth(window->style);
    int outerHeight = window->clientHeight + 2 * frameHeight(window->style) + captionHeight(window->style);
    if (flags & SWP_NOMOVE) {
        x = window->x;
        y = window->y;
    }
    if (flags & SWP_NOSIZE) {
        width = outerWidth;
        height = outerHeight;
    }
    // Compared before place overwrites the old position.
    bool moved = x != window->x || y != window->y;
    place(*window, x, y, width, height);
    host().updateWindow(*window);
    // A hidden or minimized window takes its new rectangle silently. Otherwise the size is
    // reported on every call, even with SWP_NOSIZE, but the move only when the position changed.
    if (window->shown && !window->minimized) {
        reportSize(*window, window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        if (moved)
            reportMove(*window);
    }
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    // The answer tells whether the window had been shown before. The first call shows it whatever
    // the command, choosing only between maximized and normal; later, commands other than maximize
    // and restore change nothing.
    bool wasShown = window->shown;
    if (!wasShown) {
        showFirstTime(*window, command == SW_SHOWMAXIMIZED);
        return FALSE;
    }
    if (command == SW_SHOWMAXIMIZED)
        host().maximizeWindow(*window);
    else if (command == SW_RESTORE)
        host().restoreWindow(*window);
    return TRUE;
}

BOOL UpdateWindow(HWND handle)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    // Paints at once by calling the procedure directly, ahead of anything queued. The mark isn't
    // cleared here, so the procedure must validate the window or it will be asked to paint again.
    if (window->invalid)
        sendToWindow(*window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL OpenIcon(HWND handle)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    host().restoreWindow(*window);
    return TRUE;
}

BOOL IsIconic(HWND handle)
{
    WindowRecord* window = findWindow(handle);
    return window && window->minimized;
}

BOOL SetForegroundWindow(HWND handle)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    // Only asks the host; the focused window recorded here isn't changed by this function.
    host().raiseWindow(*window);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return focusedWindow ? focusedWindow->handle() : nullptr;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    window->title = text ? text : u"";
    host().updateWindow(*window);
    return TRUE;
}

// A minimized window answers an empty rectangle although its record keeps the client size.
BOOL GetClientRect(HWND handle, RECT* rect)
{
    WindowRecord* window = findWindow(handle);
    if (!window || !rect)
        return FALSE;
    *rect = {0, 0, window->minimized ? 0 : window->clientWidth, window->minimized ? 0 : window->clientHeight};
    return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT*, BOOL)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    // The rectangle is ignored and the whole window marked, so repeated calls before the next
    // paint merge into one WM_PAINT.
    window->invalid = true;
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT*)
{
    WindowRecord* window = findWindow(handle);
    if (!window)
        return FALSE;
    window->invalid = false;
    return TRUE;
}

HDC GetDC(HWND handle)
{
    if (shouldFail(Fault::GetDC))
        return nullptr;
    // The device context is the window handle under another type, which is why RectVisible can
    // cast it back and ReleaseDC has nothing to free.
    return findWindow(handle) ? reinterpret_cast<HDC>(handle) : nullptr;
}

int ReleaseDC(HWND, HDC)
{
    return 1;
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    WindowRecord* window = findWindow(reinterpret_cast<HWND>(dc));
    if (!window || !rect || !window->shown || window->minimized)
        return FALSE;
    return rect->right > rect->left && rect->bottom > rect->top && rect->left < window->clientWidth &&
           rect->top < window->clientHeight;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        std::vector<RECT> monitors = host().monitors();
        if (monitors.empty())
            return 0;
        // The first monitor in the host's list counts as the primary one, here and in
        // EnumDisplaySettingsW.
        const RECT& primary = monitors.front();
        return index == SM_CXSCREEN ? primary.right - primary.left : primary.bottom - primary.top;
    }
    case SM_CXFRAME:
    case SM_CYFRAME:
        return frameWidth(WS_OVERLAPPEDWINDOW);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return frameWidth(WS_CAPTION);
    case SM_CYCAPTION:
        return captionHeight(WS_CAPTION);
    case SM_DIGITIZER:
        // The null host takes the digitizer bits straight from the options; other hosts derive
        // them from whether a touch screen is present.
        if (options().host == HostKind::Null)
            return options().digitizer;
        return host().hasTouchScreen() ? NID_MULTI_INPUT | NID_READY | 0x01 : 0;
    default:
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID value, UINT)
{
    if (action != SPI_GETWORKAREA || !value)
        return FALSE;
    *static_cast<RECT*>(value) = host().workArea();
    return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD)
{
    std::vector<RECT> monitors = host().monitors();
    // Handles are the index plus one, so the first monitor isn't null. Right and bottom edges are
    // exclusive: with two screens 1920 wide side by side, x = 1920 belongs to the second alone.
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const RECT& r = monitors[i];
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return reinterpret_cast<HMONITOR>(i + 1);
    }
    // The flags are ignored, so a point outside all monitors gives null and never the nearest one.
    return nullptr;
}

BOOL EnumDisplaySettingsW(LPCWSTR, DWORD modeNumber, DEVMODEW* mode)
{
    if (modeNumber != ENUM_CURRENT_SETTINGS || !mode)
        return FALSE;
    std::vector<RECT> monitors = host().monitors();
    if (monitors.empty())
        return FALSE;
    // Only these four fields are written; the rest of the caller's structure keeps its contents.
    mode->dmBitsPerPel = 32;
    mode->dmPelsWidth = static_cast<DWORD>(monitors.front().right - monitors.front().left);
    mode->dmPelsHeight = static_cast<DWORD>(monitors.front().bottom - monitors.front().top);
    mode->dmDisplayFrequency = static_cast<DWORD>(host().desktopRefresh());
    return TRUE;
}
