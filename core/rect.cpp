/*
 * Fills an integer rectangle from four named values of an XML element, each read independently.
 */
#include "core/rect.h"

#include "core/xml_element.h"

namespace kesto {

void readIntRect(const XmlElement& element, IntRect& rect)
{
    element.readInt("left", rect.left, 0);
    element.readInt("right", rect.right, 0);
    element.readInt("top", rect.top, 0);
    element.readInt("bottom", rect.bottom, 0);
}

} // namespace kesto
