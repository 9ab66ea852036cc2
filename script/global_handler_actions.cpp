/*
 * Moves the keyboard focus from one sprite to another in a fixed order: the old holder is told,
 * the new one is stored, then the new one is told.
 */
#include "script/global_handler_actions.h"

#include "core/app.h"
#include "core/xml_element.h"
#include "scene/sprite.h"
#include "script/action_registry.h"
#include "script/bool_attribute.h"

namespace kesto::actions {

SetKeyboardFocus::SetKeyboardFocus(const XmlElement* element)
    : sprite_(element->readText("sprite")), restrictKeys_(getBoolAttribute(element, "restrict_keys", false))
{
}

int SetKeyboardFocus::run(Context* context, void**)
{
    Sprite* old = App::keyboardFocus();
    Sprite* focus = sprite_.isEmpty() ? nullptr : sprite_.resolve(*context);
    // Null equals null here too, so taking the focus away when no sprite has it does nothing.
    if (focus == old)
        return kActionDone;
    if (old)
        old->loseKeyboardFocus();
    // Stored before gainKeyboardFocus, so that call already finds its sprite as the holder.
    App::setKeyboardFocus(focus);
    if (focus)
        focus->gainKeyboardFocus(restrictKeys_);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerGlobalHandlerActions()
{
    registerAction("set_keyboard_focus", [](const XmlElement* element) -> Action* {
        return new actions::SetKeyboardFocus(element);
    });
}

} // namespace kesto
