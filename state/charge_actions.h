#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions on the charges of the active profile; "type" names are
// evaluated in the run's Context each time.
namespace actions {

// "set_number_charges": shows a type's charges in the slot's profile, or an
// item's charge cost, as grouped digits in the string sprite.
class SetNumberCharges : public Action {
public:
    explicit SetNumberCharges(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    NameExpression itemCost;
    NameExpression type;
    int slot;
    bool append;

private:
    std::uint32_t value(const Context& context) const;
};

// "set_max_charges": the type's maximum, lowering its count to it.
class SetMaxCharges : public Action {
public:
    explicit SetMaxCharges(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression type;
    std::uint32_t maximum;
};

// "clear_charges": the type's count to 0.
class ClearCharges : public Action {
public:
    explicit ClearCharges(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression type;
};

// "clear_all_charges": every count to 0; the maxima stay.
class ClearAllCharges : public Action {
public:
    explicit ClearAllCharges(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "if_has_charges": the true list while the type holds at least "amount".
class IfHasCharges : public ConditionalAction {
public:
    explicit IfHasCharges(const XmlElement* element);

    NameExpression type;
    std::uint32_t amount;

protected:
    bool test(Context* context) override;
};

// "add_charges" adds up to the maximum, the true list when nothing was
// capped; "remove_charages" takes the amount, the true list when the type
// held that many. The operation is made once per run, before the choice.
class AddRemoveCharges : public ConditionalAction {
public:
    AddRemoveCharges(const XmlElement* element, bool add);

    NameExpression type;
    std::uint32_t amount;
    bool add;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the charge actions.
void registerChargeActions();

} // namespace kesto
