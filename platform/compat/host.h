#pragma once

// The host under the compat layer: a real desktop through SDL2, or the null
// host (headless, deterministic). Everything above it is shared, so tests
// run the same code as the program.
//
// The host keeps the native side of each window in step with its record and
// reports what happens to it (size, focus, close, input) through the
// functions of host_events.h, from inside pumpEvents.

#include "platform/compat/testing.h"
#include "platform/compat/win32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace compat {

struct WindowRecord;

// Fills `frames` interleaved stereo frames.
using AudioPull = void (*)(std::int16_t* stereo, int frames);

class Host {
public:
    virtual ~Host() = default;

    // Displays: the bounds of each monitor (the primary first), the primary's
    // work area and its refresh in Hz (0 when unknown).
    virtual std::vector<RECT> monitors() = 0;
    virtual RECT workArea() = 0;
    virtual int desktopRefresh() = 0;
    // Whether a direct-touch screen is attached.
    virtual bool hasTouchScreen() = 0;
    // The primary monitor's 32-bit display modes.
    virtual std::vector<DisplayMode> displayModes() = 0;

    // Windows: created hidden at the record's client rectangle.
    virtual bool createWindow(WindowRecord& window) = 0;
    // The record's title, style, client position and size have changed.
    virtual void updateWindow(WindowRecord& window) = 0;
    virtual void showWindow(WindowRecord& window) = 0;
    virtual void minimizeWindow(WindowRecord& window) = 0;
    virtual void maximizeWindow(WindowRecord& window) = 0;
    virtual void restoreWindow(WindowRecord& window) = 0;
    virtual void raiseWindow(WindowRecord& window) = 0;
    // A full-screen device presents over the whole display (frames are
    // scaled to it); off returns the window to its place.
    virtual void setFullScreen(WindowRecord& window, bool on) = 0;

    // The mouse: capture, the cursor's visibility and its screen position
    // (false when it cannot be known).
    virtual void captureMouse(bool on) = 0;
    virtual void showCursor(bool shown) = 0;
    virtual bool cursorPosition(POINT& screen) = 0;

    // Turns what happened since the last call into messages.
    virtual void pumpEvents() = 0;
    // Waits until something may have happened, at most the given time; false
    // when nothing can arrive from the host (a headless run with no input
    // left to deliver).
    virtual bool waitEvents(DWORD milliseconds) = 0;

    // Shows a frame of 0xAARRGGBB pixels scaled to the window's client area,
    // paced to the display's refresh.
    virtual void present(WindowRecord& window, const std::uint32_t* pixels, int width, int height) = 0;

    // A modal message box; the answer is IDOK, IDYES or IDNO.
    virtual int messageBox(const std::u16string& text, const std::u16string& caption, UINT type) = 0;

    // The sound output: 48000 Hz stereo, fed by `pull` with 16-bit frames
    // (from the host's audio thread, if it has one); false when no output
    // opens. Closing stops the pulls before it returns.
    virtual bool openAudio(AudioPull pull) = 0;
    virtual void closeAudio() = 0;
    // Output frames between what was pulled and what is heard.
    virtual int audioLatencyFrames() = 0;
};

// The host in use; the null host until another is installed.
Host& host();
void installHost(Host* newHost);

} // namespace compat
