/*
 * Plays the desktop for runs without a display. The inject functions append closures to one queue,
 * and pumpEvents runs them in order through the same host_events functions a real host uses, so
 * injected input takes effect when the program pumps and not before. The display is described by
 * options(), while present keeps a copy of the frame and moves virtual time on by one refresh
 * period. This state sits in a function static outside the host object, where the inject and query
 * functions can reach it without a host.
 */
#include "platform/compat/host_null.h"

#include "platform/compat/host_events.h"
#include "platform/compat/message_queue.h"
#include "platform/compat/testing.h"
#include "platform/compat/window_records.h"

#include <deque>
#include <functional>
#include <utility>

namespace compat {
namespace {

struct NullHostState {
    std::deque<std::function<void()>> pending;
    // The cursor in screen coordinates, off the screen until the first injected move.
    POINT cursor{-1, -1};
    int frames = 0;
    // The part of a millisecond that frame pacing still owes, counted in units of 1/refresh.
    int frameRemainder = 0;
    Frame lastFrame;
    bool cursorShown = true;
    int cursorDisplayCalls = 0;
};

NullHostState& nullState()
{
    static NullHostState state;
    return state;
}

void schedule(std::function<void()> event)
{
    nullState().pending.push_back(std::move(event));
}

POINT clientOrigin()
{
    WindowRecord* window = mainWindowRecord();
    if (!window)
        return {0, 0};
    return {window->x + frameWidth(window->style),
            window->y + frameHeight(window->style) + captionHeight(window->style)};
}

class NullHost : public Host {
public:
    std::vector<RECT> monitors() override { return options().monitors; }
    RECT workArea() override { return options().workArea; }
    int desktopRefresh() override { return options().refreshRate; }
    bool hasTouchScreen() override { return (options().digitizer & NID_MULTI_INPUT) != 0; }
    std::vector<DisplayMode> displayModes() override { return options().displayModes; }

    bool createWindow(WindowRecord&) override { return true; }
    void updateWindow(WindowRecord&) override {}
    void showWindow(WindowRecord&) override {}
    void minimizeWindow(WindowRecord&) override { hostMinimized(); }
    void maximizeWindow(WindowRecord& window) override
    {
        // Saved only when coming from the normal state; a second maximise would otherwise replace
        // the place to return to with the maximised one.
        if (!window.maximized)
            restoredOuter_ = {window.x, window.y, window.clientWidth, window.clientHeight};
        RECT area = options().workArea;
        // The client size is the work area less both borders and the caption: 1920 by 1040 with a
        // border of 4 and a caption of 20 leaves 1912 by 1012.
        int width = area.right - area.left - 2 * frameWidth(window.style);
        int height = area.bottom - area.top - 2 * frameHeight(window.style) - captionHeight(window.style);
        window.x = area.left;
        window.y = area.top;
        hostMaximized(width, height);
    }
    void restoreWindow(WindowRecord& window) override
    {
        if (window.maximized) {
            window.x = restoredOuter_.left;
            window.y = restoredOuter_.top;
            hostRestored(restoredOuter_.right, restoredOuter_.bottom);
        } else if (window.minimized) {
            hostRestored(window.clientWidth, window.clientHeight);
        }
    }
    void raiseWindow(WindowRecord&) override { hostFocus(true); }
    void setFullScreen(WindowRecord&, bool) override {}

    void captureMouse(bool) override {}
    void showCursor(bool shown) override
    {
        nullState().cursorShown = shown;
        ++nullState().cursorDisplayCalls;
    }
    bool cursorPosition(POINT& screen) override
    {
        screen = nullState().cursor;
        return true;
    }

    void pumpEvents() override
    {
        auto& pending = nullState().pending;
        while (!pending.empty()) {
            // The event is taken off the queue before it runs, because it may schedule others or,
            // like simulateModalLoop, run a message loop of its own. Events added meanwhile still
            // run in this call.
            auto event = std::move(pending.front());
            pending.pop_front();
            event();
        }
    }

    bool waitEvents(DWORD milliseconds) override
    {
        if (!nullState().pending.empty())
            return true;
        // With nothing scheduled no input can arrive, so the whole wait is spent at once on the
        // virtual clock; in real time the call does not sleep.
        if (isVirtualTime())
            advanceVirtualTime(milliseconds);
        return false;
    }

    void present(WindowRecord&, const std::uint32_t* pixels, int width, int height) override
    {
        NullHostState& state = nullState();
        state.lastFrame.width = width;
        state.lastFrame.height = height;
        // Copied, so the caller may reuse its buffer; rows must follow each other without padding.
        state.lastFrame.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
        int refresh = options().refreshRate > 1 ? options().refreshRate : 60;
        // Whole milliseconds are spent and the rest is carried over. At 60 Hz three frames advance
        // 16, 17 and 17 ms, leaving 40, 20 and 0, so they add up to exactly 50 ms with no drift.
        state.frameRemainder += 1000;
        if (isVirtualTime())
            advanceVirtualTime(static_cast<DWORD>(state.frameRemainder / refresh));
        state.frameRemainder %= refresh;
        ++state.frames;
        notifyPresented(state.frames);
        // Equality makes this happen once. The close is scheduled, so it arrives from pumpEvents
        // and not in the middle of present.
        if (options().quitAfterFrames > 0 && state.frames == options().quitAfterFrames)
            schedule(hostCloseRequested);
    }

    int messageBox(const std::u16string& text, const std::u16string& caption, UINT type) override
    {
        messageBoxes().push_back({text, caption, type});
        return nextMessageBoxAnswer(type);
    }

    bool openAudio(AudioPull pull) override { return openNullAudio(pull); }
    void closeAudio() override { closeNullAudio(); }
    int audioLatencyFrames() override { return options().audioLatencyFrames; }

private:
    // Left and top are the outer corner, but right and bottom hold the client width and height,
    // not edges.
    RECT restoredOuter_{};
};

} // namespace

Host* makeNullHost()
{
    return new NullHost();
}

int presentedFrames()
{
    return nullState().frames;
}

const Frame& lastFrame()
{
    // A reference to live state: the next present overwrites it, so copy the frame to compare two.
    return nullState().lastFrame;
}

bool systemCursorShown()
{
    return nullState().cursorShown;
}

int systemCursorDisplayCalls()
{
    return nullState().cursorDisplayCalls;
}

std::uint64_t Frame::hash() const
{
    // 64-bit FNV-1a, taking each value from its lowest byte up so the result does not depend on
    // the machine's byte order. The size goes in first, which sets a 2 by 8 frame apart from a 4
    // by 4 one with the same pixels.
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= (value >> shift) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(width));
    mix(static_cast<std::uint32_t>(height));
    for (std::uint32_t pixel : pixels)
        mix(pixel);
    return h;
}

void injectMouseMove(int x, int y, bool fromTouch)
{
    schedule([=] {
        // The origin is read at delivery, so moves of the window queued earlier are taken into
        // account.
        POINT origin = clientOrigin();
        nullState().cursor = {origin.x + x, origin.y + y};
        postMouseMove(x, y, fromTouch ? kTouchMouseSignature : 0);
    });
}

void injectMouseButton(int button, bool down, bool fromTouch)
{
    schedule([=] {
        POINT origin = clientOrigin();
        // The button acts where the last injected move left the cursor, so inject a move first to
        // aim it.
        POINT at = nullState().cursor;
        postMouseButton(button, down, at.x - origin.x, at.y - origin.y, fromTouch ? kTouchMouseSignature : 0);
    });
}

void injectKey(int virtualKey, bool down, bool alt, bool repeat)
{
    schedule([=] { postKey(virtualKey, down, alt, repeat, false); });
}

void injectText(const std::u16string& text)
{
    schedule([=] { postText(text); });
}

void injectTouch(DWORD contact, DWORD flags, int clientX, int clientY)
{
    schedule([=] {
        POINT origin = clientOrigin();
        TOUCHINPUT input{};
        // Touch positions are hundredths of a pixel on the screen: origin 10 and client 5 give
        // 1500.
        input.x = (origin.x + clientX) * 100;
        input.y = (origin.y + clientY) * 100;
        input.dwID = contact;
        input.dwFlags = flags;
        input.dwTime = GetTickCount();
        postTouch({input});
    });
}

void injectAppCommand(int command)
{
    schedule([=] { sendAppCommand(command); });
}

void injectFocus(bool gained)
{
    schedule([=] { hostFocus(gained); });
}

void injectClose()
{
    schedule(hostCloseRequested);
}

void injectMinimize()
{
    schedule([] {
        if (WindowRecord* window = mainWindowRecord())
            host().minimizeWindow(*window);
    });
}

void injectMaximize()
{
    schedule([] {
        if (WindowRecord* window = mainWindowRecord())
            host().maximizeWindow(*window);
    });
}

void injectRestore()
{
    schedule([] {
        if (WindowRecord* window = mainWindowRecord())
            host().restoreWindow(*window);
    });
}

void injectResize(int clientWidth, int clientHeight)
{
    schedule([=] { hostResized(clientWidth, clientHeight); });
}

void injectMove(int clientX, int clientY)
{
    schedule([=] { hostMoved(clientX, clientY); });
}

void injectDisplayChange(int width, int height, int refreshRate)
{
    schedule([=] {
        // The options change before the message goes out, so a handler that asks for the display
        // gets the new one. The monitor list must not be empty.
        options().monitors.front() = {0, 0, width, height};
        options().refreshRate = refreshRate;
        hostDisplayChanged(width, height);
    });
}

// Imitates the loop Windows runs while the user drags a window: the program's own loop stands
// still and its messages are dispatched from here. It relies on virtual time, since an idle turn
// moves the clock on by 10 ms to reach the end.
void simulateModalLoop(DWORD milliseconds)
{
    schedule([=] {
        WindowRecord* window = mainWindowRecord();
        if (!window)
            return;
        sendToWindow(*window, WM_ENTERSIZEMOVE, 0, 0);
        DWORD end = GetTickCount() + milliseconds;
        // The signed difference stays right when the 32-bit tick count wraps: now 0xFFFFFFFF and
        // end 5 give -6, still before the end.
        while (static_cast<std::int32_t>(GetTickCount() - end) < 0) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                advanceVirtualTime(10);
                continue;
            }
            if (message.message == WM_QUIT) {
                // The quit message was meant for the program's own loop, so it is posted again
                // before leaving this one.
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            // A message claimed by a filter hook is not dispatched.
            if (callMessageFilterHooks(MSGF_MOVE, message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        sendToWindow(*window, WM_EXITSIZEMOVE, 0, 0);
    });
}

} // namespace compat
