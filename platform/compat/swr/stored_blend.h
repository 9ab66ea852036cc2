#pragma once

// The blend a draw's pixels are stored through. Alpha blending a source
// whose alpha is 255 everywhere stores the source exactly as no blending
// does (and as the alpha loops do for each opaque vector they meet), so such
// a draw takes the loops that never read the target, and an opaque
// background drawn with blending on still need not wait for the target's
// discarded fill.

#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/surface.h"

namespace compat::swr {

// `texture` is the texture sampled, null for the constant colour alone.
Blend storedBlend(const DrawState& state, const Surface* texture);

} // namespace compat::swr
