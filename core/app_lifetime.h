#pragma once

#include "core/event_policy.h"

namespace kesto {

class Timer;

// What the application's loop owns and the engine reads: the game clock,
// whether the window has the input focus, and where the exit stands.
struct AppLifetime {
    Timer* gameClock = nullptr;
    bool focused = false;
    bool exiting = false;
    // Set by the scripts to hold the player's exit requests back.
    bool exitSuspended = false;
};

AppLifetime& appLifetime();

// Fired when the scripts ask for the exit; the application answers it at
// once with its own exit protocol.
struct EventExitRequestArgListType {
    using Policy = SafeDispatcher;
    bool byUser = false;
};

namespace App {

Timer* gameClock();
bool hasFocus();
bool isExiting();
bool isExitSuspended();
void setExitSuspended(bool suspended);

} // namespace App
} // namespace kesto
