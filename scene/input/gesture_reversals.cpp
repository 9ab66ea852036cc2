/*
 * Judges strokes that swing to and fro about the centre of their recent box, with one state
 * machine for both axes. The first move only records the starting halves; later moves count
 * crossings and sharp turns, and coming back into the starting half decides between scrub, loop
 * and nothing. The two derived classes choose only the axis and the pair of ids.
 */
#include "scene/input/gesture_reversals.h"

#include "scene/input/gesture_recognizers.h"
#include "scene/input/gesture_stroke.h"
#include "scene/input/pointer.h"

namespace kesto {
namespace {

struct ReversalIds {
    int scrub = 0;
    int loop = 0;
};

ReversalIds& upDownIds()
{
    static ReversalIds ids;
    return ids;
}

ReversalIds& sideSideIds()
{
    static ReversalIds ids;
    return ids;
}

PointerHandler* createUpDownFigure8Recognizer(Pointer* pointer)
{
    return new UpDownFigure8Recognizer(pointer);
}

PointerHandler* createSideSideInfinityRecognizer(Pointer* pointer)
{
    return new SideSideInfinityRecognizer(pointer);
}

// Both bounds are inclusive: 3, 4 and 5 crossings make a loop, 2 or 6 do not.
constexpr std::uint32_t kFewestLoopCrossings = 3;
constexpr std::uint32_t kMostLoopCrossings = 5;

} // namespace

ReversalRecognizer::ReversalRecognizer(Pointer* pointer, bool vertical, int scrubId, int loopId)
    : pointer_(pointer), vertical_(vertical), scrubId_(scrubId), loopId_(loopId)
{
}

bool ReversalRecognizer::primaryHalf(const PointerMotion& at) const
{
    IntPoint centre = recentCentre(at);
    return vertical_ ? at.point.y < centre.y : at.point.x < centre.x;
}

bool ReversalRecognizer::secondaryHalf(const PointerMotion& at) const
{
    IntPoint centre = recentCentre(at);
    return vertical_ ? at.point.x < centre.x : at.point.y < centre.y;
}

bool ReversalRecognizer::isAcrossItsAxis(const PointerMotion& at) const
{
    // A box with equal sides is not across either axis, so the stroke goes on.
    return vertical_ ? at.recentWidth() > at.recentHeight() : at.recentWidth() < at.recentHeight();
}

void ReversalRecognizer::pointerMoved(const PointerMotion& at)
{
    if (!active_) {
        active_ = true;
        secondary_ = secondaryHalf(at);
        primary_ = primaryHalf(at);
        startPrimary_ = primary_;
        crossings_ = 0;
        prevTurnSeen_ = turnSeen_ = false;
        return;
    }
    if (isAcrossItsAxis(at)) {
        active_ = false;
        return;
    }
    bool oldSecondary = secondary_;
    bool oldPrimary = primary_;
    // The centre is worked out anew for each move, so a half can change because the box shifted as
    // well as because the pointer moved.
    secondary_ = secondaryHalf(at);
    primary_ = primaryHalf(at);
    if (secondary_ != oldSecondary)
        ++crossings_;
    if (isSharpTurn(at)) {
        if (turnSeen_) {
            active_ = false;
            return;
        }
        turnSeen_ = true;
    }
    if (primary_ == oldPrimary)
        return;
    // The turn flags cover one half each: prevTurnSeen_ the stay in the starting half, turnSeen_
    // the stay in the other half just left. crossings_ covers the whole round trip. A scrub begun
    // in the upper half without a turn there fires nothing on its first return, as only the lower
    // half had a turn; after turns at the top and the bottom, the second return fires.
    if (primary_ == startPrimary_) {
        if (turnSeen_ == prevTurnSeen_) {
            if (turnSeen_)
                pointer_->fireGestureWithExtent(scrubId_, -1);
            else if (crossings_ >= kFewestLoopCrossings && crossings_ <= kMostLoopCrossings)
                pointer_->fireGestureWithExtent(loopId_, -1);
        }
        crossings_ = 0;
    }
    // This runs on entering either half, so a sharp turn on the crossing move itself belongs to
    // the half being left.
    prevTurnSeen_ = turnSeen_;
    turnSeen_ = false;
}

void ReversalRecognizer::reset()
{
    // Clearing this flag is enough, because the next move sets all the other state again.
    active_ = false;
}

// The ids are copied at construction, so the gestures must be registered before a recogniser is
// made.
UpDownFigure8Recognizer::UpDownFigure8Recognizer(Pointer* pointer)
    : ReversalRecognizer(pointer, true, upDownIds().scrub, upDownIds().loop)
{
}

SideSideInfinityRecognizer::SideSideInfinityRecognizer(Pointer* pointer)
    : ReversalRecognizer(pointer, false, sideSideIds().scrub, sideSideIds().loop)
{
}

void registerUpDownFigure8Recognizer()
{
    pointerHandlerFactories().push_back(createUpDownFigure8Recognizer);
    upDownIds().scrub = registerRecognizerGesture("up_down");
    upDownIds().loop = registerRecognizerGesture("figure8");
}

void registerSideSideInfinityRecognizer()
{
    pointerHandlerFactories().push_back(createSideSideInfinityRecognizer);
    sideSideIds().scrub = registerRecognizerGesture("side_side");
    sideSideIds().loop = registerRecognizerGesture("infinity");
}

} // namespace kesto
