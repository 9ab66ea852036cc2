#pragma once

namespace kesto {

// What the scripts may ask of the window and the view layout. The
// application owns both and fills these in at start-up; until then the
// display reads as windowed, landscape and of no stored size, and a switch
// does nothing.
struct DisplayHooks {
    void (*setFullscreen)(bool on) = nullptr;
    bool (*isFullscreen)() = nullptr;
    // The stored windowed client size; before the window exists, the size it
    // will start with.
    void (*windowedSize)(int& width, int& height) = nullptr;
    bool (*isLandscape)() = nullptr;
};

void registerDisplayHooks(const DisplayHooks& hooks);

namespace Display {

void setFullscreen(bool on);
bool isFullscreen();
void windowedSize(int& width, int& height);
bool isLandscape();

} // namespace Display
} // namespace kesto
