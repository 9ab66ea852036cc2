#include "scene/pointer.h"

namespace kesto {

void updatePointers() {}

void drawPointerCursors() {}

} // namespace kesto
