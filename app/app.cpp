/*
 * Drives the program from start to end: init loads what the loop needs, start opens audio and the
 * splash, tick advances one step of everything, and beginExit and shutdown wind it down. An exit
 * goes through requestExit, which puts it off while a profile is loading or saving or exits are
 * suspended; tick asks again once that is over. The flags shared between these steps live in
 * appState and appLifetime.
 */
#include "app/app.h"

#include "actions/metrics.h"
#include "app/app_state.h"
#include "app/config_documents.h"
#include "app/splash.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/app_lifetime.h"
#include "core/clock.h"
#include "core/deferred_call_queue.h"
#include "core/event.h"
#include "core/file_loader.h"
#include "core/output_buffer.h"
#include "core/random_stream.h"
#include "core/wait_until.h"
#include "core/xml_node_pool.h"
#include "platform/audio/audio.h"
#include "platform/compat/win32.h"
#include "platform/render/image.h"
#include "platform/render/temp_textures.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/cursor_cache.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"
#include "scene/sprites/advertisement.h"
#include "script/action_runs.h"
#include "script/global_handler_list.h"
#include "state/profile_manager.h"

namespace kesto {

AppState& appState()
{
    static AppState state;
    return state;
}

namespace App {

namespace {

constexpr DWORD kConfigPollMilliseconds = 100;

} // namespace

void init()
{
    // The archives are mounted before the first file is requested, and the configuration is
    // complete before the later steps run: loadConfig is polled until it returns false.
    FileLoader::mountArchives();
    appLifetime().gameClock = new Timer();
    FileLoader::request(defaultLoadOptions(), kSysConfigPath);
    waitUntil([] { return !loadConfig(); }, kConfigPollMilliseconds);
    startFreeType();
    ProfileManager::init();
    clearTempTextureTable();
}

void start()
{
    Window* window = mainWindow();
    initAudio(window ? window->hwnd : nullptr);
    layoutView();
    // The splash puts itself on the layer stack, which owns it.
    new Splash();
}

void tick()
{
    AppState& app = appState();
    if (!appLifetime().gameClock || StringTable::instance().poll())
        return;

    RandomStream* stream = RandomStream::get("");
    // Skips 0 to 3 numbers according to the low two bits of the system tick count, so the sequence
    // also depends on real time: a count of 1007 gives 3 steps.
    for (DWORD steps = GetTickCount() & 3; steps > 0; --steps)
        stream->step();

    updateGlobalTime();
    updateGameClock();
    DeferredCallQueue::instance().run();
    if (appLifetime().exiting)
        return;

    updateAds();
    updatePointers();
    updateCursors();
    updateAudio();
    LayerStack::updateAll();
    ProfileManager::poll();
    updateActionRuns();

    if (app.exitPending && !isExitBlocked()) {
        // Cleared before the call, because requestExit sets it again if the exit has to wait.
        app.exitPending = false;
        requestExit(app.exitPendingByUser);
    }
}

bool isExitBlocked()
{
    return appLifetime().exitSuspended || ProfileManager::loading || ProfileManager::saving;
}

void requestExit(bool byUser)
{
    AppState& app = appState();
    // Several requests made while blocked collapse into one, and the last one decides whether it
    // counts as the user's.
    if (isExitBlocked()) {
        app.exitPending = true;
        app.exitPendingByUser = byUser;
        return;
    }
    // A script's exit handler takes the place of the exit. The script can still leave by a request
    // that is not the user's, which skips this branch.
    if (byUser && handlerList(HandlerSlot::ExitRequest).actions) {
        runHandlerList(HandlerSlot::ExitRequest);
        return;
    }
    postEvent<EventExitArgListType>();
}

void beginExit()
{
    appLifetime().exiting = true;
    // A write that fails ends the wait as well: waiting for it to succeed
    // would never end.
    if (saveConfig())
        waitUntil([] { return configWriteInProgress()->pollWrite() != 0; }, kConfigPollMilliseconds);
    releaseConfigWrite();
    LayerStack::shutdown();
}

void shutdown()
{
    setSystemCursorShown(true);
    fireEvent<EventShutdownArgListType>(0);

    stopAllActionRuns();

    ProfileManager::shutdown();
    StringTable::destroyInstance();
    removeAllAds();
    advertisementProviders().clear();
    metricSinks().clear();
    LayerStack::destroyRemaining();
    releaseAllImages();
    shutdownAudio();
    stopFreeType();

    delete appLifetime().gameClock;
    // With the clock null, tick returns at its first test and does not reach the string table
    // destroyed above.
    appLifetime().gameClock = nullptr;
    Clock::deleteAll();
    XmlNodePool::releaseAll();
    FileLoader::unmountAll();
}

} // namespace App
} // namespace kesto
