#pragma once

namespace kesto {

// The two wishes for the system cursor: the platform's (outside the view, or
// where no cursor image is drawn) and the scripts'.
struct SystemCursorWishes {
    bool platformCursorWish = true;
    bool scriptCursorWish = false;
};

SystemCursorWishes& systemCursorWishes();

// Shows the system cursor when the platform's or the scripts' wish is set,
// else hides it. Called only when the combined wish changes, so the
// platform's display counter stays balanced.
void updateSystemCursorVisibility();

namespace App {

void setSystemCursorShown(bool shown);
void setPlatformCursorShown(bool shown);
bool isSystemCursorShown();
// The scripts' wish for the system cursor: while it is set no pointer draws
// its cursor image.
bool systemCursorRequested();

} // namespace App
} // namespace kesto
