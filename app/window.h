#pragma once

#include "platform/compat/win32.h"
#include "platform/render/display.h"
#include "platform/render/window_settings.h"

#include <cstdint>
#include <map>
#include <string>

namespace kesto {

class Pointer;

// The one main window; null before it exists.
struct Window {
    HWND hwnd = nullptr;
    HHOOK modalHook = nullptr;
    std::u16string title;
    // The restored (windowed) client size.
    int restoredWidth = kDefaultClientWidth;
    int restoredHeight = kDefaultClientHeight;
    int maximizedWidth = 0;
    int maximizedHeight = 0;
    int rememberedX = kWindowPositionUnset;
    int rememberedY = kWindowPositionUnset;
    int x = 0;
    int y = 0;
    bool fullScreen = false;
    bool switching = false;
    bool fullScreenSuspended = false;
    bool maximized = false;
    bool resizable = false;
    DWORD windowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    bool ignoreStyleChange = false;
    Pointer* mousePointer = nullptr;
    bool trackingMouseLeave = false;
    bool mouseOutside = false;
    std::map<std::uint32_t, Pointer*> touchPointers;

    // Fills the fields from the remembered defaults and creates the platform
    // window; hwnd stays null when that failed.
    static Window* create();
    // The fields the window settings give: the title, the restored client
    // size, the remembered position and whether it may be resized.
    static void takeSettings(Window* window);
    // The outer rectangle for a client size, placed at the remembered position
    // when it lies on the monitors, else centred in the work area.
    static void frameForClient(Window* window, bool fullScreen, int clientWidth, int clientHeight, int& x, int& y,
                               int& width, int& height);
    // Moves and sizes the window so that its windowed client area has that size.
    static void setClientSize(Window* window, int clientWidth, int clientHeight, unsigned placementFlags);
    static void applyStyle(Window* window, bool fullScreen);
    static void setFullScreen(bool on, Window* window);
    static bool suspendFullScreen(Window* window);
    static bool resumeFullScreen(Window* window);
    static void setMaximized(Window* window, bool on);
    // The client area took a new size (a WM_SIZE kind and the packed size):
    // remembered as the restored or maximized size unless full screen, then
    // the view is laid out again and the renderer fits it. Nothing while
    // minimized.
    static void onSized(Window* window, int sizeType, std::uint32_t packedSize);
    static void updateTitle(Window* window);
    static void showAndCreateMousePointer(Window* window);
    static bool isClientVisible(Window* window);
};

Window* mainWindow();
void setMainWindow(Window* window);

// Registers the window class and reads the desktop's refresh rate.
bool registerWindowClass(HINSTANCE instance);
// The text of a string resource; false (text unchanged) when it is missing.
bool loadStringResource(UINT id, std::u16string& text);
int pressedMouseButtonCount();

inline constexpr const char16_t* kWindowClassName = u"KestoQWT_WndClass";
inline constexpr UINT kStringClickToReturn = 3000;
inline constexpr UINT kStringDirectXError = 3001;

// The window's messages, and the hook that ticks the engine during modal loops.
LRESULT windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT modalLoopFilter(int code, WPARAM wParam, LPARAM lParam);

} // namespace kesto
