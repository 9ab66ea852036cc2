#pragma once

#include "core/event_policy.h"

#include <cstdint>
#include <string>

namespace kesto {

// The engine's millisecond count: advanced once per tick, measured from the
// first tick.
std::uint32_t globalTime();
void updateGlobalTime();

// A named clock over the global time that can be paused; nested pauses need as
// many resumes.
class Clock {
public:
    // The clock of that name, created on first use; "" is the default clock.
    static Clock* get(const std::string& name);
    static void deleteAll();

    // The fixed time while one is set, else the running (or paused) time.
    std::uint32_t now() const;
    // Holds now() at a time of the caller's choice until cleared, so that
    // work can be replayed at past moments (an emitter's priming does).
    void setFixedTime(std::uint32_t time);
    void clearFixedTime();
    bool isFixed() const { return fixed_; }
    void pause();
    void resume(bool all);
    bool isPaused() const { return pauseCount_ != 0; }

private:
    std::uint32_t start_ = 0;
    std::uint32_t pausedAt_ = 0;
    std::uint32_t pauseCount_ = 0;
    std::uint32_t fixedTime_ = 0;
    bool fixed_ = false;
};

// A span measured on a clock; it can be paused, frozen and stopped. The
// player's game clock is one.
class Timer {
public:
    Timer();
    Timer(int limit, int fast, Clock* clock, bool startNow);

    void start();
    void stop();
    void freeze(std::uint32_t milliseconds);
    void pause();
    void resume(bool all);
    std::uint32_t elapsed() const;

    Clock* clock() const { return clock_; }
    int limit = 0;
    int fast = 0;

    bool isPaused() const { return pauseCount_ != 0; }
    bool isFrozen() const { return freezeLength_ != 0; }
    bool isStarted() const { return start_ != 0; }
    bool isStopped() const { return stop_ != 0; }

private:
    friend void updateGameClock();

    Clock* clock_;
    std::uint32_t start_ = 0;
    std::uint32_t freezeStart_ = 0;
    std::uint32_t freezeLength_ = 0;
    std::uint32_t stop_ = 0;
    std::uint32_t pausedAt_ = 0;
    int pauseCount_ = 0;
};

// Fired when the game clock's freeze has run out.
struct EventUnfreezeClockArgListType {
    using Policy = SafeDispatcher;
    Timer* clock;
};

// Ends the game clock's freeze at the first tick past its length.
void updateGameClock();

} // namespace kesto
