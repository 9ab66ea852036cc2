#pragma once

#include "core/rect.h"
#include "scene/input/pointer_handler.h"

#include <array>

namespace kesto {

class Pointer;

// Swipes and drags in the four directions, made with a button held. A press
// makes every direction a candidate; each accepted move keeps only those
// whose heading window (36 degrees either side) holds the move's heading,
// once the press has moved or a single candidate is left. When one candidate
// is left its drag starts, and every later move continues it with the
// distance from the press; a release with one candidate left is its swipe,
// and ends the drag.
class SwipeDragRecognizer : public PointerHandler {
public:
    enum Direction { kDown, kLeft, kRight, kUp, kDirections };

    explicit SwipeDragRecognizer(Pointer* pointer);

    void pointerMoved(const PointerMotion& at) override;
    void pointerPressed(const PointerMotion& at, int button) override;
    void pointerReleased(const PointerMotion& at, int button) override;
    void reset() override;

private:
    // The only candidate left; kDirections when none or several are.
    Direction soleCandidate() const;
    int candidateCount() const;

    Pointer* pointer_;
    std::array<bool, kDirections> candidates_{};
    IntPoint start_;
    // The drag under way; 0 none.
    int dragId_ = 0;
};

// Registers the recogniser and its gestures "swipe_down", "swipe_left",
// "swipe_right", "swipe_up", "drag_down", "drag_left", "drag_right" and
// "drag_up".
void registerSwipeDragRecognizer();

} // namespace kesto
