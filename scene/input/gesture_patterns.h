#pragma once

#include "scene/input/pointer_events.h"

#include <vector>

namespace kesto {

// Some pattern has the id and a compatible button: either button is -1, or
// both are the same.
bool patternsMatchId(const std::vector<GesturePattern>& patterns, int id, int button);
// Some pattern has the event's id, a size the event reaches (widths compared
// first: a wider event, or one as wide and at least as high) and a compatible
// button; false for no patterns.
bool patternsSatisfiedBy(const std::vector<GesturePattern>& patterns, const GesturePattern& event);

} // namespace kesto
