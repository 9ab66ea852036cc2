/*
 * Drives the global time, named clocks and timers with virtual milliseconds, so that pauses,
 * freezes and stops can be checked to the exact value. Time moves only when a test advances it and
 * then updates the global time, which the fixture's advance() does in that order; the last test
 * goes through whole application frames instead. The expected numbers follow from adding up the
 * spans that count and leaving out the paused or frozen ones.
 */
#include "core/app_lifetime.h"
#include "core/clock.h"
#include "core/event.h"
#include "platform/compat/testing.h"
#include "tests/support/headless_app.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class ClockTest : public ::testing::Test {
protected:
    ClockTest()
    {
        // A start other than zero shows that the global time is measured from the first update and
        // not from the system counter.
        compat::useVirtualTime(5000);
        updateGlobalTime();
    }

    void advance(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }
};

TEST_F(ClockTest, GlobalTimeCountsFromTheFirstUpdate)
{
    EXPECT_EQ(globalTime(), 0u);
    advance(250);
    EXPECT_EQ(globalTime(), 250u);
}

TEST_F(ClockTest, NestedPausesNeedAsManyResumes)
{
    Clock* clock = Clock::get("screen");
    EXPECT_EQ(clock, Clock::get("screen"));
    advance(100);
    // Paused at 100, the clock skips both spans of 50 and then runs for 30, giving 130.
    clock->pause();
    clock->pause();
    advance(50);
    clock->resume(false);
    advance(50);
    EXPECT_EQ(clock->now(), 100u) << "still paused after one resume";
    clock->resume(false);
    advance(30);
    EXPECT_EQ(clock->now(), 130u) << "the paused span is skipped";

    clock->pause();
    clock->pause();
    advance(40);
    // With true, one call undoes both pauses.
    clock->resume(true);
    EXPECT_FALSE(clock->isPaused());
    EXPECT_EQ(clock->now(), 130u);
}

TEST_F(ClockTest, FixedTimeHoldsUntilClearedOverPauseAndRunningTime)
{
    Clock* clock = Clock::get("fixed");
    advance(200);
    clock->setFixedTime(40);
    advance(100);
    EXPECT_EQ(clock->now(), 40u);
    clock->pause();
    EXPECT_EQ(clock->now(), 40u) << "the fixed time wins over a pause";
    clock->resume(true);
    clock->clearFixedTime();
    EXPECT_FALSE(clock->isFixed());
    EXPECT_EQ(clock->now(), 300u) << "the running time was never disturbed";
}

TEST_F(ClockTest, TimerElapsedFollowsStartStopPauseAndFreeze)
{
    // Moves off time 0, since a timer started there would count as never started.
    advance(10);
    Timer neverStarted;
    neverStarted.stop();
    EXPECT_EQ(neverStarted.elapsed(), 0u);

    Timer timer(0, 0, nullptr, true);
    advance(100);
    timer.freeze(300);
    advance(50);
    EXPECT_EQ(timer.elapsed(), 100u) << "frozen";
    timer.pause();
    advance(1000);
    timer.resume(false);
    advance(50);
    EXPECT_EQ(timer.elapsed(), 100u) << "the pause moved the freeze along: 200 of 300 ms remain";
    timer.stop();
    // 100 ms before the freeze plus 50 on each side of the pause make 200; the paused 1000 stay
    // out.
    EXPECT_EQ(timer.elapsed(), 200u) << "a stop measures to the stop, freeze or not";
    advance(500);
    timer.stop();
    EXPECT_EQ(timer.elapsed(), 200u) << "the first stop holds";
}

TEST_F(ClockTest, TimerStartedAgainAfterItsStopPauseOrFreezeReadsNoTime)
{
    advance(10);
    Timer stopped(0, 0, nullptr, true);
    Timer paused(0, 0, nullptr, true);
    Timer frozen(0, 0, nullptr, true);
    advance(100);
    stopped.stop();
    paused.pause();
    frozen.freeze(10000);
    advance(100);
    // The stop, pause and freeze date from 110, while the restarts happen at 210 or later.
    for (Timer* timer : {&stopped, &paused, &frozen}) {
        timer->start();
        advance(50);
        EXPECT_EQ(timer->elapsed(), 0u) << "the stop, pause or freeze is kept, and lies before the start";
    }
}

TEST(GameClock, FreezeEndsAtTheFirstTickPastItsLengthAndFiresOnce)
{
    test::HeadlessApp app;
    app.boot();
    Timer* clock = App::gameClock();
    ASSERT_NE(clock, nullptr);
    app.frame(10);
    app.frame(10); // a timer started at clock time 0 would count as never started
    clock->start();
    app.frame(100);
    clock->freeze(100);
    int unfrozen = 0;
    Event<EventUnfreezeClockArgListType>::connect([&](const EventUnfreezeClockArgListType& args) {
        EXPECT_EQ(args.clock, clock);
        ++unfrozen;
    });
    app.frame(100);
    EXPECT_EQ(unfrozen, 0) << "exactly the freeze length has passed";
    EXPECT_EQ(clock->elapsed(), 100u);
    app.frame(1);
    EXPECT_EQ(unfrozen, 1);
    // 201 ms have passed since the start, less the 100 ms of the freeze.
    EXPECT_EQ(clock->elapsed(), 101u) << "continues from the frozen value";
    app.frame(10);
    EXPECT_EQ(unfrozen, 1);
}

} // namespace
} // namespace kesto
