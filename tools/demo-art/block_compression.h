#pragma once

#include <string>

namespace kesto::art {

class Canvas;

// The top level of a picture in 4 x 4 blocks, as the renderer decodes them:
// opaque colour (DXT1, 8 bytes a block) or colour with interpolated alpha
// (DXT5, 16 bytes a block). The canvas's sides must be multiples of 4. Each
// block takes its two colours farthest apart (and its largest and smallest
// alpha) as end points and each pixel the nearest of the values the decoder
// makes of them.
std::string encodeOpaqueBlocks(const Canvas& canvas);
std::string encodeAlphaBlocks(const Canvas& canvas);

} // namespace kesto::art
