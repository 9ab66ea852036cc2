/*
 * Answers window and desktop questions for the drawing side. Window calls go through one installed
 * table of function pointers, with a fallback while it is null. Refresh rate and frame period come
 * from the full-screen mode or from two static desktop values that readDesktopRefreshRate() sets
 * together.
 */
#include "platform/render/display.h"

#include "platform/compat/win32.h"
#include "platform/render/window_settings.h"

namespace kesto {
namespace {

const DisplayWindow* displayWindow = nullptr;

} // namespace

// Only the pointer is kept, so the table must stay alive until another pointer or null replaces
// it.
void setDisplayWindow(const DisplayWindow* window)
{
    displayWindow = window;
}

bool isDisplayFullScreen()
{
    return displayWindow && displayWindow->isFullScreen();
}

bool suspendDisplayFullScreen()
{
    return displayWindow && displayWindow->suspendFullScreen();
}

bool resumeDisplayFullScreen()
{
    return displayWindow && displayWindow->resumeFullScreen();
}

void setDisplayTitle(const std::u16string& title)
{
    if (displayWindow)
        displayWindow->setTitle(title);
}

void showSystemCursor(bool shown)
{
    // ShowCursor moves a counter rather than setting a flag, so two hides need two shows.
    ShowCursor(shown ? TRUE : FALSE);
}

void getWindowClientSize(int& width, int& height)
{
    if (displayWindow) {
        displayWindow->clientSize(width, height);
        return;
    }
    const WindowSettings& settings = windowSettings();
    width = settings.clientWidth;
    height = settings.clientHeight;
}

unsigned& desktopRefreshRate()
{
    static unsigned rate = 60;
    return rate;
}

unsigned& desktopFramePeriod()
{
    static unsigned period = 16;
    return period;
}

void readDesktopRefreshRate()
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    unsigned refresh = 0;
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        refresh = mode.dmDisplayFrequency;
    // Windows reports 0 or 1 for the hardware's default rate; 0 would also divide by zero below.
    if (refresh <= 1)
        refresh = 60;
    desktopRefreshRate() = refresh;
    // Rounded down: 60 Hz gives 16, 144 Hz gives 6.
    desktopFramePeriod() = 1000 / refresh;
}

unsigned displayFramePeriod()
{
    if (isDisplayFullScreen())
        return windowSettings().fullScreenModeFramePeriod;
    return desktopFramePeriod();
}

unsigned displayRefreshRate()
{
    if (isDisplayFullScreen())
        return windowSettings().fullScreenModeRefresh;
    return desktopRefreshRate();
}

} // namespace kesto
