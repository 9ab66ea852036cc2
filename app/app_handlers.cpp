/*
 * Links events from the rest of the engine to the application and runs the scripts' global handler
 * lists. connectStartupHooks registers the listeners; the platform's focus and key calls come in
 * through the small functions above it and end in runHandlerList. A layer transition clears the
 * lists that are not marked to be kept.
 */
#include "app/app.h"

#include "app/app_state.h"
#include "core/app_events.h"
#include "core/app_lifetime.h"
#include "core/config_events.h"
#include "core/display_hooks.h"
#include "core/event.h"
#include "core/machine_hooks.h"
#include "core/startup_hooks.h"
#include "platform/shell_open.h"
#include "platform/system_info.h"
#include "scene/input/keyboard_focus.h"
#include "script/action_runs.h"
#include "script/global_handler_list.h"
#include "script/scene_events.h"

namespace kesto {

void runHandlerList(HandlerSlot slot)
{
    const GlobalHandlerList& handler = App::handlerList(slot);
    if (handler.actions)
        runActionList(Context{}, nullptr, nullptr, handler.actions, nullptr);
}

namespace App {

void setAppFocus(bool gained)
{
    bool& focused = appLifetime().focused;
    // A repeated report of the same state is dropped, so the event and the handlers follow real
    // changes only.
    if (gained == focused)
        return;
    // Stored before the event is fired, so that listeners and handlers asking for the focus see
    // the new state.
    focused = gained;
    fireEvent<EventAppFocusArgListType>(gained);
    runHandlerList(gained ? HandlerSlot::GainFocus : HandlerSlot::LostFocus);
}

void runHelpActions()
{
    runHandlerList(HandlerSlot::Help);
}

void runEscapeActions()
{
    runHandlerList(HandlerSlot::Escape);
}

void runEnterActions()
{
    runHandlerList(HandlerSlot::Enter);
}

void runMissedKeyActions()
{
    runHandlerList(HandlerSlot::MissedKey);
}

namespace {

void onLayerTransition(const EventLayerTransitionArgListType&)
{
    // The focus is dropped unconditionally, whereas a handler list survives the transition if its
    // keep flag is set.
    setKeyboardFocus(nullptr);
    for (int slot = 0; slot < kHandlerSlotCount; ++slot) {
        GlobalHandlerList& handler = handlerList(static_cast<HandlerSlot>(slot));
        if (!handler.keep)
            handler.actions.reset();
    }
}

void onSpriteDestroyed(const EventDestroyingSpriteArgListType& args)
{
    // Clears the focus before it can point to a destroyed sprite; the destruction of other sprites
    // leaves it alone.
    if (keyboardFocus() == args.sprite)
        setKeyboardFocus(nullptr);
}

} // namespace

void connectStartupHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(
        [](const EventLoadSysConfigArgListType& args) { readOrientation(args.root); });
    connectForProcess<EventLoadConfigArgListType>(
        [](const EventLoadConfigArgListType& args) { readConfig(args.sysRoot, args.userRoot); });
    connectForProcess<EventSaveConfigArgListType>(
        [](const EventSaveConfigArgListType& args) { writeVideoConfig(*args.writer); });
    // A second listener on the same save event: the video and language elements are written
    // independently, and the language one may be left out.
    connectForProcess<EventSaveConfigArgListType>(
        [](const EventSaveConfigArgListType& args) { writeLanguageConfig(*args.writer); });
    connectForProcess<EventLayerTransitionArgListType>(onLayerTransition);
    connectForProcess<EventDestroyingSpriteArgListType>(onSpriteDestroyed);
    connectForProcess<EventSetWindowedSizeArgListType>(onSetWindowedSize);
    connectForProcess<EventExitRequestArgListType>(
        [](const EventExitRequestArgListType& args) { requestExit(args.byUser); });
    // The hooks are matched by position, so the order of the functions matters here and in the
    // next call.
    registerDisplayHooks({setFullscreen, isFullscreen, windowedSize, isLandscape});
    registerMachineHooks({openWithShell, isMultiTouchAvailable});
}

} // namespace App
} // namespace kesto
