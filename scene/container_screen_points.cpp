/*
 * Converts integer points between a container's view space and the pixels of the letterboxed
 * display, each axis on its own. Both directions first reduce the view's centre and size to a
 * start and an extent, then scale by the ratio of the two extents. The products are formed in 64
 * bits and only the result is clamped to int.
 */
#include "core/app.h"
#include "core/float_convert.h"
#include "scene/sprite_container.h"

#include <cstdint>

namespace kesto {
namespace {

// One axis of the view: its first coordinate and its size, truncated.
struct Axis {
    std::int64_t start;
    std::int64_t size;
};

Axis axisOf(float center, float size)
{
    return Axis{floatToInt(center - size / 2), floatToInt(size)};
}

int saturate(std::int64_t value)
{
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

// A view or display without extent maps nothing: the point stays.
int toScreen(int p, Axis axis, std::int64_t display)
{
    // Multiplying before dividing keeps the precision: with start 100, size 800 and display 1600,
    // p = 300 gives 200 * 1600 / 800 = 400.
    return axis.size == 0 ? p : saturate((p - axis.start) * display / axis.size);
}

int fromScreen(int p, Axis axis, std::int64_t display)
{
    return display == 0 ? p : saturate(axis.start + axis.size * p / display);
}

} // namespace

IntPoint SpriteContainer::toScreenPoint(IntPoint point) const
{
    const LetterboxRect& display = App::letterbox();
    return IntPoint{toScreen(point.x, axisOf(view.centerX, view.width), display.right - display.left),
                    toScreen(point.y, axisOf(view.centerY, view.height), display.bottom - display.top)};
}

IntPoint SpriteContainer::fromScreenPoint(IntPoint point) const
{
    const LetterboxRect& display = App::letterbox();
    return IntPoint{fromScreen(point.x, axisOf(view.centerX, view.width), display.right - display.left),
                    fromScreen(point.y, axisOf(view.centerY, view.height), display.bottom - display.top)};
}

} // namespace kesto
