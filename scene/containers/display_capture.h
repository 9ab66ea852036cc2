#pragma once

#include <cstdint>
#include <vector>

namespace kesto {

// The game area of the back buffer (the letterboxed rectangle) read back
// upright, whatever the screen orientation, with every alpha 255; rows of
// `width` pixels, `height` rows. Empty when the renderer cannot capture.
std::vector<std::uint32_t> captureDisplayPixels(int& width, int& height);

} // namespace kesto
