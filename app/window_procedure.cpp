// The window procedure: platform messages turned into engine calls, and the
// message-filter hook that keeps the engine ticking during modal loops.

#include "app/app.h"
#include "app/exit.h"
#include "app/program_entry.h"
#include "app/renderer_factory.h"
#include "app/window.h"
#include "app/window_config.h"
#include "core/app_lifetime.h"
#include "platform/render/renderer.h"
#include "platform/system_functions.h"
#include "platform/system_info.h"
#include "scene/input/keyboard_focus.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"
#include "scene/sprites/sprite.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace kesto {
namespace {

// Posted by the window to itself; the WM_APP range is kept for an application's own messages.
constexpr UINT kModalTickMessage = WM_APP + 0x2A;
constexpr UINT_PTR kModalTimerId = 92345;
constexpr UINT kModalTimerPeriod = 100;
// Windows marks mouse messages that it makes from pen or touch input with this signature in the
// extra information; the low byte varies and is masked out.
constexpr LPARAM kTouchSignatureMask = static_cast<LPARAM>(0xFFFFFF00u);
constexpr LPARAM kTouchSignature = static_cast<LPARAM>(0xFF515700u);
// Bits 29 and 30 of a key message's lParam: Alt was down, and the key was already down before this
// message.
constexpr LPARAM kAltHeld = 1 << 29;
constexpr LPARAM kRepeat = 1 << 30;

// Null until WM_CREATE has stored the pointer, so callers must test it.
Window* windowOf(HWND hwnd)
{
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

bool isPenOrTouch()
{
    return (GetMessageExtraInfo() & kTouchSignatureMask) == kTouchSignature;
}

// Mouse positions are signed 16-bit values and turn negative left of or above the client area, as
// can happen during capture: 0xFFFB must read as -5, not 65531.
int signedLow(LPARAM value)
{
    return static_cast<short>(value & 0xFFFF);
}

int signedHigh(LPARAM value)
{
    return static_cast<short>((value >> 16) & 0xFFFF);
}

void onSize(Window* window, WPARAM kind, LPARAM size)
{
    if (kind == SIZE_MINIMIZED)
        App::setAppFocus(false);
    if (kind == SIZE_MAXSHOW || kind == SIZE_MAXHIDE)
        return;
    if (renderer()) {
        Window::onSized(window, static_cast<int>(kind), static_cast<std::uint32_t>(size));
    } else if (kind == SIZE_RESTORED) {
        // Before a renderer exists only a plain restored size is taken over; maximized sizes are
        // passed over here.
        window->restoredWidth = LOWORD(static_cast<std::uintptr_t>(size));
        window->restoredHeight = HIWORD(static_cast<std::uintptr_t>(size));
        App::layoutView();
    }
}

// Enter and Escape act once per message: a held key's repeat count must not
// run their lists several times, nor a count of 0 skip them. Typed
// characters arrive once per repeat.
void onCharacter(WPARAM character, LPARAM lParam)
{
    if (character == 13 || character == 10) {
        App::runEnterActions();
        return;
    }
    if (character == 27) {
        App::runEscapeActions();
        return;
    }
    for (int repeat = LOWORD(static_cast<std::uintptr_t>(lParam)); repeat > 0; --repeat) {
        // The focus is asked for again on every repeat, so if one character moves it, the
        // remaining ones go to the new sprite.
        if (Sprite* focus = App::keyboardFocus())
            focus->keyTyped(static_cast<int>(character));
        else
            App::runMissedKeyActions();
    }
}

void onMouseMove(Window* window, HWND hwnd, LPARAM position)
{
    // Mouse messages made from touch are dropped here and in the button handlers, because onTouch
    // drives its own pointer for each contact and the input would otherwise count twice.
    if (window->fullScreenSuspended || isPenOrTouch())
        return;
    int x = signedLow(position);
    int y = signedHigh(position);
    int w = 0;
    int h = 0;
    getWindowClientSize(w, h);
    bool outside = x < 0 || y < 0 || x >= w || y >= h;
    Pointer* pointer = window->mousePointer;
    if (pointer)
        pointer->move(x, y);
    // The system cursor shows outside the view and wherever the pointer has
    // no cursor image of its own to draw.
    bool wantSystemCursor = outside || !pointer || !pointer->hasCursorImage();
    App::setPlatformCursorShown(wantSystemCursor);
    if (window->fullScreen)
        return;
    // Windows reports one WM_MOUSELEAVE per request. The handler of that message clears the flag,
    // so the next move inside the window asks again.
    if (!window->trackingMouseLeave) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        window->trackingMouseLeave = true;
    }
    // onButtonUp reads mouseOutside later, to learn whether a drag ended outside the view.
    if (outside != window->mouseOutside) {
        window->mouseOutside = outside;
        App::setPlatformCursorShown(wantSystemCursor);
    }
}

int buttonId(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return pointerButtonIdByName("mouse_left");
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return pointerButtonIdByName("mouse_right");
    default:
        return pointerButtonIdByName("mouse_middle");
    }
}

void onButtonDown(Window* window, HWND hwnd, UINT message)
{
    if (window->fullScreenSuspended || isPenOrTouch())
        return;
    // The first button down takes the capture, so a drag that leaves the window still delivers its
    // moves and its release here. Further buttons find a count above 1 and leave the capture
    // alone.
    if (!window->fullScreen && pressedMouseButtonCount() == 1) {
        window->mouseOutside = false;
        SetCapture(hwnd);
    }
    if (window->mousePointer)
        window->mousePointer->press(buttonId(message));
}

void onButtonUp(Window* window, UINT message)
{
    // resumeFullScreen comes first because it has to run for its effect: when it ends a
    // suspension, this click only brought the window back and must not reach the pointer.
    if (Window::resumeFullScreen(window) || isPenOrTouch() || !window->touchPointers.empty())
        return;
    // The capture is held until the last button is up: with left and right both down, releasing
    // left still counts 1.
    if (!window->fullScreen && pressedMouseButtonCount() == 0)
        ReleaseCapture();
    if (Pointer* pointer = window->mousePointer) {
        pointer->release(buttonId(message));
        // Marked only after the release, so the pointer still receives the end of a drag that
        // finished outside.
        if (window->mouseOutside)
            pointer->cursor.inside = false;
    }
}

// The contact is released, then its pointer is ended and freed.
void endTouchPointer(Pointer* pointer, int touchButton)
{
    if (!pointer)
        return;
    pointer->release(touchButton);
    pointer->cancel();
}

// Each contact id owns one pointer from its down to its up. Returning false hands the message to
// DefWindowProcW, which then closes the input handle; returning true means it was closed here.
bool onTouch(Window* window, HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    const TouchApi& touch = touchApi();
    auto handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    UINT count = LOWORD(wParam);
    std::vector<TOUCHINPUT> inputs(count);
    if (!touch.getTouchInputInfo || !touch.closeTouchInputHandle ||
        !touch.getTouchInputInfo(handle, count, inputs.data(), sizeof(TOUCHINPUT)))
        return false;
    int touchButton = pointerButtonIdByName("touch");
    for (const TOUCHINPUT& input : inputs) {
        auto found = window->touchPointers.find(input.dwID);
        if (input.dwFlags & TOUCHEVENTF_UP) {
            // An up for an unknown contact is ignored.
            if (found == window->touchPointers.end())
                continue;
            // The pointer is ended before its entry is erased, since erasing invalidates the
            // iterator that leads to it.
            endTouchPointer(found->second, touchButton);
            window->touchPointers.erase(found);
            continue;
        }
        if (input.dwFlags & TOUCHEVENTF_DOWN) {
            // A contact id that comes down again without having gone up
            // would otherwise leave its old pointer pressed for good.
            if (found != window->touchPointers.end())
                endTouchPointer(found->second, touchButton);
            // Replaces an old entry under the same id, so the map does not keep the pointer that
            // was just ended.
            found = window->touchPointers.insert_or_assign(input.dwID, createPointer("touch")).first;
        }
        // Skips moves of contacts whose down was never seen, and contacts for which no pointer
        // could be made.
        if (found == window->touchPointers.end() || !found->second)
            continue;
        Pointer* pointer = found->second;
        pointer->drawCursor = windowConfig().touchCursor;
        // Touch positions come in hundredths of a pixel on the screen: 64050 becomes 640, which is
        // then turned into client coordinates.
        POINT at{input.x / 100, input.y / 100};
        ScreenToClient(hwnd, &at);
        pointer->move(at.x, at.y);
        // The press follows the move, so it happens where the finger is and not at the new
        // pointer's starting place.
        if (input.dwFlags & TOUCHEVENTF_DOWN)
            pointer->press(touchButton);
    }
    touch.closeTouchInputHandle(handle);
    return true;
}

// Compares the received directory, bounded by its byte count and its first
// NUL, with this instance's, ignoring case.
LRESULT onHandOver(Window* window, const COPYDATASTRUCT* copy)
{
    // A result of 1 means the hand-over was not taken; 0 means that this instance has the same
    // directory and has come to the front.
    if (!windowConfig().singleInstance || !copy->lpData)
        return 1;
    const char* data = static_cast<const char*>(copy->lpData);
    std::size_t length = 0;
    while (length < copy->cbData && data[length] != '\0')
        ++length;
    std::string received(data, length);
    char own[kHandOverBytes] = {};
    GetCurrentDirectoryA(kHandOverBytes, own);
    own[kHandOverBytes - 1] = '\0';
    if (strcasecmp(received.c_str(), own) != 0)
        return 1;
    // A minimized window has to be restored first, because SetForegroundWindow does not do that.
    if (IsIconic(window->hwnd))
        OpenIcon(window->hwnd);
    SetForegroundWindow(window->hwnd);
    return 0;
}

// While a menu is open or the window is being dragged, Windows runs its own message loop and the
// engine's loop stands still. The hook sees the messages of that loop; the posted message gives
// the first tick and the timer keeps asking for repaints.
void beginModalLoop(Window* window, HWND hwnd)
{
    // A menu loop and a size loop may both announce themselves; the stored hook keeps a second one
    // from being installed.
    if (window->modalHook)
        return;
    window->modalHook = SetWindowsHookExW(WH_MSGFILTER, modalLoopFilter, nullptr, GetCurrentThreadId());
    PostMessageW(hwnd, kModalTickMessage, 0, 0);
    SetTimer(hwnd, kModalTimerId, kModalTimerPeriod, nullptr);
}

void endModalLoop(Window* window, HWND hwnd)
{
    if (!window->modalHook)
        return;
    UnhookWindowsHookEx(window->modalHook);
    window->modalHook = nullptr;
    KillTimer(hwnd, kModalTimerId);
}

} // namespace

// Cases that break go on to DefWindowProcW at the end; those that return have dealt with the
// message completely.
LRESULT windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    Window* window = windowOf(hwnd);
    // Messages sent ahead of WM_CREATE, such as WM_NCCREATE, find no window object and get the
    // default handling.
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_DESTROY:
        onExitEvent();
        break;
    case WM_SIZE:
        onSize(window, wParam, lParam);
        break;
    case WM_PAINT:
        // The default handling that follows validates the painted area; without it Windows would
        // keep sending WM_PAINT.
        renderFrame();
        break;
    case WM_CLOSE:
        App::requestExit(true);
        // Returning here keeps the default handling from destroying the window, so closing remains
        // a request to the App.
        return 0;
    case WM_ACTIVATEAPP:
        // Coming back to the application ends a suspension and does nothing otherwise; leaving it
        // suspends full screen only when that is active.
        if (wParam)
            Window::resumeFullScreen(window);
        else if (window->fullScreen)
            Window::suspendFullScreen(window);
        App::setAppFocus(wParam != 0);
        break;
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
        App::setAppFocus(wParam != 0);
        break;
    case WM_MOUSEACTIVATE:
        App::setAppFocus(GetForegroundWindow() == hwnd);
        break;
    case WM_COPYDATA: {
        auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!copy || copy->dwData != kHandOverId)
            break;
        return onHandOver(window, copy);
    }
    case WM_STYLECHANGED:
    case WM_THEMECHANGED:
        // ignoreStyleChange is set while applyStyle or create is at work, so only changes from
        // elsewhere are answered by applying the style again.
        if (!window->ignoreStyleChange)
            Window::applyStyle(window, window->fullScreen);
        break;
    case WM_DISPLAYCHANGE:
        // Only a change made from outside while windowed counts: the desktop's rate is read anew
        // and the renderer chooses its full-screen mode again.
        if (!window->switching && !window->fullScreen) {
            readDesktopRefreshRate();
            if (Renderer* device = renderer())
                device->chooseFullScreenMode();
        }
        break;
    case WM_NCMOUSEMOVE:
        if (!window->fullScreenSuspended && !isPenOrTouch()) {
            if (window->mousePointer)
                window->mousePointer->cursor.inside = false;
            App::setPlatformCursorShown(true);
        }
        break;
    case WM_KEYDOWN:
        // The repeat bit limits help to the first message of a held F1, and likewise the switch by
        // Alt and Enter below.
        if (windowConfig().f1Help && wParam == VK_F1 && (lParam & kRepeat) == 0)
            App::runHelpActions();
        break;
    case WM_CHAR:
        onCharacter(wParam, lParam);
        break;
    case WM_SYSKEYDOWN:
        if (windowConfig().altEnterFullscreen && (wParam == 13 || wParam == 10) && (lParam & kAltHeld) != 0 &&
            (lParam & kRepeat) == 0)
            App::setFullscreen(!window->fullScreen);
        break;
    case WM_MOUSEMOVE:
        onMouseMove(window, hwnd, lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        onButtonDown(window, hwnd, message);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        onButtonUp(window, message);
        break;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        beginModalLoop(window, hwnd);
        break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        endModalLoop(window, hwnd);
        break;
    case WM_MOVING: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // In full screen the proposed rectangle is moved back to the stored corner with its size
        // kept, so the window cannot be dragged away; TRUE tells Windows that the rectangle was
        // changed.
        if (window->fullScreen) {
            LONG width = rect->right - rect->left;
            LONG height = rect->bottom - rect->top;
            *rect = {window->x, window->y, window->x + width, window->y + height};
            return TRUE;
        }
        // The dragged position also becomes the remembered one, from which frameForClient places
        // the window next time.
        window->x = window->rememberedX = rect->left;
        window->y = window->rememberedY = rect->top;
        break;
    }
    case WM_TOUCH:
        // The tap that ends a suspension creates no pointer; breaking leaves the input handle to
        // the default handling.
        if (Window::resumeFullScreen(window))
            break;
        if (onTouch(window, hwnd, wParam, lParam))
            return 0;
        break;
    case WM_MOUSELEAVE:
        if (!window->fullScreenSuspended && !isPenOrTouch()) {
            // Windows has dropped its tracking request by now, so the next move must make a new
            // one.
            window->trackingMouseLeave = false;
            if (!App::isExiting() && window->mousePointer)
                window->mousePointer->cursor.inside = false;
            App::setPlatformCursorShown(true);
        }
        break;
    case WM_APPCOMMAND:
        // The top four bits of the high word name the input device and are masked off: 0x801B
        // becomes 0x01B.
        if ((HIWORD(static_cast<std::uintptr_t>(lParam)) & 0xFFF) == APPCOMMAND_HELP)
            App::runHelpActions();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Keeps frames coming during a modal loop: a tick invalidates the window, the WM_PAINT that
// follows posts the next tick, and so on. Messages of other windows are only passed along.
LRESULT modalLoopFilter(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<MSG*>(lParam);
    Window* window = mainWindow();
    if (message && window && message->hwnd == window->hwnd) {
        switch (message->message) {
        case WM_MOVE:
        case WM_PAINT:
            PostMessageW(window->hwnd, kModalTickMessage, 0, 0);
            break;
        case kModalTickMessage:
            App::tick();
            InvalidateRect(window->hwnd, nullptr, FALSE);
            break;
        // The timer asks for a repaint too, which starts the chain again if it has come to a stop.
        case WM_TIMER:
            InvalidateRect(window->hwnd, nullptr, FALSE);
            break;
        default:
            break;
        }
    }
    // Whatever was done above, the message goes on to the next hook.
    return CallNextHookEx(window ? window->modalHook : nullptr, code, wParam, lParam);
}

} // namespace kesto
