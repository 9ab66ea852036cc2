#include "app/app.h"

#include "core/app_events.h"
#include "app/app_state.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "script/scene_events.h"
#include "script/action_runs.h"

namespace kesto {

void runHandlerList(HandlerSlot slot)
{
    const GlobalHandlerList& handler = appState().handlers[static_cast<int>(slot)];
    if (handler.actions)
        runActionList(Context{}, nullptr, nullptr, handler.actions, nullptr);
}

namespace {

void storeHandlerList(HandlerSlot slot, bool keep, const SharedPtr<ActionList>& actions)
{
    GlobalHandlerList& handler = appState().handlers[static_cast<int>(slot)];
    if (actions)
        handler.actions = actions;
    else
        handler.actions.reset();
    handler.keep = keep;
}

} // namespace

void setHelpActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::Help, keep, actions);
}

void setEscapeActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::Escape, keep, actions);
}

void setEnterActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::Enter, keep, actions);
}

void setMissedKeyActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::MissedKey, keep, actions);
}

void setExitRequestActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::ExitRequest, keep, actions);
    appState().exitSuspended = false;
}

void setLostFocusActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::LostFocus, keep, actions);
}

void setGainFocusActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::GainFocus, keep, actions);
}

void setLandscapeActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::Landscape, keep, actions);
}

void setPortraitActions(bool keep, const SharedPtr<ActionList>& actions)
{
    storeHandlerList(HandlerSlot::Portrait, keep, actions);
}

namespace App {

void setAppFocus(bool gained)
{
    AppState& app = appState();
    if (gained == app.focused)
        return;
    app.focused = gained;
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

GlobalHandlerList& handlerList(HandlerSlot slot)
{
    return appState().handlers[static_cast<int>(slot)];
}

Sprite* keyboardFocus()
{
    return appState().keyboardFocus;
}

void setKeyboardFocus(Sprite* sprite)
{
    appState().keyboardFocus = sprite;
}

namespace {

void onLayerTransition(const EventLayerTransitionArgListType&)
{
    AppState& app = appState();
    app.keyboardFocus = nullptr;
    for (GlobalHandlerList& handler : app.handlers)
        if (!handler.keep)
            handler.actions.reset();
}

void onSpriteDestroyed(const EventDestroyingSpriteArgListType& args)
{
    AppState& app = appState();
    if (app.keyboardFocus == args.sprite)
        app.keyboardFocus = nullptr;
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
    connectForProcess<EventLayerTransitionArgListType>(onLayerTransition);
    connectForProcess<EventDestroyingSpriteArgListType>(onSpriteDestroyed);
    connectForProcess<EventSetWindowedSizeArgListType>(onSetWindowedSize);
}

} // namespace App
} // namespace kesto
