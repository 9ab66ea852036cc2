#pragma once

#include "scene/input/pointer_handler.h"

#include <cstdint>

namespace kesto {

class Pointer;

// Strokes that go back and forth along one axis (the primary one) about the
// centre of the recent box. Each time the stroke comes back into the half it
// started in, the stretch since it last did so is judged against the one
// before: a sharp turn in both is a scrub (up_down or side_side); no turn in
// either, with the stroke crossing the other axis's centre line three to five
// times, is a loop (figure8 or infinity). Two sharp turns in one stretch, or
// a stroke that is not longer along its axis than across it, stop the
// recogniser until the next move starts it again.
class ReversalRecognizer : public PointerHandler {
public:
    void pointerMoved(const PointerMotion& at) override;
    void reset() override;

protected:
    // The ids of the gestures: the scrub and the loop.
    ReversalRecognizer(Pointer* pointer, bool vertical, int scrubId, int loopId);

private:
    // Whether the point lies in the lower-valued half of an axis.
    bool primaryHalf(const PointerMotion& at) const;
    bool secondaryHalf(const PointerMotion& at) const;
    bool isAcrossItsAxis(const PointerMotion& at) const;

    Pointer* pointer_;
    bool vertical_;
    int scrubId_;
    int loopId_;
    bool active_ = false;
    bool turnSeen_ = false;
    bool primary_ = false;
    bool startPrimary_ = false;
    bool prevTurnSeen_ = false;
    bool secondary_ = false;
    std::uint32_t crossings_ = 0;
};

// Vertical strokes: up_down and figure8. Its primary half is the upper one;
// the crossings are of the vertical centre line.
class UpDownFigure8Recognizer : public ReversalRecognizer {
public:
    explicit UpDownFigure8Recognizer(Pointer* pointer);
};

// Horizontal strokes: side_side and infinity. Its primary half is the left
// one; the crossings are of the horizontal centre line.
class SideSideInfinityRecognizer : public ReversalRecognizer {
public:
    explicit SideSideInfinityRecognizer(Pointer* pointer);
};

// Register the recognisers and their gestures "up_down" and "figure8", and
// "side_side" and "infinity".
void registerUpDownFigure8Recognizer();
void registerSideSideInfinityRecognizer();

} // namespace kesto
