#pragma once

namespace kesto {

// Maps a container's space to the display: the size of the area shown, its
// centre, and the up vector (which carries rotation).
struct ContainerView {
    float width = 0.0f;
    float height = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float upX = 0.0f;
    float upY = -1.0f;
};

} // namespace kesto
