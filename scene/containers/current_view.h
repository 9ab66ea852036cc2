#pragma once

#include "scene/containers/container_view.h"

namespace kesto::App {

// Makes the view the one drawn in, turned by the orientation, with the
// logical size of the area it shows.
void setCurrentView(const ContainerView& view, int width, int height);

const ContainerView& currentView();
int logicalWidth();
int logicalHeight();

} // namespace kesto::App
