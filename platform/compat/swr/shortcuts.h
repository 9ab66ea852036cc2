#pragma once

// The rasterizer's shortcuts take cheaper loops where they are known to
// store the same pixels as the general ones (a whole row of texels read one
// per pixel, a blend over a source opaque everywhere). They can be turned
// off, so that tests can draw every scene both ways and compare the pixels.

namespace compat::swr {

// On unless turned off.
void setShortcuts(bool enabled);
bool shortcutsEnabled();

} // namespace compat::swr
