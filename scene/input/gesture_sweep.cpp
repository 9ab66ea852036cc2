/*
 * Recognises two-leg arcs from the headings of successive moves. Each move with a gentle enough
 * turn is offered to the left and the right arc, which keep separate armed flags and so progress
 * independently. A sharper turn clears both flags.
 */
#include "scene/input/gesture_sweep.h"

#include "core/angles.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/input/gesture_tolerance.h"
#include "scene/input/pointer.h"

namespace kesto {
namespace {

struct SweepIds {
    int left = 0;
    int right = 0;
};

SweepIds& sweepGestureIds()
{
    static SweepIds ids;
    return ids;
}

PointerHandler* createSweepRecognizer(Pointer* pointer)
{
    return new SweepRecognizer(pointer);
}

constexpr float kLegTolerance = 0.1f * kPi;
constexpr float kSteadyTurn = 0.2f * kPi;

// One arc: a leg in the arming heading, then one in the firing heading.
void followArc(float heading, bool& armed, float armingHeading, float firingHeading, Pointer* pointer, int id)
{
    // Firing disarms, so another sweep needs a new arming leg. A heading in neither window leaves
    // the flag alone, which lets the stroke bend gradually from one leg to the other.
    if (armed && isWithinTolerance(heading, firingHeading, kLegTolerance)) {
        pointer->fireGestureWithExtent(id, -1);
        armed = false;
    } else if (!armed && isWithinTolerance(heading, armingHeading, kLegTolerance)) {
        armed = true;
    }
}

} // namespace

SweepRecognizer::SweepRecognizer(Pointer* pointer) : pointer_(pointer) {}

void SweepRecognizer::pointerMoved(const PointerMotion& at)
{
    if (at.turn < -kSteadyTurn || at.turn > kSteadyTurn) {
        armedLeft_ = armedRight_ = false;
        return;
    }
    float heading = Pointer::headingIn0To2Pi(at);
    const SweepIds& ids = sweepGestureIds();
    // Headings run clockwise from up at 0, so 1.25 pi is down-left and 1.75 pi up-left; the right
    // arc mirrors them.
    followArc(heading, armedLeft_, 1.25f * kPi, 1.75f * kPi, pointer_, ids.left);
    followArc(heading, armedRight_, 0.75f * kPi, 0.25f * kPi, pointer_, ids.right);
}

void SweepRecognizer::reset()
{
    armedLeft_ = armedRight_ = false;
}

void registerSweepRecognizer()
{
    pointerHandlerFactories().push_back(createSweepRecognizer);
    SweepIds& ids = sweepGestureIds();
    ids.left = registerRecognizerGesture("sweep_left");
    ids.right = registerRecognizerGesture("sweep_right");
}

} // namespace kesto
