#pragma once

namespace kesto {

// Registers the gesture recognisers in their fixed order, which gives the
// gesture names their ids (8 onward) and the handlers of a pointer their
// order: circle; any, click and hold (one recogniser per button, after all
// the others); the data-defined gestures; side_side and infinity;
// sweep_left and sweep_right; the swipes and drags down, left, right and up;
// up_down and figure8.
void registerGestureRecognizers();
// Gives a recogniser's gesture the next id and records the name; the id is
// the recogniser's to keep, whatever later takes the name over.
int registerRecognizerGesture(const char* name);

// Connects the reader of the click limits of the "gestures" configuration
// section and the end of the data-defined gestures at shutdown.
void connectGestureRecognizerHooks();

} // namespace kesto
