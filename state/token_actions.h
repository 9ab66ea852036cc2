#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions on the tokens of the active profile; "type" names are
// evaluated in the run's Context each time.
namespace actions {

// "spend_tokens": adds to the spent counter; nothing is checked.
class SpendTokens : public Action {
public:
    explicit SpendTokens(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    std::uint32_t amount;
};

// "add_tokens" and "remove_tokens": the type's total.
class AddRemoveTokens : public Action {
public:
    AddRemoveTokens(const XmlElement* element, bool add);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression type;
    std::uint32_t amount;
    bool add;
};

// "mark_tokens": the counts a level starts from.
class MarkTokens : public Action {
public:
    explicit MarkTokens(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "reset_tokens_to_mark": every type, or the "type" when the element has
// one, back to the mark, and the spent counter with it.
class ResetTokensToMark : public Action {
public:
    explicit ResetTokensToMark(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression type;
    bool oneType;
};

// "set_number_tokens": shows a count of the slot's profile, or an item's
// price, as grouped digits in the string sprite; "append" keeps the sprite's
// own text before the number.
class SetNumberTokens : public Action {
public:
    explicit SetNumberTokens(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    NameExpression itemPrice;
    NameExpression type;
    bool hasType;
    int slot;
    bool append;
    bool total;
    bool lifetime;
    bool modified;

private:
    std::uint32_t value(const Context& context) const;
};

// "if_has_tokens": the true list when the type's total, or the available
// tokens, cover the item's price or "amount".
class IfHasTokens : public ConditionalAction {
public:
    explicit IfHasTokens(const XmlElement* element);

    NameExpression inventoryItem;
    NameExpression type;
    bool hasType;
    std::uint32_t amount;
    bool modified;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the token actions.
void registerTokenActions();

} // namespace kesto
