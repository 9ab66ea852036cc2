#pragma once

namespace kesto {

// Mouse and touch contacts: stepped every tick, their cursors drawn last.
void updatePointers();
void drawPointerCursors();

} // namespace kesto
