/*
 * Keeps one application record, built on first use; the App functions are thin accessors to it,
 * and gameClock stays null until something sets it.
 */
#include "core/app_lifetime.h"

namespace kesto {

AppLifetime& appLifetime()
{
    static AppLifetime lifetime;
    return lifetime;
}

namespace App {

Timer* gameClock()
{
    return appLifetime().gameClock;
}

bool hasFocus()
{
    return appLifetime().focused;
}

bool isExiting()
{
    return appLifetime().exiting;
}

bool isExitSuspended()
{
    return appLifetime().exitSuspended;
}

void setExitSuspended(bool suspended)
{
    appLifetime().exitSuspended = suspended;
}

} // namespace App
} // namespace kesto
