/*
 * Tells clicks from holds for one button, by distance from the press point and by time at rest. A
 * press stores the point and time and clears the flags, moves outside the limits set flags or
 * restart the timer, and update() starts a hold once the timer runs out. The release then reads
 * the flags to decide whether a click is due.
 */
#include "scene/input/gesture_click_hold.h"

#include "core/clock.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/input/gesture_settings.h"
#include "scene/input/pointer.h"

namespace kesto {
namespace {

struct ClickHoldIds {
    int any = 0;
    int click = 0;
    int hold = 0;
};

ClickHoldIds& gestureIdsOfClicks()
{
    static ClickHoldIds ids;
    return ids;
}

PointerHandler* createClickHoldRecognizer(Pointer* pointer, int button)
{
    return new ClickHoldRecognizer(pointer, button);
}

// The point lies beyond the square of half-size `limit` around the centre.
bool leavesBox(IntPoint point, IntPoint centre, int limit)
{
    // Widening to 64 bits keeps middle plus or minus limit from overflowing. With middle 100 and
    // limit 2, 98 to 102 are inside and 97 is outside.
    auto outside = [limit](int value, int middle) {
        return std::int64_t{value} < std::int64_t{middle} - limit || std::int64_t{value} > std::int64_t{middle} + limit;
    };
    return outside(point.x, centre.x) || outside(point.y, centre.y);
}

} // namespace

ClickHoldRecognizer::ClickHoldRecognizer(Pointer* pointer, int button) : pointer_(pointer), button_(button) {}

void ClickHoldRecognizer::pointerPressed(const PointerMotion& at, int button)
{
    if (button != button_)
        return;
    press_ = at.point;
    clickMoved_ = holdActive_ = holdHappened_ = false;
    pressTime_ = globalTime();
}

// Moves are seen whether the button is held or not, so a move away from a
// stale press point only restarts the wait for a hold.
void ClickHoldRecognizer::pointerMoved(const PointerMotion& at)
{
    const ClickGestureSettings& settings = clickGestureSettings();
    // press_ stays put here, so each further move outside the box restarts the wait, while
    // clickMoved_ rules out a click until the next press.
    if (leavesBox(at.point, press_, settings.clickMoveLimit)) {
        clickMoved_ = true;
        pressTime_ = globalTime();
    }
    if (holdActive_ && leavesBox(at.point, press_, settings.holdMoveLimit)) {
        pointer_->endGesture(gestureIdsOfClicks().hold);
        // The box is centred afresh, so a button still down can start another hold here after a
        // new full wait. holdHappened_ stays set, so the release is still no click.
        press_ = at.point;
        holdActive_ = false;
        pressTime_ = globalTime();
    }
}

void ClickHoldRecognizer::update()
{
    if (holdActive_ || !pointer_->heldButtons.count(button_))
        return;
    if (globalTime() - pressTime_ < clickGestureSettings().holdThreshold)
        return;
    pointer_->fireGestureWithExtent(gestureIdsOfClicks().hold, button_);
    holdActive_ = holdHappened_ = true;
}

void ClickHoldRecognizer::pointerReleased(const PointerMotion&, int button)
{
    if (button != button_)
        return;
    const ClickHoldIds& ids = gestureIdsOfClicks();
    if (!clickMoved_ && !holdHappened_)
        pointer_->fireGestureWithExtent(ids.click, button_);
    pointer_->fireGestureWithExtent(ids.any, button_);
    pointer_->endGesture(ids.hold);
}

void registerClickHoldRecognizer()
{
    indexedPointerHandlerFactories().push_back(createClickHoldRecognizer);
    ClickHoldIds& ids = gestureIdsOfClicks();
    ids.any = registerRecognizerGesture("any");
    ids.click = registerRecognizerGesture("click");
    ids.hold = registerRecognizerGesture("hold");
}

} // namespace kesto
