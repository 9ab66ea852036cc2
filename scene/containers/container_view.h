#pragma once

#include "platform/render/container_view.h"

namespace kesto {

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
