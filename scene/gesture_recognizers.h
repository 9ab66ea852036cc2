#pragma once

namespace kesto {

// Registers the gesture recognisers in their fixed order, which gives the
// gesture names their ids (8 onward) and the handlers of a pointer their
// order: circle; any, click and hold; side_side and infinity; sweep_left and
// sweep_right; the swipes and drags down, left, right and up; up_down and
// figure8.
void registerGestureRecognizers();

} // namespace kesto
