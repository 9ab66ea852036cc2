/*
 * Remembers the view being drawn in as one process-wide state, and gives the renderer a copy
 * turned to the screen orientation. The readers hand back the unturned view, so the turning stays
 * confined to the projection.
 */
#include "scene/containers/current_view.h"

#include "core/view_layout.h"
#include "platform/render/renderer.h"

namespace kesto::App {
namespace {

// The view last drawn in, unturned, and its logical size.
struct CurrentView {
    ContainerView view;
    int logicalWidth = 0;
    int logicalHeight = 0;
};

CurrentView& current()
{
    static CurrentView state;
    return state;
}

} // namespace

void setCurrentView(const ContainerView& view, int width, int height)
{
    ContainerView rotated = view;
    // Only the up vector turns; centre and size stay as given. An up of (0, 1) becomes (-1, 0) for
    // right, (0, -1) for down and (1, 0) for left.
    switch (orientation()) {
    case kOrientationRight:
        rotated.upX = -view.upY;
        rotated.upY = view.upX;
        break;
    case kOrientationDown:
        rotated.upX = -view.upX;
        rotated.upY = -view.upY;
        break;
    case kOrientationLeft:
        rotated.upX = view.upY;
        rotated.upY = -view.upX;
        break;
    default:
        break;
    }
    setViewProjection(rotated);
    CurrentView& state = current();
    state.view = view;
    state.logicalWidth = width;
    state.logicalHeight = height;
}

const ContainerView& currentView()
{
    return current().view;
}

int logicalWidth()
{
    return current().logicalWidth;
}

int logicalHeight()
{
    return current().logicalHeight;
}

} // namespace kesto::App
