#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"

namespace kesto {

// The list run at the start of every solve check of the layer stack; it
// shares the given list, and an empty one leaves none.
void setSolveActions(const SharedPtr<ActionList>& actions);

} // namespace kesto
