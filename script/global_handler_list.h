#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"

namespace kesto {

// A program-wide action list that scripts install for a window or key event.
// Emptied at every layer transition unless `keep` is set.
struct GlobalHandlerList {
    SharedPtr<ActionList> actions;
    bool keep = false;
};

enum class HandlerSlot : int {
    Help,
    Escape,
    Enter,
    MissedKey,
    ExitRequest,
    LostFocus,
    GainFocus,
    Landscape,
    Portrait,
};
inline constexpr int kHandlerSlotCount = 9;

// The setters the set_*_actions actions use: the slot joins the list's owners
// (taking over its strong flag), an empty list empties the slot, and the keep
// flag is stored.
void setHelpActions(bool keep, const SharedPtr<ActionList>& actions);
void setEscapeActions(bool keep, const SharedPtr<ActionList>& actions);
void setEnterActions(bool keep, const SharedPtr<ActionList>& actions);
void setMissedKeyActions(bool keep, const SharedPtr<ActionList>& actions);
// Also clears the exit-suspended flag.
void setExitRequestActions(bool keep, const SharedPtr<ActionList>& actions);
void setLostFocusActions(bool keep, const SharedPtr<ActionList>& actions);
void setGainFocusActions(bool keep, const SharedPtr<ActionList>& actions);
void setLandscapeActions(bool keep, const SharedPtr<ActionList>& actions);
void setPortraitActions(bool keep, const SharedPtr<ActionList>& actions);

namespace App {

GlobalHandlerList& handlerList(HandlerSlot slot);

} // namespace App

} // namespace kesto
