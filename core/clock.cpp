/*
 * Measures time in layers: updateGlobalTime samples the system tick count, each Clock subtracts
 * its own start from that, and each Timer subtracts its start from its clock. Between updates no
 * clock advances by itself. Pauses and freezes end by shifting the start forward, which leaves the
 * lost span out of later readings. In a Timer, zero marks an unset start, stop or freeze length.
 */
#include "core/clock.h"

#include "core/app_lifetime.h"
#include "core/event.h"
#include "platform/compat/win32.h"

#include <map>
#include <memory>

namespace kesto {
namespace {

std::uint32_t currentTime = 0;
std::uint32_t firstTickCount = 0;

std::map<std::string, std::unique_ptr<Clock>>& clocks()
{
    static std::map<std::string, std::unique_ptr<Clock>> map;
    return map;
}

// Milliseconds from `from` to `to` on the clock's wrapping count. Starting
// again keeps a recorded stop, pause or freeze, so the start can lie after
// the moment it is measured to: that reads as no time, not as a wrapped
// four billion.
std::uint32_t timeBetween(std::uint32_t from, std::uint32_t to)
{
    // Unsigned subtraction survives a wrap of the count; from 500 to 300 gives 4294967096, which
    // is over half the range and becomes 0.
    std::uint32_t span = to - from;
    return span > 0x7FFFFFFFu ? 0 : span;
}

} // namespace

std::uint32_t globalTime()
{
    return currentTime;
}

void updateGlobalTime()
{
    if (firstTickCount == 0)
        firstTickCount = GetTickCount();
    currentTime = GetTickCount() - firstTickCount;
}

Clock* Clock::get(const std::string& name)
{
    std::unique_ptr<Clock>& clock = clocks()[name];
    if (!clock)
        clock = std::make_unique<Clock>();
    return clock.get();
}

void Clock::deleteAll()
{
    // Pointers handed out by get, including those kept in timers, are invalid after this.
    clocks().clear();
}

std::uint32_t Clock::now() const
{
    if (fixed_)
        return fixedTime_;
    return pauseCount_ != 0 ? pausedAt_ - start_ : currentTime - start_;
}

void Clock::setFixedTime(std::uint32_t time)
{
    fixedTime_ = time;
    fixed_ = true;
}

void Clock::clearFixedTime()
{
    fixed_ = false;
}

void Clock::pause()
{
    if (pauseCount_ == 0)
        pausedAt_ = currentTime;
    ++pauseCount_;
}

void Clock::resume(bool all)
{
    if (pauseCount_ == 0)
        return;
    pauseCount_ = all ? 0 : pauseCount_ - 1;
    if (pauseCount_ == 0) {
        // Paused at 1000 and resumed at 1500, a clock with start 0 gets start 500 and goes on from
        // 1000.
        start_ += currentTime - pausedAt_;
        pausedAt_ = 0;
    }
}

Timer::Timer() : clock_(Clock::get("")) {}

Timer::Timer(int limit, int fast, Clock* clock, bool startNow)
    : limit(limit), fast(fast), clock_(clock ? clock : Clock::get(""))
{
    if (startNow)
        start_ = clock_->now();
}

void Timer::start()
{
    start_ = clock_->now();
}

void Timer::stop()
{
    if (stop_ == 0)
        stop_ = clock_->now();
}

void Timer::freeze(std::uint32_t milliseconds)
{
    if (freezeLength_ != 0) {
        freezeLength_ += milliseconds;
    } else {
        freezeStart_ = clock_->now();
        freezeLength_ = milliseconds;
    }
}

void Timer::pause()
{
    if (pauseCount_ == 0)
        pausedAt_ = clock_->now();
    ++pauseCount_;
}

void Timer::resume(bool all)
{
    if (pauseCount_ == 0)
        return;
    pauseCount_ = all ? 0 : pauseCount_ - 1;
    if (pauseCount_ == 0) {
        std::uint32_t paused = clock_->now() - pausedAt_;
        start_ += paused;
        // The freeze moves along with the start, so the pause does not use up its length.
        if (freezeLength_ != 0)
            freezeStart_ += paused;
        pausedAt_ = 0;
    }
}

std::uint32_t Timer::elapsed() const
{
    if (start_ == 0)
        return 0;
    // A stop outranks a pause, and a pause outranks a freeze.
    if (stop_ != 0)
        return timeBetween(start_, stop_);
    if (pauseCount_ != 0)
        return timeBetween(start_, pausedAt_);
    if (freezeLength_ != 0)
        return timeBetween(start_, freezeStart_);
    return clock_->now() - start_;
}

void updateGameClock()
{
    Timer* timer = App::gameClock();
    if (!timer || timer->pauseCount_ != 0 || timer->freezeLength_ == 0)
        return;
    if (timer->clock_->now() - timer->freezeStart_ <= timer->freezeLength_)
        return;
    // Only the set length is taken out, not the overshoot: started at 100, frozen at 400 for 200
    // and ended at 610, the timer gets start 300 and reads 310.
    timer->start_ += timer->freezeLength_;
    timer->freezeLength_ = 0;
    timer->freezeStart_ = 0;
    // Fired after the freeze is cleared, so listeners find the timer unfrozen.
    fireEvent<EventUnfreezeClockArgListType>(timer);
}

} // namespace kesto
