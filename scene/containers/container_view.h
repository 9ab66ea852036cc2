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

// An upright view of an area of that size centred on its middle: view units
// are the area's own.
inline ContainerView centredView(float width, float height)
{
    ContainerView view;
    view.width = width;
    view.height = height;
    view.centerX = width / 2;
    view.centerY = height / 2;
    return view;
}

} // namespace kesto
