/*
 * Puts the compat layer on a real desktop through SDL2, with one native window. Calls from above
 * become SDL calls on that window; in the other direction pumpEvents drains SDL's events and
 * translate hands them to the host_events functions, which update the window record and produce
 * the messages. A frame given to present is copied or scaled into the window's software surface,
 * shown, and then held to the display's refresh. If SDL video does not start, videoReady_ stays
 * false and the methods answer with empty lists, zeros or false, or fall back to plain sleeping
 * and stderr.
 */
#include "platform/compat/host_sdl.h"

#include "platform/compat/host_events.h"
#include "platform/compat/resources.h"
#include "platform/compat/sdl_audio.h"
#include "platform/compat/testing.h"
#include "platform/compat/u16.h"
#include "platform/compat/window_records.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace compat {
namespace {

// SDL gives a size where RECT wants the far edges: 800 by 600 at (100, 50) becomes {100, 50, 900,
// 650}.
RECT toRect(const SDL_Rect& r)
{
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// Maps an SDL key to its Windows code, or 0 when there is none, which makes the caller drop the
// key. Letters, digits and F1 to F12 are consecutive in both sets, so an offset is enough; SDL
// letters are lower case and Windows codes upper case, so SDLK_c gives 'C'.
int virtualKey(SDL_Keycode key, bool& extended)
{
    extended = false;
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_RETURN:
        return VK_RETURN;
    case SDLK_KP_ENTER:
        // Both Enter keys share VK_RETURN; the extended flag is what tells the keypad's apart.
        extended = true;
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_HELP:
        return VK_HELP;
    // Left and right modifiers are merged into the general code.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

class SdlHost : public Host {
public:
    SdlHost()
    {
        // The hints come before SDL_Init so that they are in force when video starts. Without this
        // one a full-screen window could minimise itself on losing the focus.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Closing the last window would otherwise add SDL_QUIT to the window's own close event,
        // and translate turns both into a close request.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The click that brings the window to the front is also delivered as a click.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Frames are drawn in software: where the display can take them
        // directly (shared memory on X11) that beats a texture upload and a
        // GL draw, which on a software GL costs several times the frame. The
        // environment may still ask for the texture path.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        videoReady_ = SDL_Init(SDL_INIT_VIDEO) == 0;
        // Kept as the reference for pumpEvents, which looks for changes against it, and for frame
        // pacing.
        if (videoReady_)
            SDL_GetDesktopDisplayMode(0, &desktop_);
    }

    ~SdlHost() override
    {
        // Audio has to stop before SDL_Quit; the member's own destructor runs only after this
        // body.
        audio_.close();
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    std::vector<RECT> monitors() override
    {
        std::vector<RECT> list;
        int count = videoReady_ ? SDL_GetNumVideoDisplays() : 0;
        for (int i = 0; i < count; ++i) {
            SDL_Rect bounds;
            // A display whose bounds cannot be read is left out, so the list may be shorter than
            // the count.
            if (SDL_GetDisplayBounds(i, &bounds) == 0)
                list.push_back(toRect(bounds));
        }
        return list;
    }

    RECT workArea() override
    {
        SDL_Rect area{0, 0, 0, 0};
        // Without usable bounds the whole display counts as the work area; without video the
        // rectangle stays empty.
        if (videoReady_ && SDL_GetDisplayUsableBounds(0, &area) != 0)
            SDL_GetDisplayBounds(0, &area);
        return toRect(area);
    }

    int desktopRefresh() override { return videoReady_ ? desktop_.refresh_rate : 0; }

    bool hasTouchScreen() override
    {
        int count = videoReady_ ? SDL_GetNumTouchDevices() : 0;
        // Only direct devices count, where the finger touches the picture itself; a trackpad is of
        // another type.
        for (int i = 0; i < count; ++i)
            if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT)
                return true;
        return false;
    }

    std::vector<DisplayMode> displayModes() override
    {
        std::vector<DisplayMode> modes;
        int count = videoReady_ ? SDL_GetNumDisplayModes(0) : 0;
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            // Four bytes per pixel selects the 32-bit modes, including those with an unused fourth
            // byte. An unknown refresh is given as 60.
            if (SDL_GetDisplayMode(0, i, &mode) == 0 && SDL_BYTESPERPIXEL(mode.format) == 4)
                modes.push_back({mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60});
        }
        return modes;
    }

    bool createWindow(WindowRecord& record) override
    {
        // A second window is refused, since window_ and windowId_ can follow only one.
        if (!videoReady_ || window_)
            return false;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (record.style & WS_THICKFRAME)
            flags |= SDL_WINDOW_RESIZABLE;
        // WS_CAPTION is made of two style bits, and a window with just one of them has no title
        // bar, so the whole mask is compared.
        if ((record.style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        // SDL places a window by its client corner, and a size of zero is raised to 1.
        window_ = SDL_CreateWindow(utf16ToUtf8(record.title).c_str(), clientX(record), clientY(record),
                                   std::max(1, record.clientWidth), std::max(1, record.clientHeight), flags);
        if (!window_)
            return false;
        windowId_ = SDL_GetWindowID(window_);
        if (const IconResource* icon = iconFromHandle(record.icon)) {
            // The surface only borrows the icon's pixels. SDL_SetWindowIcon takes its own copy, so
            // the surface can be freed right after it.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint32_t*>(icon->pixels.data()), icon->width, icon->height, 32, icon->width * 4,
                SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                SDL_SetWindowIcon(window_, surface);
                SDL_FreeSurface(surface);
            }
        }
        // Frames are drawn in software, so they go straight into the window's
        // own surface: one copy, and SDL shows it the cheapest way the display
        // has (shared memory on a plain X server, a texture where the GPU
        // driver is fast). It is made while the window is still hidden: a
        // surface that needs another kind of window recreates it, and a window
        // already shown would be mapped twice, a second top-level window for a
        // moment.
        SDL_GetWindowSurface(window_);
        // SDL_TEXTINPUT events come only while text input is on, and WM_CHAR messages are made
        // from them.
        SDL_StartTextInput();
        return true;
    }

    void updateWindow(WindowRecord& record) override
    {
        if (!window_)
            return;
        SDL_SetWindowTitle(window_, utf16ToUtf8(record.title).c_str());
        SDL_SetWindowBordered(window_, (record.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(window_, (record.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
        // In these states the window manager decides the geometry, so the recorded size and
        // position are not applied.
        if (record.maximized || record.minimized)
            return;
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Only real differences are passed on, so a size or position that came from the window
        // manager, and is therefore already on record, is not requested again.
        if (w != record.clientWidth || h != record.clientHeight)
            SDL_SetWindowSize(window_, std::max(1, record.clientWidth), std::max(1, record.clientHeight));
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        if (x != clientX(record) || y != clientY(record))
            SDL_SetWindowPosition(window_, clientX(record), clientY(record));
    }

    void showWindow(WindowRecord&) override
    {
        if (window_)
            SDL_ShowWindow(window_);
    }
    void minimizeWindow(WindowRecord&) override
    {
        if (window_)
            SDL_MinimizeWindow(window_);
    }
    void maximizeWindow(WindowRecord&) override
    {
        if (window_)
            SDL_MaximizeWindow(window_);
    }
    void restoreWindow(WindowRecord&) override
    {
        if (window_)
            SDL_RestoreWindow(window_);
    }
    void raiseWindow(WindowRecord&) override
    {
        if (window_)
            SDL_RaiseWindow(window_);
    }

    // Full screen covers the desktop; frames of another size are scaled.
    void setFullScreen(WindowRecord&, bool on) override
    {
        if (window_)
            SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    void captureMouse(bool on) override
    {
        if (videoReady_)
            SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }

    void showCursor(bool shown) override
    {
        if (videoReady_)
            SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }

    bool cursorPosition(POINT& screen) override
    {
        if (!videoReady_)
            return false;
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        screen = {x, y};
        return true;
    }

    void pumpEvents() override
    {
        if (!videoReady_)
            return;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            translate(event);
        // A mode change is found by comparing with the last mode seen. desktop_ is replaced before
        // the report, so a handler asking for the refresh gets the new one and the same change is
        // reported once.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 &&
            (mode.w != desktop_.w || mode.h != desktop_.h || mode.refresh_rate != desktop_.refresh_rate)) {
            desktop_ = mode;
            hostDisplayChanged(mode.w, mode.h);
        }
    }

    bool waitEvents(DWORD milliseconds) override
    {
        // The null event leaves what arrives in SDL's queue for pumpEvents to read. An INFINITE
        // wait becomes -1 here, which SDL takes as no limit.
        if (videoReady_)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
        else
            SDL_Delay(milliseconds);
        return true;
    }

    void present(WindowRecord&, const std::uint32_t* pixels, int width, int height) override
    {
        // Asked for on each frame, because a surface obtained earlier is no longer valid once the
        // window has been resized.
        SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        if (!surface || width <= 0 || height <= 0)
            return;
        showFrame(*surface, pixels, width, height);
        SDL_UpdateWindowSurface(window_);
        paceFrame();
        // Frames are counted once shown and paced; one dropped by the check above is not counted,
        // so it does not bring quitAfterFrames closer.
        ++frames_;
        notifyPresented(frames_);
        if (options().quitAfterFrames > 0 && frames_ == options().quitAfterFrames)
            hostCloseRequested();
    }

    int messageBox(const std::u16string& text, const std::u16string& caption, UINT type) override
    {
        bool yesNo = (type & MB_YESNO) == MB_YESNO;
        std::string message = utf16ToUtf8(text);
        std::string title = utf16ToUtf8(caption);
        // The button ids are the Windows answers themselves, so SDL's answer is returned without
        // translation. Enter picks Yes and Escape picks No.
        SDL_MessageBoxButtonData yesNoButtons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
        };
        SDL_MessageBoxButtonData okButton[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
        };
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.title = title.c_str();
        box.message = message.c_str();
        box.numbuttons = yesNo ? 2 : 1;
        box.buttons = yesNo ? yesNoButtons : okButton;
        int answer = 0;
        // SDL answers -1 when the box is closed without a button, hence the test for a positive
        // id.
        if (videoReady_ && SDL_ShowMessageBox(&box, &answer) == 0 && answer > 0)
            return answer;
        // With no answer from a box the text goes to stderr and the call returns Yes or OK, so a
        // run without a display does not stall.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        return yesNo ? IDYES : IDOK;
    }

    bool openAudio(AudioPull pull) override { return audio_.open(pull); }
    void closeAudio() override { audio_.close(); }
    int audioLatencyFrames() override { return audio_.latencyFrames(); }

private:
    // The record holds the outer corner and SDL the client corner; hostMoved makes the opposite
    // conversion.
    static int clientX(const WindowRecord& record) { return record.x + frameWidth(record.style); }
    static int clientY(const WindowRecord& record)
    {
        return record.y + frameHeight(record.style) + captionHeight(record.style);
    }

    // A frame of the window's size in a 32-bit surface is copied row by row
    // (the X8 byte of RGB888 takes the frame's alpha, which nothing shows);
    // any other (full screen over a larger desktop, another format) is
    // converted and scaled to the whole surface, nearest texel.
    static void showFrame(SDL_Surface& surface, const std::uint32_t* pixels, int width, int height)
    {
        Uint32 format = surface.format->format;
        if (surface.w == width && surface.h == height &&
            (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888)) {
            if (SDL_LockSurface(&surface) != 0)
                return;
            auto* row = static_cast<std::uint8_t*>(surface.pixels);
            // The surface's rows may be padded, so its pitch sets the step while the source
            // advances by exactly width pixels.
            for (int y = 0; y < height; ++y, row += surface.pitch)
                std::memcpy(row, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                            static_cast<std::size_t>(width) * 4);
            SDL_UnlockSurface(&surface);
            return;
        }
        // This surface wraps the caller's pixels without copying them and is freed before
        // returning, so they need to last only for the call.
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height,
                                                                32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!frame)
            return;
        // A surface with alpha blends by default, and frame pixels with alpha 0 would then leave
        // the old picture in place.
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(frame, nullptr, &surface, nullptr);
        SDL_FreeSurface(frame);
    }

    // The window surface is shown without waiting for the display's refresh,
    // so the frame period is waited out here.
    void paceFrame()
    {
        int refresh = desktop_.refresh_rate > 1 ? desktop_.refresh_rate : 60;
        // Whole milliseconds: 60 Hz gives 16 and 144 Hz gives 6. At 60 Hz a frame that comes 10 ms
        // after the last one waits 6 more; one that comes 20 ms after does not wait.
        Uint64 period = 1000 / static_cast<Uint64>(refresh);
        Uint64 now = SDL_GetTicks64();
        if (lastPresent_ != 0 && now - lastPresent_ < period)
            SDL_Delay(static_cast<Uint32>(period - (now - lastPresent_)));
        // The clock is read again after the delay, so the next period starts from here and a late
        // frame is not made up for by shorter ones.
        lastPresent_ = SDL_GetTicks64();
    }

    WindowRecord* record() { return mainWindowRecord(); }

    void translateWindowEvent(const SDL_WindowEvent& event)
    {
        WindowRecord* window = record();
        if (!window)
            return;
        int w = 0;
        int h = 0;
        // The maximised and restored events carry no size, so it is read from the window.
        SDL_GetWindowSize(window_, &w, &h);
        switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            hostResized(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            hostMinimized();
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            hostMaximized(w, h);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Skipped when the record is already in the normal state, because hostRestored reports
            // a size even when nothing has changed.
            if (window->minimized || window->maximized)
                hostRestored(w, h);
            break;
        case SDL_WINDOWEVENT_MOVED:
            hostMoved(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            hostExposed();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hostFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            hostFocus(false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            hostMouseLeft();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            hostCloseRequested();
            break;
        default:
            break;
        }
    }

    void translateTouch(const SDL_TouchFingerEvent& finger, DWORD flags)
    {
        WindowRecord* window = record();
        if (!window)
            return;
        // SDL's finger ids are 64 bits wide and a contact id is a DWORD, so each finger gets the
        // next number, from 1 up, and keeps it until it is lifted.
        auto found = fingers_.find(finger.fingerId);
        if (found == fingers_.end())
            found = fingers_.emplace(finger.fingerId, ++lastFinger_).first;
        TOUCHINPUT input{};
        // SDL gives the finger's place as a fraction of the window: 0.5 across a client area 800
        // wide that starts at 100 gives (100 + 400) * 100 = 50000.
        input.x = static_cast<LONG>((clientX(*window) + finger.x * static_cast<float>(window->clientWidth)) * 100);
        input.y = static_cast<LONG>((clientY(*window) + finger.y * static_cast<float>(window->clientHeight)) * 100);
        input.dwID = found->second;
        input.dwFlags = flags;
        input.dwTime = finger.timestamp;
        // The id has been copied into the input by now, so the entry can go; the next touch gets a
        // fresh number even if SDL uses its id again.
        if (flags & TOUCHEVENTF_UP)
            fingers_.erase(found);
        postTouch({input});
    }

    void translate(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.windowID == windowId_)
                translateWindowEvent(event.window);
            break;
        // SDL also raises this for an interrupt signal, so such an end reaches the program as an
        // ordinary close request.
        case SDL_QUIT:
            hostCloseRequested();
            break;
        case SDL_MOUSEMOTION:
            // SDL makes mouse events out of touches too; the signature lets the program tell them
            // from a real mouse, as it would on Windows.
            postMouseMove(event.motion.x, event.motion.y,
                          event.motion.which == SDL_TOUCH_MOUSEID ? kTouchMouseSignature : 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Other buttons become -1, which postMouseButton ignores.
            int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
            postMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y,
                            event.button.which == SDL_TOUCH_MOUSEID ? kTouchMouseSignature : 0);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool extended = false;
            int key = virtualKey(event.key.keysym.sym, extended);
            // A key without a Windows code gives no key message, but text it types still arrives
            // through SDL_TEXTINPUT.
            if (key == 0)
                break;
            bool down = event.type == SDL_KEYDOWN;
            postKey(key, down, (event.key.keysym.mod & KMOD_ALT) != 0, event.key.repeat != 0, extended);
            // The Help key also sends the help command, after its key message has been queued and
            // only on the first press, not on repeats.
            if (down && key == VK_HELP && event.key.repeat == 0)
                sendAppCommand(APPCOMMAND_HELP);
            break;
        }
        case SDL_TEXTINPUT:
            // SDL delivers UTF-8. A character outside the basic plane becomes two UTF-16 units and
            // so two WM_CHAR messages.
            postText(utf8ToUtf16(event.text.text));
            break;
        case SDL_FINGERDOWN:
            translateTouch(event.tfinger, TOUCHEVENTF_DOWN | TOUCHEVENTF_INRANGE | TOUCHEVENTF_PRIMARY);
            break;
        case SDL_FINGERMOTION:
            translateTouch(event.tfinger, TOUCHEVENTF_MOVE | TOUCHEVENTF_INRANGE);
            break;
        case SDL_FINGERUP:
            translateTouch(event.tfinger, TOUCHEVENTF_UP);
            break;
        default:
            break;
        }
    }

    bool videoReady_ = false;
    SDL_DisplayMode desktop_{};
    SDL_Window* window_ = nullptr;
    Uint32 windowId_ = 0;
    // Time of the last shown frame in SDL ticks; 0 means none yet, so the first frame is not
    // delayed.
    Uint64 lastPresent_ = 0;
    int frames_ = 0;
    std::map<SDL_FingerID, DWORD> fingers_;
    // The contact number given out last; it only grows, so fingers that are down together never
    // share one.
    DWORD lastFinger_ = 0;
    SdlAudio audio_;
};

} // namespace

Host* makeSdlHost()
{
    return new SdlHost();
}

} // namespace compat
