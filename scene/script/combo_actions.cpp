/*
 * Script actions that drive the one shared Combo registry. Constructors only parse the attributes;
 * names and lists are evaluated at each run, in the context of that run, and each run reports
 * itself done at once, so no state is kept for cancel.
 */
#include "scene/script/combo_actions.h"

#include "core/xml_element.h"
#include "script/action_registry.h"
#include "script/combo.h"

namespace kesto::actions {

ComboEvent::ComboEvent(const XmlElement* element) : event_(element->readText("event")) {}

int ComboEvent::run(Context* context, void**)
{
    // This tests the expression as written: one that merely evaluates to empty text still goes to
    // comboEvent.
    if (event_.isEmpty())
        Combo::instance().reset();
    else
        Combo::instance().comboEvent(event_.evaluate(*context), *context);
    return kActionDone;
}

int BreakCombo::run(Context* context, void**)
{
    Combo::instance().breakCombo(*context);
    return kActionDone;
}

SetComboActions::SetComboActions(const XmlElement* element)
    : actionList_(element->readText("action_list"), false), event_(element->readText("event"))
{
    element->readUnsigned("count", count_, 0);
}

int SetComboActions::run(Context* context, void**)
{
    // The list is looked up now, not when the combo is reached.
    Combo::instance().addCombo(actionList_.resolveUnlessEmpty(*context), event_.evaluate(*context), count_);
    return kActionDone;
}

SetComboBrokeActions::SetComboBrokeActions(const XmlElement* element)
    : actionList_(element->readText("action_list"), false)
{
}

int SetComboBrokeActions::run(Context* context, void**)
{
    Combo::instance().setBrokenList(actionList_.resolveUnlessEmpty(*context));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerComboActions()
{
    // BreakCombo reads no attributes and has no constructor from an element, so it needs its own
    // factory.
    registerAction("break_combo", [](const XmlElement*) -> Action* { return new actions::BreakCombo(); });
    registerAction("combo_event", createFromElement<actions::ComboEvent>);
    registerAction("set_combo_actions", createFromElement<actions::SetComboActions>);
    registerAction("set_combo_broke_actions", createFromElement<actions::SetComboBrokeActions>);
}

} // namespace kesto
