#pragma once

#include "scene/script/action_list_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions on the active profile's inventory. Item, group and display
// names are evaluated in the run's Context each time; without an active
// profile the actions change nothing and the conditions are false.
namespace actions {

// "add_inventory_item": adds "amount" of the item when one more fits; with
// "pay" only when the available tokens cover the modified price times the
// amount, which is then spent.
class AddInventoryItem : public Action {
public:
    explicit AddInventoryItem(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression item;
    std::uint32_t amount;
    bool pay;
};

// "remove_inventory_item": takes "amount", or with "all" every one held; an
// amount above the held count is refused whole. "compress" (on unless the
// element says otherwise) erases a slot that reaches 0.
class RemoveInventoryItem : public Action {
public:
    explicit RemoveInventoryItem(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression item;
    std::uint32_t amount;
    bool all;
    bool compress;
};

// "replace_inventory_item": the slot of "current" (or with "group_replace"
// the held item of the new item's group) becomes one "new", in place. With
// "pay" the new item's price is spent first, even when nothing is then
// replaced; without the tokens for it nothing happens.
class ReplaceInventoryItem : public Action {
public:
    explicit ReplaceInventoryItem(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression current;
    NameExpression next;
    bool groupReplace;
    bool pay;
    bool addIfNew;
};

// "set_item_limit": the registered item's current limit.
class SetItemLimit : public Action {
public:
    explicit SetItemLimit(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression item;
    std::uint32_t limit;
};

// "restore_item_limit": the registered item's limit back to its default.
class RestoreItemLimit : public Action {
public:
    explicit RestoreItemLimit(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression item;
};

// "modify_inventory_item_price": the item's price modifier in the slot's
// profile ("modifier", else "price"; keep makes the price plain again).
class ModifyInventoryItemPrice : public Action {
public:
    explicit ModifyInventoryItemPrice(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression item;
    int slot;
    ValueModifier modifier;
};

// "use_inventory_item": the true list when the registered, charged item's
// charge cost could be spent from its charge type.
class UseInventoryItem : public ConditionalAction {
public:
    explicit UseInventoryItem(const XmlElement* element);

    NameExpression item;

protected:
    bool test(Context* context) override;
};

// "next_inventory_page" and "previous_inventory_page": post a page move by
// "slots", or all the way with "end" (next) or "start" (previous).
class NextPreviousInventoryPage : public Action {
public:
    NextPreviousInventoryPage(const XmlElement* element, bool next);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
    std::uint32_t slots;
    bool next;
};

// "save_inventory_page" and "restore_inventory_page".
class SaveRestoreInventoryPage : public Action {
public:
    SaveRestoreInventoryPage(const XmlElement* element, bool save);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
    bool save;
};

// "queue_inventory_action_list": hands the list to the inventory displays;
// the true list when at least one slot took it, the false list also when the
// list does not resolve.
class QueueInventoryActionList : public ConditionalAction {
public:
    explicit QueueInventoryActionList(const XmlElement* element);

    ActionListRef actionList;
    NameExpression inventoryGroup;

protected:
    bool test(Context* context) override;
};

// "if_has_price_modifier": the item has a modifier whose operator begins
// with "operation" (case aside), or any modifier for "any" or no operation.
class IfHasPriceModifier : public ConditionalAction {
public:
    explicit IfHasPriceModifier(const XmlElement* element);

    NameExpression item;
    NameExpression operation;

protected:
    bool test(Context* context) override;
};

// "if_has_inventory_item": at least "amount" of the item, or without an
// item, of a registered item of "group".
class IfHasInventoryItem : public ConditionalAction {
public:
    explicit IfHasInventoryItem(const XmlElement* element);

    NameExpression item;
    NameExpression group;
    std::uint32_t amount;

protected:
    bool test(Context* context) override;
};

// "if_can_add_inventory_item": one more of the item fits.
class IfCanAddInventoryItem : public ConditionalAction {
public:
    explicit IfCanAddInventoryItem(const XmlElement* element);

    NameExpression item;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the inventory actions.
void registerInventoryActions();

} // namespace kesto
