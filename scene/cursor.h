#pragma once

namespace kesto {

// Steps the animated cursors of every pointer.
void updateCursors();

} // namespace kesto
