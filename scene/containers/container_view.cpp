// The view of a container: its size and centre, kept within the zoom limits
// and the bounds that panning allows.

#include "core/float_convert.h"
#include "scene/containers/sprite_container.h"

#include <cstdint>

namespace kesto {
namespace {

// The view's size on one axis against the container's, within the limits.
void clampSize(float& viewSize, unsigned containerSize, float zoomMin, float zoomMax)
{
    float size = static_cast<float>(containerSize);
    float ratio = viewSize / size;
    if (ratio < zoomMin)
        viewSize = zoomMin * size;
    else if (ratio > zoomMax)
        viewSize = zoomMax * size;
}

// The view's centre on one axis within [low, high]: centred between bounds
// narrower than the view, else moved back inside.
void clampCentre(float& centre, float viewSize, int low, int high)
{
    std::int64_t size = floatToInt(viewSize);
    if (std::int64_t{high} - low < size) {
        centre = (static_cast<float>(low) + static_cast<float>(high)) * 0.5f;
        return;
    }
    std::int64_t start = floatToInt(centre - viewSize * 0.5f);
    if (start < low) {
        centre += static_cast<float>(low - start);
        return;
    }
    std::int64_t end = floatToInt(static_cast<float>(start) + viewSize);
    if (high < end)
        centre -= static_cast<float>(end - high);
}

} // namespace

void SpriteContainer::setView(const ContainerView* newView)
{
    if (newView) {
        view = *newView;
    } else {
        view = centredView(static_cast<float>(width), static_cast<float>(height));
    }
    // A view without height keeps the aspect it had.
    if (view.height != 0.0f)
        aspect = view.width / view.height;
}

void SpriteContainer::setZoomLimits(float minimum, float maximum)
{
    zoomMin = minimum;
    zoomMax = maximum;
    clampView();
}

void SpriteContainer::limitZoom(float minimum, float maximum)
{
    zoomMin = minimum;
    zoomMax = maximum;
    if (panPointers[0])
        clampView();
}

void SpriteContainer::clampView()
{
    clampSize(view.width, width, zoomMin, zoomMax);
    clampSize(view.height, height, zoomMin, zoomMax);
    clampCentre(view.centerX, view.width, viewBounds.left, viewBounds.right);
    clampCentre(view.centerY, view.height, viewBounds.top, viewBounds.bottom);
}

void SpriteContainer::enablePan(bool rotate, const IntRect& bounds)
{
    rotateEnabled = rotate;
    panEnabled = true;
    panPointers[0] = panPointers[1] = nullptr;
    viewBounds = bounds;
}

void SpriteContainer::disablePan()
{
    panEnabled = false;
    rotateEnabled = false;
    panPointers[0] = panPointers[1] = nullptr;
}

} // namespace kesto
