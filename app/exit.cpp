#include "app/exit.h"

#include "app/app.h"
#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "platform/compat/win32.h"

namespace kesto {
namespace {

bool quitting = false;

} // namespace

void onExitEvent()
{
    if (quitting)
        return;
    quitting = true;
    App::beginExit();
    PostQuitMessage(0);
}

void connectPlatformExit()
{
    connectForProcess<EventExitArgListType>([](const EventExitArgListType&) { onExitEvent(); });
}

bool isQuitRequested()
{
    return quitting;
}

} // namespace kesto
