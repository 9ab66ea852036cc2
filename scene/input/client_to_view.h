#pragma once

#include "core/rect.h"

namespace kesto::App {

// A point of the window's client area in the view's pixels: turned by the
// orientation, then relative to the letterbox.
IntPoint clientToView(int x, int y);

} // namespace kesto::App
