#pragma once

namespace kesto {

// One candidate of a display-mode enumeration; all 0 while empty.
struct DisplayModeCandidate {
    unsigned width = 0;
    unsigned height = 0;
    unsigned numerator = 0;
    unsigned denominator = 0;
    unsigned refresh = 0;
};

// The modes kept from one enumeration of the adapter's display modes.
struct DisplayModeChoice {
    // Near the desktop's refresh and the preferred height; the widest.
    DisplayModeCandidate preferredHeight;
    // Near the desktop's refresh and exactly the desktop's size; the last.
    DisplayModeCandidate desktopSize;
    // 57 to 63 Hz; the largest area.
    DisplayModeCandidate largest57to63;
    DisplayModeCandidate fastestRefresh;
    DisplayModeCandidate largestArea;
};

// Adds one mode to the choice.
void scoreDisplayMode(unsigned height, DisplayModeChoice& choice, unsigned refresh, unsigned width,
                      unsigned numerator, unsigned denominator);
// Makes the first candidate that qualifies the chosen full-screen mode (the
// window settings' mode); with none, the previous choice stays.
void chooseDisplayMode(const DisplayModeChoice& choice);

} // namespace kesto
