/*
 * Latches the first exit event: exitBegun is set before App::beginExit, so an event raised inside
 * that call returns at once instead of starting it again.
 */
#include "platform/exit.h"

#include "core/app.h"
#include "core/app_events.h"
#include "core/startup_hooks.h"

namespace kesto {
namespace {

bool exitBegun = false;
bool quitRequested = false;

void onExit(const EventExitArgListType&)
{
    if (exitBegun)
        return;
    exitBegun = true;
    App::beginExit();
    quitRequested = true;
}

} // namespace

void connectPlatformExit()
{
    connectForProcess<EventExitArgListType>(onExit);
}

bool isQuitRequested()
{
    return quitRequested;
}

} // namespace kesto
