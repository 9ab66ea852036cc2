#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"

namespace kesto {

// The list run at the start of every solve check of the layer stack; it
// shares the given list, and an empty one leaves none.
void setSolveActions(const SharedPtr<ActionList>& actions);
// The list run once, when a solve check finds every container solved; it is
// dropped then and at every screen change. An empty one leaves none.
void setAllSolvedActions(const SharedPtr<ActionList>& actions);

} // namespace kesto
