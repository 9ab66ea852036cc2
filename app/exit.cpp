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
    // The exit belongs to one start of the engine: a start after an earlier
    // one in the same process (as a fuzzer runs it) hands its own exit over.
    quitting = false;
    connectForProcess<EventExitArgListType>([](const EventExitArgListType&) { onExitEvent(); });
}

bool isQuitRequested()
{
    return quitting;
}

} // namespace kesto
