#pragma once

namespace kesto {

// Shows or hides the system's own mouse cursor over the window.
void showSystemCursor(bool shown);

} // namespace kesto
