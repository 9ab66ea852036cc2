#pragma once

namespace kesto {

// The resource item "gesture_sequence": a data-defined gesture, read once per
// element.
void registerGestureSequenceItem();

} // namespace kesto
