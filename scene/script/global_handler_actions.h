#pragma once

#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"

namespace kesto {

class ActionList;
struct XmlElement;

namespace actions {

// The actions that fill one of the application's handler slots with the
// list of "action_list". With "keep" the slot survives layer transitions; an
// empty reference empties the slot and drops its keep, while a reference
// that finds no list empties it but keeps the flag given.
class SetHandlerActions : public Action {
public:
    using Setter = void (*)(bool keep, const SharedPtr<ActionList>& actions);

    SetHandlerActions(const XmlElement* element, Setter setter);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    Setter setter_;
    ActionListRef actionList_;
    bool keep_;
};

// "set_portrait_actions": run when the view turns to portrait.
class SetPortraitActions : public SetHandlerActions {
public:
    explicit SetPortraitActions(const XmlElement* element);
};

// "set_landscape_actions": run when the view turns to landscape.
class SetLandscapeActions : public SetHandlerActions {
public:
    explicit SetLandscapeActions(const XmlElement* element);
};

// "set_help_actions": run when the help key goes down.
class SetHelpActions : public SetHandlerActions {
public:
    explicit SetHelpActions(const XmlElement* element);
};

// "set_gain_focus_actions": run when the window becomes active.
class SetGainFocusActions : public SetHandlerActions {
public:
    explicit SetGainFocusActions(const XmlElement* element);
};

// "set_lost_focus_actions": run when the window becomes inactive.
class SetLostFocusActions : public SetHandlerActions {
public:
    explicit SetLostFocusActions(const XmlElement* element);
};

// "set_exit_request_actions": run when the user asks to exit; setting it
// lets exit requests through again after "suspend_exit_request".
class SetExitRequestActions : public SetHandlerActions {
public:
    explicit SetExitRequestActions(const XmlElement* element);
};

// "set_escape_actions": run when Escape is typed.
class SetEscapeActions : public SetHandlerActions {
public:
    explicit SetEscapeActions(const XmlElement* element);
};

// "set_enter_actions": run when a carriage return or line feed is typed.
class SetEnterActions : public SetHandlerActions {
public:
    explicit SetEnterActions(const XmlElement* element);
};

// "set_missed_key_actions": run for every other typed character while no
// sprite holds the keyboard focus.
class SetMissedKeyActions : public SetHandlerActions {
public:
    explicit SetMissedKeyActions(const XmlElement* element);
};

// "set_keyboard_focus": the sprite of the path takes the typed characters.
// An empty path takes the focus away; a path that finds nothing leaves no
// sprite with the focus. The sprite that already holds the focus is not
// told again.
class SetKeyboardFocus : public Action {
public:
    explicit SetKeyboardFocus(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    ObjectRef sprite_;
    bool restrictKeys_;
};

} // namespace actions

// Registers the nine handler-list setters and "set_keyboard_focus".
void registerGlobalHandlerActions();

} // namespace kesto
