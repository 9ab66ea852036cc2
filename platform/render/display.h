#pragma once

#include <string>

namespace kesto {

// The window as the drawing side sees it. The window itself belongs to the
// application, which points the display at these answers while its window
// exists.
struct DisplayWindow {
    // Whether the window shows full screen.
    bool (*isFullScreen)();
    // The client size the view is laid out in (see getWindowClientSize).
    void (*clientSize)(int& width, int& height);
    // Shows the title in the window's caption.
    void (*setTitle)(const std::u16string& title);
    // Leaves full screen for a window the player switched away from, and
    // returns to it; false when there was nothing to do.
    bool (*suspendFullScreen)();
    bool (*resumeFullScreen)();
};

// Null when there is no window.
void setDisplayWindow(const DisplayWindow* window);
bool isDisplayFullScreen();
// The window's full screen suspended or resumed; false without a window.
bool suspendDisplayFullScreen();
bool resumeDisplayFullScreen();
// Gives the window its title; nothing when there is no window.
void setDisplayTitle(const std::u16string& title);
// Shows or hides the system's own mouse cursor over the window.
void showSystemCursor(bool shown);

// The client size the view is laid out in: the full-screen mode's size in full
// screen (not while suspended), else the maximized size when maximized, else
// the restored size. Before the window exists, the configured windowed size.
void getWindowClientSize(int& width, int& height);

// The desktop's refresh (Hz) and frame period (whole milliseconds).
unsigned& desktopRefreshRate();
unsigned& desktopFramePeriod();
void readDesktopRefreshRate();
// While full screen, the chosen mode's; otherwise the desktop's.
unsigned displayFramePeriod();
unsigned displayRefreshRate();

} // namespace kesto
