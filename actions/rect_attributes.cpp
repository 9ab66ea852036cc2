/*
 * Turns corner and size attributes into the edges of a rectangle.
 */
#include "actions/rect_attributes.h"

#include "core/float_convert.h"
#include "core/xml_element.h"

#include <cstdint>

namespace kesto {

void readRectAttributes(const XmlElement& element, IntRect& out)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    element.readInt("x", x, 0);
    element.readInt("y", y, 0);
    element.readInt("width", width, 0);
    element.readInt("height", height, 0);
    out.left = x;
    // The sum is widened first: x 2147483647 with width 1 gives 2147483648, which saturate brings
    // back to 2147483647. A negative width leaves right below left.
    out.right = saturate(std::int64_t{x} + width);
    out.top = y;
    out.bottom = saturate(std::int64_t{y} + height);
}

} // namespace kesto
