/*
 * Delivers messages from several sources through one retrieval call. Posted messages and input
 * wait in two queues, while quit, paint and timer messages are made on demand from a flag, the
 * windows' invalid marks and the timers' due times. A program's loop waits, retrieves, translates
 * and dispatches; each wait or retrieval first pumps the host and the instance channel, which is
 * how new input gets in. All of this state sits in one static queue without a lock.
 */
#include "platform/compat/host.h"
#include "platform/compat/instance_channel.h"
#include "platform/compat/message_queue.h"
#include "platform/compat/touch_input.h"
#include "platform/compat/win32.h"
#include "platform/compat/window_records.h"

#include <deque>
#include <vector>

namespace compat {
namespace {

// The extra value travels beside the message because MSG has no place for it; it becomes visible
// through GetMessageExtraInfo once an input message is removed.
struct QueuedMessage {
    MSG message;
    LPARAM extraInfo;
};

struct Timer {
    HWND window;
    UINT_PTR id;
    DWORD period;
    DWORD due;
};

struct Hook {
    HOOKPROC procedure;
};

struct Queue {
    std::deque<QueuedMessage> posted;
    std::deque<QueuedMessage> input;
    std::vector<Timer> timers;
    // Each entry is owned by this list from SetWindowsHookExW until UnhookWindowsHookEx deletes
    // it.
    std::vector<Hook*> hooks;
    bool quitPosted = false;
    int exitCode = 0;
};

Queue& queue()
{
    static Queue q;
    return q;
}

// Wrap-safe: the timer is due when its time is not in the future.
bool isDue(const Timer& timer, DWORD now)
{
    // With a due time of 5 just past the wrap and now at 0xFFFFFFFB, the difference reads as -10,
    // so the timer still waits.
    return static_cast<std::int32_t>(now - timer.due) >= 0;
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    return msg;
}

WindowRecord* invalidWindow()
{
    for (auto& window : windows())
        if (window->invalid)
            return window.get();
    return nullptr;
}

Timer* dueTimer()
{
    DWORD now = GetTickCount();
    for (Timer& timer : queue().timers)
        if (isDue(timer, now))
            return &timer;
    return nullptr;
}

// Must test the same sources as PeekMessageW: one left out here would let WaitMessage sleep while
// its message is ready.
bool anythingRetrievable()
{
    const Queue& q = queue();
    return !q.posted.empty() || !q.input.empty() || q.quitPosted || invalidWindow() || dueTimer();
}

} // namespace

void queueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LPARAM extraInfo)
{
    queue().input.push_back({makeMessage(window, message, wParam, lParam), extraInfo});
}

void pumpSources()
{
    host().pumpEvents();
    pollInstanceChannel();
}

bool callMessageFilterHooks(int code, MSG& message)
{
    // The newest hook runs first and a nonzero answer stops the walk. Walking a copy keeps the
    // iterators valid if a procedure installs another hook, which is then first called on the next
    // message.
    std::vector<Hook*> hooks = queue().hooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if ((*it)->procedure(code, 0, reinterpret_cast<LPARAM>(&message)) != 0)
            return true;
    return false;
}

} // namespace compat

using namespace compat;

BOOL PeekMessageW(MSG* message, HWND, UINT, UINT, UINT removeFlags)
{
    pumpSources();
    Queue& q = queue();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    // Without PM_REMOVE the message stays at the front and the key state is untouched, so peeking
    // twice gives the same message.
    auto take = [&](std::deque<QueuedMessage>& from, bool isInput) {
        *message = from.front().message;
        LPARAM extra = from.front().extraInfo;
        if (remove) {
            from.pop_front();
            if (isInput)
                noteRetrievedInput(*message, extra);
        }
        return TRUE;
    };
    // Posted messages go ahead of input, so a character posted by TranslateMessage arrives before
    // the next key that is already waiting.
    if (!q.posted.empty())
        return take(q.posted, false);
    if (!q.input.empty())
        return take(q.input, true);
    // Quit is held back until both queues are empty, so messages posted before or after
    // PostQuitMessage are still delivered first.
    if (q.quitPosted) {
        *message = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0);
        if (remove)
            q.quitPosted = false;
        return TRUE;
    }
    // PM_REMOVE doesn't clear the paint request. The same window is reported again until
    // ValidateRect resets its mark, and timers get no turn while any window is invalid.
    if (WindowRecord* window = invalidWindow()) {
        *message = makeMessage(window->handle(), WM_PAINT, 0, 0);
        return TRUE;
    }
    if (Timer* timer = dueTimer()) {
        *message = makeMessage(timer->window, WM_TIMER, timer->id, 0);
        // The next period counts from the retrieval, so a timer of 10 ms read 35 ms late fires
        // once, not several times in a row.
        if (remove)
            timer->due = GetTickCount() + timer->period;
        return TRUE;
    }
    return FALSE;
}

BOOL WaitMessage()
{
    for (;;) {
        pumpSources();
        if (anythingRetrievable())
            return TRUE;
        // The cap of 50 ms makes the loop return to pumpSources regularly even when no timer is
        // near.
        DWORD wait = 50;
        DWORD now = GetTickCount();
        for (const Timer& timer : queue().timers) {
            DWORD left = timer.due - now;
            if (left < wait)
                wait = left;
        }
        // With no timers, a false answer from the host ends the wait although nothing may be
        // retrievable, so callers must not count on a message being there.
        if (!host().waitEvents(wait) && queue().timers.empty())
            return TRUE;
    }
}

BOOL TranslateMessage(const MSG* message)
{
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return FALSE;
    // Reads the state recorded at retrieval, so the Ctrl press must have been removed from the
    // queue before this key is translated.
    bool control = GetKeyState(VK_CONTROL) < 0;
    WPARAM character = 0;
    switch (static_cast<int>(message->wParam)) {
    case VK_RETURN:
        character = control ? 10 : 13;
        break;
    case VK_ESCAPE:
        character = 27;
        break;
    case VK_BACK:
        character = 8;
        break;
    case VK_TAB:
        character = 9;
        break;
    default:
        // Ctrl with a letter gives its control code: for C, 67 - 65 + 1 = 3. Plain printable keys
        // keep 0 and produce no character here.
        if (control && message->wParam >= 'A' && message->wParam <= 'Z')
            character = message->wParam - 'A' + 1;
        break;
    }
    if (character == 0)
        return FALSE;
    UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    queue().posted.push_back({makeMessage(message->hwnd, charMessage, character, message->lParam), 0});
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message)
{
    WindowRecord* window = findWindow(message->hwnd);
    if (!window)
        return 0;
    return sendToWindow(*window, message->message, message->wParam, message->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted and queues a message tied to no window; DispatchMessageW later
    // gets its target from findWindow.
    if (window && !findWindow(window))
        return FALSE;
    queue().posted.push_back({makeMessage(window, message, wParam, lParam), 0});
    return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (WindowRecord* record = findWindow(window))
        return sendToWindow(*record, message, wParam, lParam);
    return sendToOtherInstance(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    // Only a flag and a code are kept, so a second call before retrieval replaces the exit code.
    queue().quitPosted = true;
    queue().exitCode = exitCode;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_PAINT:
        // A window that leaves painting to this default must be validated here, or PeekMessageW
        // would report WM_PAINT without end.
        ValidateRect(window, nullptr);
        return 0;
    case WM_TOUCH:
        // A procedure that passes WM_TOUCH on must not have closed the handle itself, since it is
        // closed here.
        closeTouchInput(reinterpret_cast<HTOUCHINPUT>(lParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1 << 29)) != 0)
            PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC)
{
    // A window and id pair names one timer, so setting it again restarts the period instead of
    // adding a second entry.
    for (Timer& timer : queue().timers) {
        if (timer.window == window && timer.id == id) {
            timer.period = elapse;
            timer.due = GetTickCount() + elapse;
            return id;
        }
    }
    queue().timers.push_back({window, id, elapse, GetTickCount() + elapse});
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    auto& timers = queue().timers;
    // Expiry messages are never stored in the posted queue, so once the entry is gone no late
    // WM_TIMER for it remains there.
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD)
{
    if (idHook != WH_MSGFILTER || !proc)
        return nullptr;
    Hook* hook = new Hook{proc};
    queue().hooks.push_back(hook);
    return reinterpret_cast<HHOOK>(hook);
}

BOOL UnhookWindowsHookEx(HHOOK handle)
{
    auto& hooks = queue().hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        // The handle is only compared with the listed pointers, so an unknown or already removed
        // one gives FALSE without being dereferenced.
        if (reinterpret_cast<HHOOK>(*it) == handle) {
            delete *it;
            hooks.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM)
{
    // callMessageFilterHooks walks the chain itself; a procedure that returns this 0 lets the walk
    // go on to the next older hook.
    return 0;
}

DWORD GetCurrentThreadId()
{
    return 1;
}
