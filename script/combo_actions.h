#pragma once

#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "combo_event": reports the evaluated event name to the combo registry; an
// empty "event" text empties the registry instead.
class ComboEvent : public Action {
public:
    explicit ComboEvent(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    NameExpression event_;
};

// "break_combo": ends the running combo, running the broken list when one
// was running.
class BreakCombo : public Action {
public:
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

} // namespace actions

// Registers "combo_event" and "break_combo".
void registerComboActions();

} // namespace kesto
