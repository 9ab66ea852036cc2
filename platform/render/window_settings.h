#pragma once

namespace kesto {

inline constexpr int kWindowPositionUnset = 0x100000;
// The windowed client size of a game that names none.
inline constexpr int kDefaultClientWidth = 800;
inline constexpr int kDefaultClientHeight = 600;
// The largest client side a window has: its sizes travel as 16-bit halves.
inline constexpr int kMaxClientSide = 0xFFFF;

// What the configuration asks of the window; read when the window is created.
struct WindowSettings {
    int clientWidth = kDefaultClientWidth;
    int clientHeight = kDefaultClientHeight;
    // The game's own size, which a stored size that the display or the
    // renderer cannot take gives way to.
    int defaultClientWidth = kDefaultClientWidth;
    int defaultClientHeight = kDefaultClientHeight;
    int x = kWindowPositionUnset;
    int y = kWindowPositionUnset;
    bool allowResize = false;
    bool startFullScreen = false;
    bool startMaximized = false;
    // The chosen full-screen display mode (all 0 until one is chosen).
    int fullScreenModeWidth = 0;
    int fullScreenModeHeight = 0;
    unsigned fullScreenModeNumerator = 0;
    unsigned fullScreenModeDenominator = 0;
    unsigned fullScreenModeRefresh = 0;
    unsigned fullScreenModeFramePeriod = 0;
    bool rendererExists = false;
};

WindowSettings& windowSettings();

} // namespace kesto
