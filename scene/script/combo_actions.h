#pragma once

#include "scene/script/action_list_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstdint>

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

// "set_combo_actions": the list of "action_list" runs when one of the event
// names of "event" (written a|b|..., "any" for every name) has been reported
// "count" times in a row.
class SetComboActions : public Action {
public:
    explicit SetComboActions(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    ActionListRef actionList_;
    NameExpression event_;
    std::uint32_t count_ = 0;
};

// "set_combo_broke_actions": the list run when a running combo ends; an
// empty reference leaves none.
class SetComboBrokeActions : public Action {
public:
    explicit SetComboBrokeActions(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    ActionListRef actionList_;
};

} // namespace actions

// Registers "break_combo", "combo_event", "set_combo_actions" and
// "set_combo_broke_actions".
void registerComboActions();

} // namespace kesto
