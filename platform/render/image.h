#pragma once

#include <cstdint>

namespace kesto {

// A picture loaded for drawing: its renderer texture and size in pixels.
class Image {
public:
    std::uintptr_t texture = 0;
    int width = 0;
    int height = 0;
};

// Empties the named-image map, deleting every image (engine shutdown).
void releaseAllImages();

} // namespace kesto
