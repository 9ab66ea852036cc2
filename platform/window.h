#pragma once

#include "platform/compat/win32.h"

#include <string>

namespace kesto {

// The one main window; null before it exists.
struct Window {
    HWND handle = nullptr;
    int restoredWidth = 0;
    int restoredHeight = 0;
    int maximizedWidth = 0;
    int maximizedHeight = 0;
    int x = 0;
    int y = 0;
    bool fullScreen = false;
    bool switching = false;
    bool maximized = false;

    // Moves and sizes the window so that its client area has that size.
    static void setClientSize(Window* window, int clientWidth, int clientHeight, unsigned placementFlags);
    static void setFullScreen(bool on, Window* window);
    // Shows the window maximized or restored.
    static void showMaximized(Window* window, bool maximized);
};

Window* mainWindow();

inline constexpr int kWindowPositionUnset = 0x100000;

// What the configuration asks of the window; read when the window is created.
struct WindowSettings {
    int clientWidth = 800;
    int clientHeight = 600;
    int x = kWindowPositionUnset;
    int y = kWindowPositionUnset;
    bool allowResize = false;
    bool startFullScreen = false;
    bool startMaximized = false;
    int fullScreenModeWidth = 0;
    int fullScreenModeHeight = 0;
    bool rendererExists = false;
};

WindowSettings& windowSettings();

// The client size the view is laid out in: the full-screen mode's size in full
// screen (not while switching), else the maximized size when maximized, else
// the restored size. Before the window exists, the configured windowed size.
void getWindowClientSize(int& width, int& height);

// Shows the system cursor when the platform's or the scripts' wish is set.
void updateSystemCursorVisibility();

// The two-letter code of the user's language.
std::string userLanguageCode();

} // namespace kesto
