/*
 * Turns clock time into page steps. setMode and playToPage lay out a run as a length in steps, a
 * start time and a direction. Each update asks the easing curve how many steps are due, subtracts
 * those already taken, and sends the rest one at a time through stepPage, where the forward or
 * backward step wraps, turns or ends the mode at the edges. Changes of page count refit a run in
 * progress, so it goes on from the page it has reached.
 */
#include "scene/sprites/flipbook_player.h"

#include "core/clock.h"
#include "core/float_convert.h"

#include <algorithm>

namespace kesto {

FlipbookPlayer::FlipbookPlayer(const FlipbookPlayer& source, Clock* playerClock)
    : clock(playerClock), frameCount(source.frameCount), noSkip(source.noSkip), rateModifier(source.rateModifier),
      rate(source.rate), baseRate(source.baseRate), frameTime(source.frameTime), easing(source.easing)
{
    // The new player is still at page 0 with mode 0, so a moving mode starts from its own
    // beginning, and a play to a page sets out from page 0 by the direct way, not from the
    // source's page.
    if (!source.isMoving()) {
        mode = source.mode;
        current = source.current;
    } else if (source.mode == kPlayModePlayToPage) {
        playToPage(source.target, source.easing, false, kPlayModePingpong);
    } else {
        setMode(false, source.easing, source.mode);
    }
}

std::uint32_t FlipbookPlayer::now() const
{
    return clock ? clock->now() : 0;
}

void FlipbookPlayer::standStill()
{
    forward = false;
    backward = false;
}

void FlipbookPlayer::setMode(bool noSkipFlag, EasingFunction curve, std::uint32_t newMode)
{
    // Lets a caller ask for the same mode again and again without throwing the run back to its
    // start; restartMovingMode gets past this by clearing the mode first.
    if (newMode == mode && noSkipFlag == noSkip && curve == easing)
        return;
    noSkip = noSkipFlag;
    mode = newMode;
    easing = curve;
    runLength = frameCount;
    runStepped = 0;
    runStart = lastUpdate = now();
    switch (newMode) {
    case kPlayModeFirst:
        current = 0;
        standStill();
        break;
    case kPlayModeLast:
        // Without pages this is the largest page, which the page count
        // clamps to the last page once pages arrive.
        current = frameCount - 1;
        standStill();
        break;
    case kPlayModePlay:
    case kPlayModeLoop:
        current = 0;
        forward = true;
        backward = false;
        break;
    case kPlayModeLoopPingpong:
    case kPlayModePingpong:
        // From page 0 the run goes forward; from any other page it jumps to the last page and goes
        // backward.
        forward = current == 0;
        backward = !forward;
        if (backward)
            current = frameCount - 1;
        break;
    case kPlayModeReverse:
    case kPlayModeLoopReverse:
        current = frameCount - 1;
        forward = false;
        backward = true;
        break;
    default:
        break;
    }
}

void FlipbookPlayer::showPage(std::uint32_t page)
{
    current = page;
    standStill();
    mode = kPlayModePage;
}

void FlipbookPlayer::restartMovingMode()
{
    if (!isMoving() || mode == kPlayModePlayToPage)
        return;
    std::uint32_t moving = mode;
    // With the old mode left in place, setMode would see nothing new and return early.
    mode = 0;
    setMode(noSkip, easing, moving);
}

void FlipbookPlayer::playToPage(std::uint32_t page, EasingFunction curve, bool noSkipFlag, std::uint32_t direction)
{
    if (page == current) {
        standStill();
        mode = kPlayModePage;
        return;
    }
    if (mode == kPlayModePlayToPage && page == target && curve == easing)
        return;
    mode = kPlayModePlayToPage;
    noSkip = noSkipFlag;
    target = page;
    easing = curve;
    runStepped = 0;
    lastUpdate = now();
    // Backdated by one frame, so that the first step comes at the next update.
    runStart = lastUpdate - frameTime;
    // Steps going forward, wrapping past the last page if needed: from page 8 to page 2 of 10 it
    // is 10 - 8 + 2 = 4.
    std::uint32_t ahead = page > current ? page - current : frameCount - current + page;
    bool goForward = true;
    switch (direction) {
    case kPlayModeLoop:
        runLength = ahead;
        break;
    case kPlayModeLoopReverse:
        goForward = false;
        runLength = page < current ? current - page : frameCount - page + current;
        break;
    case kPlayModeLoopPingpong:
        // Takes the shorter way round, forward on a tie. From page 1 to page 9 of 10, ahead is 8,
        // more than 5, so the run goes backward in 10 - 8 = 2 steps.
        goForward = ahead <= frameCount / 2;
        runLength = goForward ? ahead : frameCount - ahead;
        break;
    default:
        // "pingpong", and any value that names no direction: the direct way,
        // without wrapping.
        goForward = page > current;
        runLength = goForward ? page - current : current - page;
        break;
    }
    forward = goForward;
    backward = !goForward;
}

void FlipbookPlayer::update()
{
    if (frameCount == 0 || !clock || clock->isPaused() || frameTime == 0 || !isMoving())
        return;
    std::uint32_t time = now();
    // Unsigned subtraction keeps the difference right even when the clock's 32 bits wrap between
    // the two times.
    std::uint32_t elapsed = time - runStart;
    if (elapsed == 0)
        return;
    // In 64 bits: a run too long for 32 bits must not wrap into a short one,
    // which would step billions of pages at once.
    std::uint64_t duration = std::uint64_t{runLength} * frameTime;
    // After a long stall at most two runs' worth of time is caught up; the run start moves along
    // to match.
    if (elapsed > 2 * duration)
        elapsed = static_cast<std::uint32_t>(2 * duration);
    runStart = time - elapsed;
    std::uint32_t extra = 0;
    // The run's end has passed: its remaining steps become extra, and the time left over counts
    // toward a second run. With 10 steps of 100 ms, 8 taken and 1500 ms elapsed, extra is 2, a
    // linear curve makes 5 due from the remaining 500 ms, and 7 steps follow.
    if (elapsed > duration) {
        extra = runLength - runStepped;
        runStart += static_cast<std::uint32_t>(duration);
        elapsed -= static_cast<std::uint32_t>(duration);
        runStepped = 0;
    }
    // A run of no steps has no duration and makes no progress.
    float progress = duration == 0 ? 0.0f : easing(elapsed, 1.0f / static_cast<float>(duration));
    std::uint32_t due = floatToUnsigned(static_cast<float>(runLength) * progress);
    // A curve that dips back never turns pages back; the page waits until the curve passes the
    // steps already taken. The test also keeps the unsigned subtraction below from wrapping.
    if (due < runStepped)
        return;
    std::uint32_t steps = extra + due - runStepped;
    if (noSkip && steps > 1) {
        double sinceLast = static_cast<double>(time - lastUpdate) * 0.001;
        // Pushes the run start later by the time of the steps not taken: 4 steps due after 400 ms
        // move it by about 300 ms, and one step is made.
        runStart += floatToUnsigned(sinceLast * (steps - 1) / steps * 1000.0);
        if (runStart >= time)
            runStart = time - 10;
        steps = 1;
    }
    lastUpdate = time;
    // A step can end the movement, at an edge or on the target, and the steps left over are then
    // dropped.
    while (isMoving() && steps > 0) {
        ++runStepped;
        --steps;
        stepPage(time);
    }
}

void FlipbookPlayer::stepPage(std::uint32_t time)
{
    if (forward)
        stepForward(time);
    else
        stepBackward(time);
    // Tested after any wrap, so a forward play from page 8 to page 0 of 10 stops as soon as it
    // wraps onto page 0.
    if (mode == kPlayModePlayToPage && current == target) {
        standStill();
        mode = kPlayModePage;
    }
}

void FlipbookPlayer::stepForward(std::uint32_t time)
{
    if (++current < frameCount)
        return;
    switch (mode) {
    case kPlayModeLoop:
    case kPlayModePlayToPage:
        current = 0;
        break;
    case kPlayModePlay:
    case kPlayModePingpong:
        // The page has just gone one past the end, so it is put back, and the finished mode
        // becomes the still "last".
        current = frameCount - 1;
        forward = false;
        mode = kPlayModeLast;
        break;
    default:
        // The turn of "loop_pingpong"; a single page stays page 0.
        current = frameCount >= 2 ? frameCount - 2 : 0;
        forward = false;
        backward = true;
        break;
    }
    runStart = time;
    runStepped = 0;
}

void FlipbookPlayer::stepBackward(std::uint32_t time)
{
    // Tested before the decrement because page numbers are unsigned.
    if (current > 0) {
        --current;
        return;
    }
    switch (mode) {
    case kPlayModeLoopReverse:
    case kPlayModePlayToPage:
        current = frameCount - 1;
        break;
    case kPlayModeReverse:
    case kPlayModePingpong:
        backward = false;
        mode = kPlayModeFirst;
        break;
    default:
        // The turn of "loop_pingpong"; a single page stays page 0.
        current = std::min<std::uint32_t>(1, frameCount - 1);
        backward = false;
        forward = true;
        break;
    }
    runStart = time;
    runStepped = 0;
}

void FlipbookPlayer::rescalePageRun(std::uint32_t count, std::uint32_t page, std::uint32_t stopAt)
{
    std::uint32_t length = runLength;
    std::uint32_t newLength = length;
    // Compares the old page and target, so setFrameCount must store its new values only after this
    // call.
    bool wraps = (forward && current > target) || (backward && current < target);
    if (wraps) {
        // Pages added or removed are taken to lie on the wrapped path: 4 steps from page 8 to page
        // 2 of 10 become 6 with 12 pages. When shrinking, the length never falls below 1.
        if (count > frameCount)
            newLength = length + (count - frameCount);
        else if (frameCount - count < length)
            newLength = length - (frameCount - count);
        else
            newLength = 1;
    } else if (page != current || stopAt != target) {
        newLength = forward ? stopAt - page : page - stopAt;
    }
    if (newLength == length)
        return;
    // Keeps the share of the run already taken: 2 steps of 4 become 3 of 6. The product is formed
    // in 64 bits so that it cannot overflow.
    runStepped = length == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{runStepped} * newLength / length);
    runLength = newLength;
}

void FlipbookPlayer::setFrameCount(std::uint32_t count)
{
    if (count == frameCount)
        return;
    // A count of 0 wraps count - 1 to the largest value, so the page and target survive unclamped
    // until pages arrive; a later count of 5 then limits them to page 4.
    std::uint32_t page = std::min(current, count - 1);
    std::uint32_t stopAt = std::min(target, count - 1);
    if (isMoving()) {
        switch (mode) {
        case kPlayModePlay:
        case kPlayModeLoop:
            runLength = count;
            runStepped = page;
            break;
        case kPlayModeReverse:
        case kPlayModeLoopReverse:
            runLength = count;
            runStepped = count - page;
            break;
        case kPlayModeLoopPingpong:
        case kPlayModePingpong:
            runLength = count;
            runStepped = forward ? page : count - page;
            break;
        case kPlayModePlayToPage:
            // Clamping can bring both together: page 7 heading for page 9 ends on page 4 when 5
            // pages remain, and there is nothing left to play.
            if (page == stopAt) {
                standStill();
                mode = kPlayModePage;
            } else {
                rescalePageRun(count, page, stopAt);
            }
            break;
        default:
            break;
        }
    }
    current = page;
    target = stopAt;
    frameCount = count;
}

} // namespace kesto
