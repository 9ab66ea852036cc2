#pragma once

#include "platform/compat/win32.h"

namespace kesto {

// Creates the global renderer for the window from the first back end that
// starts; false when none did.
bool createRenderer(HWND window);
// Destroys the global renderer, once the drawing helpers have let go of the
// picture they drew last.
void releaseRenderer();
// The WM_PAINT handler: one frame of the scene when the renderer can draw.
void renderFrame();

} // namespace kesto
