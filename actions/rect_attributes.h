#pragma once

#include "core/rect.h"

namespace kesto {

struct XmlElement;

// A rectangle given by its corner and size: "x", "y", "width" and "height",
// each a decimal integer, 0 when absent. Sums beyond the int range saturate.
void readRectAttributes(const XmlElement& element, IntRect& out);

} // namespace kesto
