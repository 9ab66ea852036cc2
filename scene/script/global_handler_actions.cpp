/*
 * Lets scripts fill the application's handler slots and move the keyboard focus. The slot actions
 * share one run method and differ only in the setter function that their constructor hands to the
 * base class, so a new slot needs just a small subclass and a registration. Changing the focus is
 * a sequence of its own, in which the old sprite is told first, then the application's record
 * changes, then the new sprite is told. All of these actions finish at once and keep no state.
 */
#include "scene/script/global_handler_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/input/keyboard_focus.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"
#include "script/global_handler_list.h"

namespace kesto::actions {

// The setter is a plain function pointer, stored without a check and called on every run, so it
// must not be null.
SetHandlerActions::SetHandlerActions(const XmlElement* element, Setter setter)
    : setter_(setter),
      actionList_(element->readText("action_list"), false),
      keep_(getBoolAttribute(element, "keep", false))
{
}

int SetHandlerActions::run(Context* context, void**)
{
    // The test is on the reference's text, not on the list found: only a missing or empty
    // "action_list" takes the first branch and forces the keep flag to false.
    if (actionList_.isEmpty())
        setter_(false, SharedPtr<ActionList>());
    else
        setter_(keep_, actionList_.resolve(*context));
    return kActionDone;
}

SetPortraitActions::SetPortraitActions(const XmlElement* element) : SetHandlerActions(element, setPortraitActions) {}

SetLandscapeActions::SetLandscapeActions(const XmlElement* element)
    : SetHandlerActions(element, setLandscapeActions)
{
}

SetHelpActions::SetHelpActions(const XmlElement* element) : SetHandlerActions(element, setHelpActions) {}

SetGainFocusActions::SetGainFocusActions(const XmlElement* element)
    : SetHandlerActions(element, setGainFocusActions)
{
}

SetLostFocusActions::SetLostFocusActions(const XmlElement* element)
    : SetHandlerActions(element, setLostFocusActions)
{
}

SetExitRequestActions::SetExitRequestActions(const XmlElement* element)
    : SetHandlerActions(element, setExitRequestActions)
{
}

SetEscapeActions::SetEscapeActions(const XmlElement* element) : SetHandlerActions(element, setEscapeActions) {}

SetEnterActions::SetEnterActions(const XmlElement* element) : SetHandlerActions(element, setEnterActions) {}

SetMissedKeyActions::SetMissedKeyActions(const XmlElement* element)
    : SetHandlerActions(element, setMissedKeyActions)
{
}

SetKeyboardFocus::SetKeyboardFocus(const XmlElement* element)
    : sprite_(element->readText("sprite")), restrictKeys_(getBoolAttribute(element, "restrict_keys", false))
{
}

int SetKeyboardFocus::run(Context* context, void**)
{
    Sprite* old = App::keyboardFocus();
    // The empty path has to be caught here, because resolving it would give the context's own
    // sprite instead of taking the focus away.
    Sprite* focus = sprite_.isEmpty() ? nullptr : sprite_.resolve(*context);
    // This also covers no focus before and none after. As the sprite is not told again, repeating
    // the action with another "restrict_keys" changes nothing while it holds the focus.
    if (focus == old)
        return kActionDone;
    // The old sprite is told while the application still records it as the holder, and the new one
    // only after the record names it. Code in either call that asks for the current focus depends
    // on this order.
    if (old)
        old->loseKeyboardFocus();
    App::setKeyboardFocus(focus);
    if (focus)
        focus->gainKeyboardFocus(restrictKeys_);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

// The names given here are the ones scripts use; createFromElement builds the class from the
// action's element.
void registerGlobalHandlerActions()
{
    registerAction("set_enter_actions", createFromElement<actions::SetEnterActions>);
    registerAction("set_escape_actions", createFromElement<actions::SetEscapeActions>);
    registerAction("set_exit_request_actions", createFromElement<actions::SetExitRequestActions>);
    registerAction("set_gain_focus_actions", createFromElement<actions::SetGainFocusActions>);
    registerAction("set_help_actions", createFromElement<actions::SetHelpActions>);
    registerAction("set_keyboard_focus", createFromElement<actions::SetKeyboardFocus>);
    registerAction("set_landscape_actions", createFromElement<actions::SetLandscapeActions>);
    registerAction("set_lost_focus_actions", createFromElement<actions::SetLostFocusActions>);
    registerAction("set_missed_key_actions", createFromElement<actions::SetMissedKeyActions>);
    registerAction("set_portrait_actions", createFromElement<actions::SetPortraitActions>);
}

} // namespace kesto
