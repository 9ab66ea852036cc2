/*
 * Lets scripts change and test a profile's inventory, item limits, price modifiers and charges.
 * Constructors read the attributes once; run and test evaluate the names and look up the profile's
 * section anew, so a switch of profile between runs is followed. Where an action can cost tokens,
 * payTokens stands between the checks and the change, and a failed payment leaves the inventory as
 * it was. Limits belong to the registered item, while counts and price modifiers belong to the
 * inventory section of a profile.
 */
#include "state/inventory_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "script/action_registry.h"
#include "state/charges_section.h"
#include "state/inventory_item.h"
#include "state/inventory_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"

#include <cctype>
#include <cstring>
#include <string>

namespace kesto {
namespace {

using profileSections::Inventory;
using resourceItems::InventoryItem;

std::uint32_t readAmount(const XmlElement* element, const char* name, std::uint32_t defaultValue)
{
    std::uint32_t value = defaultValue;
    element->readUnsigned(name, value, defaultValue);
    return value;
}

// Spends the cost from the active profile's tokens when they cover it. The
// cost is taken in 64 bits: a wrapped product would sell many items for a
// few tokens.
bool payTokens(std::uint64_t cost)
{
    auto* tokens = activeSection<profileSections::Tokens>();
    if (!tokens || tokens->available() < cost)
        return false;
    // The cost is at most available() by now, so the cast loses nothing as long as that count fits
    // in 32 bits.
    tokens->spend(static_cast<std::uint32_t>(cost));
    return true;
}

// Compares without regard to case: "Abc" begins with "aB" but not with "abcd". An empty operation
// matches any text.
bool operatorBeginsWith(const char* operatorText, const std::string& operation)
{
    if (std::strlen(operatorText) < operation.size())
        return false;
    for (std::size_t i = 0; i < operation.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char may
        // hold, hence the unsigned casts.
        auto left = static_cast<unsigned char>(operatorText[i]);
        auto right = static_cast<unsigned char>(operation[i]);
        if (std::tolower(left) != std::tolower(right))
            return false;
    }
    return true;
}

} // namespace
} // namespace kesto

namespace kesto::actions {

AddInventoryItem::AddInventoryItem(const XmlElement* element)
    : item(element->readText("item")), amount(readAmount(element, "amount", 1)),
      pay(getBoolAttribute(element, "pay", false))
{
}

int AddInventoryItem::run(Context* context, void**)
{
    auto* inventory = activeSection<Inventory>();
    if (!inventory)
        return kActionDone;
    std::string name = item.evaluate(*context);
    // Asked before paying, so an item that does not fit costs no tokens.
    if (!inventory->canAdd(name))
        return kActionDone;
    // The price is widened before the multiplication, as widening the product would come too late:
    // 100000 times 50000 is 5000000000, which 32 bits would cut to 705032704.
    if (pay && !payTokens(static_cast<std::uint64_t>(inventory->price(name, true)) * amount))
        return kActionDone;
    inventory->add(name, amount);
    return kActionDone;
}

RemoveInventoryItem::RemoveInventoryItem(const XmlElement* element)
    : item(element->readText("item")), amount(readAmount(element, "amount", 1)),
      all(getBoolAttribute(element, "all", false)), compress(getBoolAttribute(element, "compress", true))
{
}

int RemoveInventoryItem::run(Context* context, void**)
{
    auto* inventory = activeSection<Inventory>();
    if (!inventory)
        return kActionDone;
    std::string name = item.evaluate(*context);
    std::uint32_t held = inventory->count(name);
    std::uint32_t taken = all ? held : amount;
    // Holding 3 with an amount of 5 removes nothing rather than 3. With "all" the two numbers are
    // equal, so the test passes even at 0 held and remove is called with 0.
    if (taken <= held)
        inventory->remove(name, taken, compress);
    return kActionDone;
}

ReplaceInventoryItem::ReplaceInventoryItem(const XmlElement* element)
    : current(element->readText("current")), next(element->readText("new")),
      groupReplace(getBoolAttribute(element, "group_replace", false)), pay(getBoolAttribute(element, "pay", false)),
      addIfNew(getBoolAttribute(element, "add_if_new", false))
{
}

int ReplaceInventoryItem::run(Context* context, void**)
{
    auto* inventory = activeSection<Inventory>();
    if (!inventory)
        return kActionDone;
    std::string replaced = current.evaluate(*context);
    std::string replacement = next.evaluate(*context);
    // The price is that of the new item, taken once; the item given up is not credited here.
    if (pay && !payTokens(inventory->price(replacement, true)))
        return kActionDone;
    if (groupReplace) {
        // The group comes from the new item, and the slot found for it overrides "current". A new
        // item without a group leaves "current" in force.
        std::string group = InventoryItem::groupOf(replacement);
        if (!group.empty())
            replaced = inventory->firstSlotOfGroup(group).name;
    }
    inventory->replace(replaced, replacement, addIfNew);
    return kActionDone;
}

SetItemLimit::SetItemLimit(const XmlElement* element)
    : item(element->readText("item")), limit(readAmount(element, "limit", 1))
{
}

int SetItemLimit::run(Context* context, void**)
{
    // The limit is changed on the registered item itself, not in the profile, so it does not
    // depend on which profile is active. A name that is not registered is ignored.
    if (InventoryItem* found = InventoryItem::find(item.evaluate(*context)))
        found->limit = limit;
    return kActionDone;
}

RestoreItemLimit::RestoreItemLimit(const XmlElement* element) : item(element->readText("item")) {}

int RestoreItemLimit::run(Context* context, void**)
{
    if (InventoryItem* found = InventoryItem::find(item.evaluate(*context)))
        found->limit = found->defaultLimit;
    return kActionDone;
}

ModifyInventoryItemPrice::ModifyInventoryItemPrice(const XmlElement* element)
    : item(element->readText("item")),
      slot(ProfileManager::parseProfileId(element->findAttribute("slot"), true))
{
    // "modifier" wins when both attributes are present; "price" is read only in its absence.
    const char* text = element->findAttribute("modifier");
    modifier.parse(text ? text : element->findAttribute("price"));
}

int ModifyInventoryItemPrice::run(Context* context, void**)
{
    // The slot was parsed in the constructor but is resolved to a profile at each run. Assigning
    // replaces an earlier modifier of the item, so modifiers do not add up.
    if (auto* inventory = profileSection<Inventory>(ProfileManager::resolveProfileId(slot)))
        inventory->priceModifiers[item.evaluate(*context)] = modifier;
    return kActionDone;
}

UseInventoryItem::UseInventoryItem(const XmlElement* element)
    : ConditionalAction(element), item(element->readText("item"))
{
}

bool UseInventoryItem::test(Context* context)
{
    const InventoryItem* found = InventoryItem::find(item.evaluate(*context));
    auto* charges = activeSection<profileSections::Charges>();
    // The order matters: use spends the charges, so it is called last, once the item is known to
    // be registered and charged and the section exists.
    return found && found->charged && charges && charges->use(found->chargeCost, found->chargeType);
}

IfHasPriceModifier::IfHasPriceModifier(const XmlElement* element)
    : ConditionalAction(element), item(element->readText("item")), operation(element->readText("operation"))
{
}

bool IfHasPriceModifier::test(Context* context)
{
    const auto* inventory = activeSection<Inventory>();
    if (!inventory)
        return false;
    std::string op = operation.isEmpty() ? std::string("any") : operation.evaluate(*context);
    ValueModifier modifier = inventory->priceModifier(item.evaluate(*context));
    // A keep modifier counts as having none, and it is ruled out first so that "any" does not
    // match it.
    if (modifier.operation == kModifierKeep)
        return false;
    return op == "any" || operatorBeginsWith(modifier.operatorText(), op);
}

IfHasInventoryItem::IfHasInventoryItem(const XmlElement* element)
    : ConditionalAction(element), item(element->readText("item")), group(element->readText("group")),
      amount(readAmount(element, "amount", 1))
{
}

bool IfHasInventoryItem::test(Context* context)
{
    const auto* inventory = activeSection<Inventory>();
    if (!inventory)
        return false;
    std::string name = item.evaluate(*context);
    // The item takes precedence, and "group" is evaluated only when the item's name comes out
    // empty. An amount of 0 makes the item test true even when none is held.
    if (!name.empty())
        return inventory->count(name) >= amount;
    return inventory->hasGroup(group.evaluate(*context), amount);
}

IfCanAddInventoryItem::IfCanAddInventoryItem(const XmlElement* element)
    : ConditionalAction(element), item(element->readText("item"))
{
}

bool IfCanAddInventoryItem::test(Context* context)
{
    const auto* inventory = activeSection<Inventory>();
    // The same check that AddInventoryItem::run makes, without adding anything; it says nothing
    // about whether the tokens cover the price.
    return inventory && inventory->canAdd(item.evaluate(*context));
}

} // namespace kesto::actions

namespace kesto {

void registerInventoryActions()
{
    using namespace actions;
    registerAction("add_inventory_item", createFromElement<AddInventoryItem>);
    registerAction("remove_inventory_item", createFromElement<RemoveInventoryItem>);
    registerAction("replace_inventory_item", createFromElement<ReplaceInventoryItem>);
    registerAction("set_item_limit", createFromElement<SetItemLimit>);
    registerAction("restore_item_limit", createFromElement<RestoreItemLimit>);
    registerAction("modify_inventory_item_price", createFromElement<ModifyInventoryItemPrice>);
    registerAction("use_inventory_item", createFromElement<UseInventoryItem>);
    // The page actions come in pairs that share a class, and the flag given to the constructor
    // tells the two names apart, which createFromElement has no argument for here.
    registerAction("next_inventory_page",
                   [](const XmlElement* element) -> Action* { return new NextPreviousInventoryPage(element, true); });
    registerAction("previous_inventory_page",
                   [](const XmlElement* element) -> Action* { return new NextPreviousInventoryPage(element, false); });
    registerAction("save_inventory_page",
                   [](const XmlElement* element) -> Action* { return new SaveRestoreInventoryPage(element, true); });
    registerAction("restore_inventory_page",
                   [](const XmlElement* element) -> Action* { return new SaveRestoreInventoryPage(element, false); });
    registerAction("queue_inventory_action_list", createFromElement<QueueInventoryActionList>);
    registerAction("if_has_price_modifier", createFromElement<IfHasPriceModifier>);
    registerAction("if_has_inventory_item", createFromElement<IfHasInventoryItem>);
    registerAction("if_can_add_inventory_item", createFromElement<IfCanAddInventoryItem>);
}

} // namespace kesto
