/*
 * Converts window positions into view pixels from the window size, orientation and letterbox read
 * at each call, keeping no state between calls.
 */
#include "scene/input/client_to_view.h"

#include "core/view_layout.h"
#include "platform/render/display.h"

namespace kesto::App {

IntPoint clientToView(int x, int y)
{
    int w = 0;
    int h = 0;
    getWindowClientSize(w, h);
    IntPoint point;
    switch (orientation()) {
    case kOrientationUp:
        point = {x, y};
        break;
    case kOrientationRight:
        point = {y, w - x};
        break;
    case kOrientationDown:
        point = {w - x, h - y};
        break;
    case kOrientationLeft:
        point = {h - y, x};
        break;
    default:
        point = {0, 0};
        break;
    }
    // Nothing is clamped: with box.left at 100, a turned x of 30 comes out as -70.
    const LetterboxRect& box = letterbox();
    point.x -= box.left;
    point.y -= box.top;
    return point;
}

} // namespace kesto::App
