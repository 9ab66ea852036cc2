/*
 * Steps the application by hand: boot() makes the start-up calls in order, each frame moves the
 * virtual clock before the tick and the paint, and shutdown() ends the run.
 */
#include "tests/support/headless_app.h"

#include "app/app.h"
#include "app/exit.h"
#include "app/program_resources.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/startup_hooks.h"
#include "platform/compat/testing.h"

namespace kesto::test {

HeadlessApp::HeadlessApp()
{
    installProgramResources();
    compat::useVirtualTime(kStartTick);
    folder_.enter();
    folder_.write("user/.keep", "");
    compat::useUserFolders(folder_.pathOf("user"));
}

HeadlessApp::~HeadlessApp()
{
    // A test that never booted, or has already called shutdown(), must not shut the application
    // down here.
    if (booted_ && !shutDown_)
        shutdown();
}

void HeadlessApp::boot()
{
    registerNames();
    connectStartupHooks();
    App::init();
    App::start();
    App::layoutView();
    App::setFullscreen(windowSettings().startFullScreen);
    booted_ = true;
}

void HeadlessApp::frame(DWORD milliseconds)
{
    compat::advanceVirtualTime(milliseconds);
    App::tick();
    App::paint();
}

void HeadlessApp::frames(int count, DWORD milliseconds)
{
    for (int i = 0; i < count; ++i)
        frame(milliseconds);
}

bool HeadlessApp::runUntilQuit(int maxFrames)
{
    // The quit is checked before each frame, so a request already made runs no frame, and one made
    // in the last allowed frame still counts in the answer.
    for (int i = 0; i < maxFrames && !isQuitRequested(); ++i)
        frame();
    return isQuitRequested();
}

void HeadlessApp::shutdown()
{
    App::shutdown();
    disconnectStartupHooks();
    shutDown_ = true;
}

} // namespace kesto::test
