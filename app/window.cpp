/*
 * Creates the main window, works out its outer rectangle from a client size, and moves it between
 * windowed, maximized, full-screen and suspended full-screen states. Other code reaches the window
 * through the function table windowAsDisplay, which setMainWindow installs; those functions use
 * theWindow without a null test, so they need a window to be set. registerWindowClass has to run
 * before create, which uses the class and the stored instance. New sizes come back through
 * onSized, which remembers them, lays out the view and tells the renderer.
 */
#include "app/window.h"

#include "app/app.h"
#include "core/float_convert.h"
#include "platform/caption_word.h"
#include "platform/render/renderer.h"
#include "platform/system_functions.h"
#include "platform/system_info.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"

#include <algorithm>
#include <cstdint>

namespace kesto {
namespace {

Window* theWindow = nullptr;
HINSTANCE windowInstance = nullptr;

DWORD styleFor(const Window* window, bool fullScreen)
{
    return fullScreen ? WS_POPUP | WS_VISIBLE : window->windowedStyle;
}

bool windowIsFullScreen()
{
    return theWindow->fullScreen;
}

// Answers from the stored state instead of asking the platform, so once fullScreen or
// fullScreenSuspended has changed it gives the size for the new state, even before the window
// itself has been resized.
void windowClientSize(int& width, int& height)
{
    const Window* window = theWindow;
    const WindowSettings& settings = windowSettings();
    if (window->fullScreen && !window->fullScreenSuspended && settings.fullScreenModeWidth > 0) {
        width = settings.fullScreenModeWidth;
        height = settings.fullScreenModeHeight;
    } else if (window->maximized) {
        width = window->maximizedWidth;
        height = window->maximizedHeight;
    } else {
        width = window->restoredWidth;
        height = window->restoredHeight;
    }
}

void windowSetTitle(const std::u16string& title)
{
    // Before the platform window exists only the stored title changes, since updateTitle needs a
    // handle.
    theWindow->title = title;
    if (theWindow->hwnd)
        Window::updateTitle(theWindow);
}

bool windowSuspendFullScreen()
{
    return Window::suspendFullScreen(theWindow);
}

bool windowResumeFullScreen()
{
    return Window::resumeFullScreen(theWindow);
}

const DisplayWindow windowAsDisplay{windowIsFullScreen, windowClientSize, windowSetTitle, windowSuspendFullScreen,
                                    windowResumeFullScreen};

} // namespace

Window* mainWindow()
{
    return theWindow;
}

void setMainWindow(Window* window)
{
    theWindow = window;
    // Clearing the window also withdraws the function table, so its functions are not left
    // installed with a null theWindow.
    setDisplayWindow(window ? &windowAsDisplay : nullptr);
}

bool registerWindowClass(HINSTANCE instance)
{
    windowInstance = instance;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(999), IMAGE_ICON, 0, 0, 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    bool registered = RegisterClassExW(&windowClass) != 0;
    readDesktopRefreshRate();
    return registered;
}

// Windows stores string resources in blocks of 16 that are numbered from 1. Id 3000 gives block
// 3000 / 16 + 1 = 188 and entry 3000 % 16 = 8 within it.
bool loadStringResource(UINT id, std::u16string& text)
{
    HRSRC block = FindResourceExW(nullptr, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), LANG_USER_DEFAULT);
    if (!block)
        return false;
    auto* entry = static_cast<const WCHAR*>(LockResource(LoadResource(nullptr, block)));
    std::size_t units = SizeofResource(nullptr, block) / sizeof(WCHAR);
    if (!entry)
        return false;
    const WCHAR* end = entry + units;
    // Each entry is one unit holding the length, then that many characters without a terminator,
    // so eight entries must be stepped over to reach entry 8. An empty slot is a single 0 and
    // yields an empty text with true.
    for (UINT skip = id % 16; skip > 0 && entry < end; --skip)
        entry += 1 + *entry;
    // Both the length unit and the characters it announces must lie inside the resource; otherwise
    // text stays as it was.
    if (entry >= end || entry + 1 + *entry > end)
        return false;
    text.assign(entry + 1, entry + 1 + *entry);
    return true;
}

int pressedMouseButtonCount()
{
    int count = 0;
    for (int key : {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON})
        if (GetKeyState(key) < 0)
            ++count;
    return count;
}


void Window::takeSettings(Window* window)
{
    const WindowSettings& settings = windowSettings();
    window->title = captionWord();
    window->restoredWidth = settings.clientWidth;
    window->restoredHeight = settings.clientHeight;
    window->rememberedX = settings.x;
    window->rememberedY = settings.y;
    window->resizable = settings.allowResize;
    window->windowedStyle = window->resizable ? WS_OVERLAPPEDWINDOW : WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

Window* Window::create()
{
    auto* window = new Window();
    takeSettings(window);

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    frameForClient(window, false, window->restoredWidth, window->restoredHeight, x, y, w, h);
    // hwnd is not stored until CreateWindowExW returns, so style or theme messages that arrive
    // during creation must not run applyStyle.
    window->ignoreStyleChange = true;
    // The last argument reaches WM_CREATE as the creation parameter, where windowProcedure ties
    // this object to the handle.
    window->hwnd = CreateWindowExW(0, kWindowClassName, window->title.c_str(), window->windowedStyle, x, y, w, h,
                                   nullptr, nullptr, windowInstance, window);
    window->ignoreStyleChange = false;
    // Touch is switched on only when all three functions exist, because onTouch needs the other
    // two to read and close each input handle.
    const TouchApi& touch = touchApi();
    if (window->hwnd && touch.getTouchInputInfo && touch.closeTouchInputHandle && touch.registerTouchWindow)
        touch.registerTouchWindow(window->hwnd, TWF_FINETOUCH | TWF_WANTPALM);
    return window;
}

void Window::frameForClient(Window* window, bool fullScreen, int clientWidth, int clientHeight, int& x, int& y,
                            int& width, int& height)
{
    x = window->rememberedX;
    y = window->rememberedY;
    width = clientWidth;
    height = clientHeight;
    // A full-screen popup has no frame, so the outer size equals the client size.
    if (fullScreen)
        return;
    // Sizes and positions come from the configuration as any int: the sums
    // are taken wide and held to the int range.
    bool thick = (window->windowedStyle & WS_THICKFRAME) != 0;
    // The frame counts twice, for opposite sides, and the caption once. With a frame of 8 and a
    // caption of 23, a client of 800 by 600 becomes 816 by 639, unless the work area is smaller.
    std::int64_t frameWidth = 2 * std::int64_t{GetSystemMetrics(thick ? SM_CXFRAME : SM_CXDLGFRAME)};
    std::int64_t frameHeight = 2 * std::int64_t{GetSystemMetrics(thick ? SM_CYFRAME : SM_CYDLGFRAME)} +
                               GetSystemMetrics(SM_CYCAPTION);

    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    width = saturate(std::min(clientWidth + frameWidth, std::int64_t{work.right} - work.left));
    height = saturate(std::min(clientHeight + frameHeight, std::int64_t{work.bottom} - work.top));

    // One corner off every monitor is enough to forget the remembered position. Both fields are
    // cleared in the window itself, so later calls centre it too, until a move stores a new
    // position.
    if (window->rememberedX != kWindowPositionUnset || window->rememberedY != kWindowPositionUnset) {
        int right = saturate(std::int64_t{x} + width);
        int bottom = saturate(std::int64_t{y} + height);
        const POINT corners[] = {{x, y}, {right, y}, {x, bottom}, {right, bottom}};
        for (const POINT& corner : corners) {
            if (!MonitorFromPoint(corner, MONITOR_DEFAULTTONULL)) {
                window->rememberedX = kWindowPositionUnset;
                window->rememberedY = kWindowPositionUnset;
                break;
            }
        }
    }
    if (window->rememberedX == kWindowPositionUnset && window->rememberedY == kWindowPositionUnset) {
        // Centres between the edges of the work area: from 0 to 1920 with a width of 816, x is (0
        // + 1920 - 816) / 2 = 552.
        x = saturate((std::int64_t{work.left} + work.right - width) >> 1);
        y = saturate((std::int64_t{work.top} + work.bottom - height) >> 1);
    }
}

namespace {

void placeForClient(Window* window, bool fullScreen, int clientWidth, int clientHeight, UINT flags)
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    Window::frameForClient(window, fullScreen, clientWidth, clientHeight, x, y, w, h);
    SetWindowPos(window->hwnd, HWND_NOTOPMOST, x, y, w, h, flags);
}

} // namespace

void Window::setClientSize(Window* window, int clientWidth, int clientHeight, unsigned placementFlags)
{
    placeForClient(window, false, clientWidth, clientHeight, placementFlags);
}

// The caller must have set fullScreen first, because the client size asked for below depends on
// it.
void Window::applyStyle(Window* window, bool fullScreen)
{
    // Changing the style sends WM_STYLECHANGED back to this window at once; without the flag its
    // handler would call applyStyle again from within itself.
    window->ignoreStyleChange = true;
    SetWindowLongW(window->hwnd, GWL_STYLE, static_cast<LONG>(styleFor(window, fullScreen) | WS_VISIBLE));
    int clientWidth = 0;
    int clientHeight = 0;
    getWindowClientSize(clientWidth, clientHeight);
    // SWP_FRAMECHANGED makes Windows recompute the frame, which a new style alone does not do.
    placeForClient(window, fullScreen, clientWidth, clientHeight, SWP_FRAMECHANGED);
    window->ignoreStyleChange = false;
}

namespace {

// Full screen without a chosen display mode: a window covering the screen.
void coverScreen(Window* window)
{
    Window::setClientSize(window, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_ASYNCWINDOWPOS);
}

bool modeChosen()
{
    // A refresh rate of 0 stands for no chosen display mode.
    return windowSettings().fullScreenModeRefresh != 0;
}

// The renderer presents in the new mode; the window takes the full-screen
// style before the device switches and gives it up after, and the view is
// laid out for the new back buffer in between.
void switchRenderer(Renderer* device, Window* window, bool on)
{
    if (on)
        Window::applyStyle(window, true);
    device->changeDisplayMode();
    App::layoutView();
    if (!on)
        Window::applyStyle(window, false);
}

} // namespace

void Window::setFullScreen(bool on, Window* window)
{
    // While switching is set, WM_DISPLAYCHANGE messages are not taken for a change of the desktop,
    // so no new full-screen mode is picked halfway. fullScreen changes before the switch because
    // the view and the window are sized from it.
    window->switching = true;
    window->fullScreen = on;
    if (on && !modeChosen())
        coverScreen(window);
    else if (Renderer* device = renderer())
        switchRenderer(device, window, on);
    window->switching = false;
}

// Drops to the windowed style while remembering, in fullScreenSuspended, that full screen is to
// come back. A second call changes nothing and returns false.
bool Window::suspendFullScreen(Window* window)
{
    if (window->fullScreenSuspended)
        return false;
    window->fullScreenSuspended = true;
    updateTitle(window);
    window->switching = true;
    window->fullScreen = false;
    if (Renderer* device = renderer())
        switchRenderer(device, window, false);
    window->switching = false;
    App::setPlatformCursorShown(true);
    return true;
}

// Returns true only when there was a suspension to end; the mouse-up and touch handlers use this
// to swallow the click or tap that brought the window back.
bool Window::resumeFullScreen(Window* window)
{
    if (!window->fullScreenSuspended)
        return false;
    // Cleared before the renderer switches, since windowClientSize gives the full-screen mode's
    // size only when the suspension is over.
    window->fullScreenSuspended = false;
    App::setPlatformCursorShown(false);
    window->switching = true;
    window->fullScreen = true;
    if (!modeChosen())
        coverScreen(window);
    else if (Renderer* device = renderer())
        switchRenderer(device, window, true);
    window->switching = false;
    updateTitle(window);
    return true;
}

void Window::setMaximized(Window* window, bool on)
{
    // Without a window or renderer the wish is kept as the start setting instead.
    if (!window || !window->hwnd || !renderer()) {
        windowSettings().startMaximized = on;
        return;
    }
    // maximized is not set here: ShowWindow causes a WM_SIZE, and onSized records the state from
    // it.
    if (on != window->maximized)
        ShowWindow(window->hwnd, on ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

void Window::onSized(Window* window, int sizeType, std::uint32_t packedSize)
{
    if (sizeType == static_cast<int>(SIZE_MINIMIZED))
        return;
    // Sizes seen in full screen are not stored, so the windowed size survives for the way back.
    if (!window->fullScreen) {
        // The width is in the low 16 bits and the height in the high ones: 0x02580320 is 800 by
        // 600.
        int width = LOWORD(packedSize);
        int height = HIWORD(packedSize);
        if (sizeType == static_cast<int>(SIZE_RESTORED)) {
            window->restoredWidth = width;
            window->restoredHeight = height;
            window->maximized = false;
        } else if (sizeType == static_cast<int>(SIZE_MAXIMIZED)) {
            window->maximizedWidth = width;
            window->maximizedHeight = height;
            window->maximized = true;
        }
    }
    App::layoutView();
    if (Renderer* device = renderer())
        device->onWindowSized();
}

void Window::updateTitle(Window* window)
{
    std::u16string text = window->title;
    if (window->fullScreenSuspended) {
        std::u16string suffix;
        if (loadStringResource(kStringClickToReturn, suffix))
            text += suffix;
    }
    SetWindowTextW(window->hwnd, text.c_str());
}

void Window::showAndCreateMousePointer(Window* window)
{
    ShowWindow(window->hwnd, SW_SHOWDEFAULT);
    UpdateWindow(window->hwnd);
    window->mousePointer = createPointer("mouse");
    // The pointer takes its starting place from the real cursor, as no mouse message may have
    // arrived yet.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window->hwnd, &cursor);
    int w = 0;
    int h = 0;
    getWindowClientSize(w, h);
    bool inside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < w && cursor.y < h;
    if (!window->mousePointer)
        return;
    if (inside) {
        window->mousePointer->move(cursor.x, cursor.y);
    } else {
        window->mousePointer->cursor.inside = false;
        App::setPlatformCursorShown(true);
    }
}

// RectVisible tests the client rectangle against the clipping region of the window's device
// context and is true when any part of it lies inside.
bool Window::isClientVisible(Window* window)
{
    RECT client{};
    GetClientRect(window->hwnd, &client);
    HDC dc = GetDC(window->hwnd);
    bool visible = RectVisible(dc, &client) != FALSE;
    ReleaseDC(window->hwnd, dc);
    return visible;
}

} // namespace kesto
