#pragma once

#include "script/action.h"

#include <cstdint>

namespace kesto {

class Clock;
struct XmlElement;

// Replaces the game clock in place with a fresh one (null: the default
// clock), so whoever holds it keeps the one game clock. Nothing happens
// before the engine has made it.
void replaceGameClock(int limit, int fast, Clock* clock, bool startNow);

// The actions on the game clock, which measures the player's time on a
// level or puzzle. Times in attributes are seconds.
namespace actions {

// "start_game_clock": counts from now; a stop, pause or freeze stays.
class StartGameClock : public Action {
public:
    explicit StartGameClock(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "stop_game_clock": the first stop holds.
class StopGameClock : public Action {
public:
    explicit StopGameClock(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "set_game_clock_time": a fresh clock with these limits.
class SetGameClockTime : public Action {
public:
    explicit SetGameClockTime(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    std::uint32_t totalTime = 0;
    std::uint32_t fastTime = 0;
    bool startClock;
};

// "reset_game_clock": a fresh clock with the same limits, not started.
class ResetGameClock : public Action {
public:
    explicit ResetGameClock(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "pause_game_clock": pauses nest.
class PauseGameClock : public Action {
public:
    explicit PauseGameClock(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "resume_game_clock": one pause, or with "force" all of them.
class ResumeGameClock : public Action {
public:
    explicit ResumeGameClock(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool force;
};

// "freeze_game_clock": the clock stands still for the span; a freeze under
// way grows by it.
class FreezeGameClock : public Action {
public:
    explicit FreezeGameClock(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    std::uint32_t freezeTime = 0;
};

} // namespace actions

// Registers the game clock actions.
void registerGameClockActions();

} // namespace kesto
