#include "scene/cursor.h"

namespace kesto {

void updateCursors() {}

} // namespace kesto
