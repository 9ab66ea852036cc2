#pragma once

namespace kesto {

// The part of the client area that shows the logical view, in client pixels.
struct LetterboxRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Screen orientations, as bits of the allowed set.
enum Orientation : int { kOrientationUp = 1, kOrientationRight = 2, kOrientationDown = 4, kOrientationLeft = 8 };

// How the application lays the logical view out in the window: where it
// shows and which way up. The renderer and the scene draw and hit-test by it.
struct ViewLayout {
    int orientation = kOrientationUp;
    LetterboxRect letterbox;
};

ViewLayout& viewLayout();

namespace App {

const LetterboxRect& letterbox();
int orientation();

} // namespace App
} // namespace kesto
