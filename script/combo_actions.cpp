/*
 * Lets script drive the shared combo registry through two actions that finish at once and leave
 * the state slot untouched, so their cancel has nothing to undo.
 */
#include "script/combo_actions.h"

#include "core/xml_element.h"
#include "script/action_registry.h"
#include "script/combo.h"

namespace kesto::actions {

ComboEvent::ComboEvent(const XmlElement* element) : event_(element->readText("event")) {}

int ComboEvent::run(Context* context, void**)
{
    // Checked before evaluation and without the context; a name that only evaluates to nothing
    // still goes to comboEvent.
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

} // namespace kesto::actions

namespace kesto {

void registerComboActions()
{
    registerAction("combo_event", [](const XmlElement* element) -> Action* {
        return new actions::ComboEvent(element);
    });
    registerAction("break_combo", [](const XmlElement*) -> Action* { return new actions::BreakCombo(); });
}

} // namespace kesto
