#pragma once

#include "platform/render/renderer.h"

namespace kesto::bench {

// Sets a view of the whole width x height frame and draws the opaque texture
// of that size over all of it, as a screen's background is drawn: through
// the renderer's blend mode given (3, none, for a cover; 1, alpha, as a
// sprite is drawn unless marked as a cover).
void drawBackgroundQuad(TextureHandle texture, int width, int height, int blendMode = 3);

} // namespace kesto::bench
