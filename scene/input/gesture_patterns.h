#pragma once

#include "scene/input/pointer_events.h"

#include <vector>

namespace kesto {

// Some pattern has the id and a compatible button: either button is -1, or
// both are the same.
bool patternsMatchId(const std::vector<GesturePattern>& patterns, int id, int button);
// Some pattern has the event's id, a size the event reaches and a compatible
// button; false for no patterns. A size with a height is reached by an event
// at least as large in each dimension it names; a width alone by a wider
// event, or one as wide and not of a negative height.
bool patternsSatisfiedBy(const std::vector<GesturePattern>& patterns, const GesturePattern& event);

} // namespace kesto
