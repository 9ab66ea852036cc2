/*
 * Recognises straight strokes in four directions, as a drag while they last and as a swipe on
 * release. A press makes all directions candidates, and moves strike out those whose heading
 * window they miss. The first move to leave a single candidate starts its drag, and later moves
 * update it. The release fires the swipe if one candidate still stands, then ends the drag.
 */
#include "scene/input/gesture_swipe_drag.h"

#include "core/angles.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/input/pointer.h"

#include <cstdlib>

namespace kesto {
namespace {

using Direction = SwipeDragRecognizer::Direction;

struct SwipeDragIds {
    std::array<int, SwipeDragRecognizer::kDirections> swipe{};
    std::array<int, SwipeDragRecognizer::kDirections> drag{};
};

SwipeDragIds& swipeDragIds()
{
    static SwipeDragIds ids;
    return ids;
}

PointerHandler* createSwipeDragRecognizer(Pointer* pointer)
{
    return new SwipeDragRecognizer(pointer);
}

// Whether the move's heading lies in the direction's window; the window of
// "down" straddles +-pi, so it is tested on the heading in [0, 2 pi).
bool headsFor(Direction direction, const PointerMotion& at)
{
    // The windows leave gaps between them, so a diagonal heading such as 0.25 pi lies in no
    // direction.
    auto within = [](float heading, float low, float high) { return low * kPi <= heading && heading <= high * kPi; };
    switch (direction) {
    case SwipeDragRecognizer::kDown:
        return within(Pointer::headingIn0To2Pi(at), 0.8f, 1.2f);
    case SwipeDragRecognizer::kLeft:
        return within(at.heading, -0.7f, -0.3f);
    case SwipeDragRecognizer::kRight:
        return within(at.heading, 0.3f, 0.7f);
    default:
        return within(at.heading, -0.2f, 0.2f);
    }
}

// The distance from the start on each axis.
void distanceFrom(IntPoint start, IntPoint point, float extent[2])
{
    // Subtracting in long long keeps far-apart coordinates from overflowing int.
    extent[0] = static_cast<float>(std::llabs(static_cast<long long>(point.x) - start.x));
    extent[1] = static_cast<float>(std::llabs(static_cast<long long>(point.y) - start.y));
}

} // namespace

SwipeDragRecognizer::SwipeDragRecognizer(Pointer* pointer) : pointer_(pointer) {}

void SwipeDragRecognizer::pointerPressed(const PointerMotion& at, int)
{
    candidates_.fill(true);
    start_ = at.point;
    // 0 stands for no drag under way.
    dragId_ = 0;
}

void SwipeDragRecognizer::pointerMoved(const PointerMotion& at)
{
    const SwipeDragIds& ids = swipeDragIds();
    if (dragId_ != 0) {
        // The drag's own axis counts nothing while the pointer is back
        // behind the start.
        float extent[2];
        distanceFrom(start_, at.point, extent);
        // A drag_down begun at y 100 that is now at y 90 reports 0 for height, not 10. The other
        // axis keeps its plain distance.
        if ((dragId_ == ids.drag[kDown] && at.point.y < start_.y) ||
            (dragId_ == ids.drag[kUp] && at.point.y > start_.y))
            extent[1] = 0.0f;
        if ((dragId_ == ids.drag[kLeft] && at.point.x > start_.x) ||
            (dragId_ == ids.drag[kRight] && at.point.x < start_.x))
            extent[0] = 0.0f;
        pointer_->fireGesture(dragId_, extent, -1, 0);
    }
    int left = candidateCount();
    // While several directions are open, only moves flagged as made while pressed may narrow them.
    // A sole candidate is tested on every move.
    if (left == 0 || (left > 1 && !at.movedWhilePressed))
        return;
    // The windows do not overlap, so one tested move leaves at most one candidate. A first move
    // that fits none rules out drag and swipe until the next press.
    for (int direction = 0; direction < kDirections; ++direction)
        if (candidates_[direction] && !headsFor(static_cast<Direction>(direction), at))
            candidates_[direction] = false;
    Direction sole = soleCandidate();
    // A drag already under way keeps its id even if a later move strikes out its direction; only
    // the swipe is lost then.
    if (sole != kDirections && dragId_ == 0) {
        dragId_ = ids.drag[sole];
        float extent[2];
        distanceFrom(start_, at.point, extent);
        pointer_->fireGesture(dragId_, extent, -1, 1);
    }
}

// The swipe is reported with button 1, whichever button made it.
void SwipeDragRecognizer::pointerReleased(const PointerMotion& at, int)
{
    Direction sole = soleCandidate();
    if (sole != kDirections) {
        float extent[2];
        distanceFrom(start_, at.point, extent);
        pointer_->fireGesture(swipeDragIds().swipe[sole], extent, 1, 1);
    }
    // The drag ends whether or not a swipe was fired.
    if (dragId_ != 0) {
        pointer_->endGesture(dragId_);
        dragId_ = 0;
    }
    // With no candidates and no drag, moves do nothing until the next press.
    candidates_.fill(false);
}

void SwipeDragRecognizer::reset()
{
    candidates_.fill(false);
    start_ = IntPoint{};
    dragId_ = 0;
}

int SwipeDragRecognizer::candidateCount() const
{
    int count = 0;
    for (bool candidate : candidates_)
        count += candidate ? 1 : 0;
    return count;
}

SwipeDragRecognizer::Direction SwipeDragRecognizer::soleCandidate() const
{
    // kDirections serves as the answer for none or several candidates, so callers must check for
    // it before indexing the id arrays.
    if (candidateCount() != 1)
        return kDirections;
    for (int direction = 0; direction < kDirections; ++direction)
        if (candidates_[direction])
            return static_cast<Direction>(direction);
    return kDirections;
}

void registerSwipeDragRecognizer()
{
    pointerHandlerFactories().push_back(createSwipeDragRecognizer);
    SwipeDragIds& ids = swipeDragIds();
    // Both tables are indexed by Direction and must keep its order. The two separate loops give
    // all swipes their ids before the first drag gets one.
    const char* const swipes[] = {"swipe_down", "swipe_left", "swipe_right", "swipe_up"};
    const char* const drags[] = {"drag_down", "drag_left", "drag_right", "drag_up"};
    for (int direction = 0; direction < SwipeDragRecognizer::kDirections; ++direction)
        ids.swipe[direction] = registerRecognizerGesture(swipes[direction]);
    for (int direction = 0; direction < SwipeDragRecognizer::kDirections; ++direction)
        ids.drag[direction] = registerRecognizerGesture(drags[direction]);
}

} // namespace kesto
