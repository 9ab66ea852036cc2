// The mappings between a container's view space and the pixels of the
// letterboxed display area, per axis:
//   display = (p - (centre - viewSize / 2)) x displaySize / viewSize
//   view    = centre - viewSize / 2 + p x viewSize / displaySize
// A view or display without extent maps nothing: the point stays.

#include "core/float_convert.h"
#include "core/view_layout.h"
#include "scene/containers/sprite_container.h"

#include <cstdint>

namespace kesto {
namespace {

// One axis of the view: its first coordinate and its size.
struct Axis {
    float start;
    float size;
};

Axis xAxis(const ContainerView& view)
{
    return Axis{view.centerX - view.width / 2, view.width};
}

Axis yAxis(const ContainerView& view)
{
    return Axis{view.centerY - view.height / 2, view.height};
}

int displayWidth()
{
    const LetterboxRect& box = App::letterbox();
    return box.right - box.left;
}

int displayHeight()
{
    const LetterboxRect& box = App::letterbox();
    return box.bottom - box.top;
}

float toScreenAxis(float p, Axis axis, int display)
{
    return axis.size == 0.0f ? p : (p - axis.start) * static_cast<float>(display) / axis.size;
}

float fromScreenAxis(float p, Axis axis, int display)
{
    return display == 0 ? p : axis.start + p * axis.size / static_cast<float>(display);
}

// The integer forms work on the truncated start and size.
int toScreenAxis(int p, Axis axis, int display)
{
    std::int64_t size = floatToInt(axis.size);
    return size == 0 ? p : saturate((p - std::int64_t{floatToInt(axis.start)}) * display / size);
}

int fromScreenAxis(int p, Axis axis, int display)
{
    return display == 0 ? p
                        : saturate(floatToInt(axis.start) + std::int64_t{floatToInt(axis.size)} * p / display);
}

} // namespace

KestoPoint SpriteContainer::toScreen(KestoPoint point) const
{
    return KestoPoint{toScreenAxis(point.x, xAxis(view), displayWidth()),
                      toScreenAxis(point.y, yAxis(view), displayHeight())};
}

KestoPoint SpriteContainer::fromScreen(KestoPoint point) const
{
    return KestoPoint{fromScreenAxis(point.x, xAxis(view), displayWidth()),
                      fromScreenAxis(point.y, yAxis(view), displayHeight())};
}

IntPoint SpriteContainer::toScreenPoint(IntPoint point) const
{
    return IntPoint{toScreenAxis(point.x, xAxis(view), displayWidth()),
                    toScreenAxis(point.y, yAxis(view), displayHeight())};
}

IntPoint SpriteContainer::fromScreenPoint(IntPoint point) const
{
    return IntPoint{fromScreenAxis(point.x, xAxis(view), displayWidth()),
                    fromScreenAxis(point.y, yAxis(view), displayHeight())};
}

void SpriteContainer::fromScreenPointInPlace(IntPoint& point) const
{
    point = fromScreenPoint(point);
}

} // namespace kesto
