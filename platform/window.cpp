/*
 * Keeps the main window's state and settings as plain data and works out from them the client size
 * to lay out in.
 */
#include "platform/window.h"

#include "core/app.h"

namespace kesto {
namespace {

Window* theWindow = nullptr;

} // namespace

Window* mainWindow()
{
    return theWindow;
}

WindowSettings& windowSettings()
{
    static WindowSettings settings;
    return settings;
}

// Records the size as the restored one; the maximized size and the mode flags stay as they are.
void Window::setClientSize(Window* window, int clientWidth, int clientHeight, unsigned)
{
    window->restoredWidth = clientWidth;
    window->restoredHeight = clientHeight;
}

void Window::setFullScreen(bool on, Window* window)
{
    // While this is set, getWindowClientSize passes over the full-screen mode's size.
    window->switching = true;
    window->fullScreen = on;
    window->switching = false;
}

void Window::showMaximized(Window* window, bool maximized)
{
    window->maximized = maximized;
}

void getWindowClientSize(int& width, int& height)
{
    const Window* window = mainWindow();
    const WindowSettings& settings = windowSettings();
    if (!window) {
        width = settings.clientWidth;
        // With a mode width of 0, full screen falls through to the maximized or restored size, so
        // a restored 800 by 600 is still reported.
        height = settings.clientHeight;
    } else if (window->fullScreen && !window->switching && settings.fullScreenModeWidth > 0) {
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

void updateSystemCursorVisibility() {}

std::string userLanguageCode()
{
    return "en";
}

} // namespace kesto
