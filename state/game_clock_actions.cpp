/*
 * Runs the script actions on the one game clock, which is fetched again at each run; while there
 * is none they do nothing. Starting, stopping, pausing, resuming and freezing call the timer
 * directly, whereas setting times and resetting go through replaceGameClock. Times are read once,
 * when the action is built.
 */
#include "state/game_clock_actions.h"

#include "core/app_lifetime.h"
#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/xml_element.h"
#include "script/action_registry.h"

namespace kesto {

void replaceGameClock(int limit, int fast, Clock* clock, bool startNow)
{
    // Assigning over the existing Timer keeps its address, so pointers to it held elsewhere stay
    // valid.
    if (Timer* gameClock = App::gameClock())
        *gameClock = Timer(limit, fast, clock, startNow);
}

} // namespace kesto

namespace kesto::actions {

int StartGameClock::run(Context*, void**)
{
    if (Timer* clock = App::gameClock())
        clock->start();
    return kActionDone;
}

int StopGameClock::run(Context*, void**)
{
    if (Timer* clock = App::gameClock())
        clock->stop();
    return kActionDone;
}

SetGameClockTime::SetGameClockTime(const XmlElement* element)
    : startClock(getBoolAttribute(element, "start_clock", false))
{
    // The attribute is in seconds and the field in milliseconds, so a "total_time" of 90 becomes
    // 90000.
    element->readMilliseconds("total_time", totalTime, 0);
    element->readMilliseconds("fast_time", fastTime, 0);
}

int SetGameClockTime::run(Context*, void**)
{
    // The null clock asks for the default one, so a clock source given earlier is not carried
    // over, unlike in a reset.
    replaceGameClock(static_cast<int>(totalTime), static_cast<int>(fastTime), nullptr, startClock);
    return kActionDone;
}

int ResetGameClock::run(Context*, void**)
{
    // The limits and the clock source are read from the old timer as arguments, before the
    // assignment overwrites it, so the fresh timer inherits them. It counts only after a later
    // start.
    if (Timer* clock = App::gameClock())
        replaceGameClock(clock->limit, clock->fast, clock->clock(), false);
    return kActionDone;
}

int PauseGameClock::run(Context*, void**)
{
    if (Timer* clock = App::gameClock())
        clock->pause();
    return kActionDone;
}

ResumeGameClock::ResumeGameClock(const XmlElement* element) : force(getBoolAttribute(element, "force", false)) {}

int ResumeGameClock::run(Context*, void**)
{
    if (Timer* clock = App::gameClock())
        clock->resume(force);
    return kActionDone;
}

FreezeGameClock::FreezeGameClock(const XmlElement* element)
{
    element->readMilliseconds("freeze_time", freezeTime, 0);
}

int FreezeGameClock::run(Context*, void**)
{
    if (Timer* clock = App::gameClock())
        clock->freeze(freezeTime);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerGameClockActions()
{
    using namespace actions;
    registerAction("start_game_clock", createFromElement<StartGameClock>);
    registerAction("stop_game_clock", createFromElement<StopGameClock>);
    registerAction("set_game_clock_time", createFromElement<SetGameClockTime>);
    registerAction("reset_game_clock", createFromElement<ResetGameClock>);
    registerAction("pause_game_clock", createFromElement<PauseGameClock>);
    registerAction("resume_game_clock", createFromElement<ResumeGameClock>);
    registerAction("freeze_game_clock", createFromElement<FreezeGameClock>);
}

} // namespace kesto
