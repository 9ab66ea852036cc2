#pragma once

#include "platform/render/renderer.h"

namespace kesto::bench {

// Sets a view of the whole width x height frame and draws the opaque texture
// of that size over all of it, as a screen's background is drawn.
void drawBackgroundQuad(TextureHandle texture, int width, int height);

} // namespace kesto::bench
