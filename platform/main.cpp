// The program entry: runs the engine without a window until the platform
// layer provides one. The application loop is driven in the platform's order.

#include "core/app.h"
#include "core/startup_hooks.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "platform/exit.h"
#include "platform/window.h"

namespace {

constexpr int kFrames = 120;
constexpr DWORD kFrameMilliseconds = 16;

} // namespace

int main()
{
    using namespace kesto;
    compat::useVirtualTime(1000);
    registerNames();
    connectStartupHooks();
    App::init();
    App::start();
    App::layoutView();
    App::setFullscreen(windowSettings().startFullScreen);

    for (int frame = 0; !isQuitRequested(); ++frame) {
        if (frame == kFrames)
            App::requestExit(true);
        App::tick();
        App::paint();
        Sleep(kFrameMilliseconds);
    }

    App::shutdown();
    disconnectStartupHooks();
    return 0;
}
