#pragma once

namespace kesto {

// Shows the system cursor when the platform's or the scripts' wish is set,
// else hides it. Called only when the combined wish changes, so the
// platform's display counter stays balanced.
void updateSystemCursorVisibility();

} // namespace kesto
