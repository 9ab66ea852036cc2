/*
 * Holds one action list and keep flag per window or key event in a single table that lasts for the
 * whole process. The setters share one store routine and differ in the slot they name, while
 * readers reach the same entries through App::handlerList. A new list replaces the slot's previous
 * one.
 */
#include "script/global_handler_list.h"

#include "core/app_lifetime.h"

#include <array>

namespace kesto {
namespace {

std::array<GlobalHandlerList, kHandlerSlotCount>& handlers()
{
    // Built on the first call, with no lists and every keep flag false.
    static std::array<GlobalHandlerList, kHandlerSlotCount> lists;
    return lists;
}

void storeHandlerList(HandlerSlot slot, bool keep, const SharedPtr<ActionList>& actions)
{
    GlobalHandlerList& handler = App::handlerList(slot);
    // An empty list releases the slot's current one, and the keep flag is still written
    // afterwards.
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
    // Cleared even when the list given is empty, so removing the handler also ends the suspension.
    appLifetime().exitSuspended = false;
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

GlobalHandlerList& handlerList(HandlerSlot slot)
{
    // The slot's value is its index: Help is 0 and Portrait is 8, which fills the nine places. A
    // new slot needs kHandlerSlotCount raised too.
    return handlers()[static_cast<int>(slot)];
}

} // namespace App
} // namespace kesto
