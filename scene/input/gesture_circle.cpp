/*
 * Recognises a stroke that goes round by following which quadrant about the recent box's centre
 * the pointer is in. Each move compares its quadrant with the last one, and neighbouring quadrants
 * add to a step count for one sense. Registration fills the shared gesture id that a full count
 * later fires with.
 */
#include "scene/input/gesture_circle.h"

#include "scene/input/gesture_recognizers.h"
#include "scene/input/gesture_stroke.h"
#include "scene/input/pointer.h"

namespace kesto {
namespace {

constexpr int kStepsPerCircle = 4;

int& circleGestureId()
{
    static int id = 0;
    return id;
}

PointerHandler* createCircleRecognizer(Pointer* pointer)
{
    return new CircleRecognizer(pointer);
}

// The comparisons are strict, so a point on a centre line counts as right or below; the centre
// itself gives 2.
int quadrantAround(IntPoint point, IntPoint centre)
{
    bool above = point.y < centre.y;
    bool left = point.x < centre.x;
    if (above)
        return left ? 0 : 1;
    return left ? 3 : 2;
}

} // namespace

CircleRecognizer::CircleRecognizer(Pointer* pointer) : pointer_(pointer) {}

void CircleRecognizer::pointerMoved(const PointerMotion& at)
{
    if (isSharpTurn(at))
        steps_ = 0;
    int quadrant = quadrantAround(at.point, recentCentre(at));
    if (quadrant == quadrant_)
        return;
    int old = quadrant_;
    quadrant_ = quadrant;
    // A step into the opposite quadrant (across the centre) counts for
    // neither sense.
    bool clockwiseStep = quadrant == (old + 1) % 4;
    // Adding 3 modulo 4 is one step back without going negative: from 0 it gives 3.
    bool counterClockwiseStep = quadrant == (old + 3) % 4;
    if (clockwiseStep || counterClockwiseStep) {
        if (clockwiseStep == clockwise_) {
            ++steps_;
        } else {
            // The step that turns the sense is not counted itself.
            clockwise_ = clockwiseStep;
            steps_ = 0;
        }
    }
    if (steps_ == kStepsPerCircle) {
        steps_ = 0;
        pointer_->fireGestureWithExtent(circleGestureId(), -1);
    }
}

void CircleRecognizer::reset()
{
    quadrant_ = 0;
    steps_ = 0;
    clockwise_ = false;
}

void registerCircleRecognizer()
{
    pointerHandlerFactories().push_back(createCircleRecognizer);
    circleGestureId() = registerRecognizerGesture("circle");
}

} // namespace kesto
