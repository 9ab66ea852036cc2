#pragma once

namespace kesto {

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
