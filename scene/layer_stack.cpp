#include "scene/layer_stack.h"

#include "core/event.h"
#include "scene/scene_events.h"

namespace kesto {

void LayerStack::updateAll() {}

void LayerStack::drawAll() {}

void LayerStack::shutdown()
{
    resetScreenState();
}

void resetScreenState()
{
    fireEvent<EventLayerTransitionArgListType>();
}

} // namespace kesto
