/*
 * Gives scripts their actions on charges: showing, capping, clearing, testing, adding and
 * removing. Amounts and maxima are read once, when the action is built, while type names are
 * evaluated at each run, so one action can serve different types. Apart from the number display,
 * which can name a profile slot, the actions work on the active profile's section and change
 * nothing when there is none. The counting rules themselves are in Charges.
 */
#include "state/charge_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_registry.h"
#include "state/charges_section.h"
#include "state/inventory_item.h"
#include "state/profile.h"

namespace kesto {
namespace {

using profileSections::Charges;

std::uint32_t readCharges(const XmlElement* element, const char* name)
{
    // Starts at 0, so the result is defined even if the read leaves the variable untouched.
    std::uint32_t value = 0;
    element->readUnsigned(name, value, 0);
    return value;
}

} // namespace
} // namespace kesto

namespace kesto::actions {

SetNumberCharges::SetNumberCharges(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()), itemCost(element->readText("item_cost")),
      type(element->readText("type")), slot(ProfileManager::parseProfileId(element->findAttribute("slot"), true)),
      append(getBoolAttribute(element, "append", false))
{
}

int SetNumberCharges::run(Context* context, void**)
{
    // The cast gives null both for an unresolved reference and for a sprite of another class, so
    // one check covers both.
    auto* sprite = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    if (!sprite)
        return kActionDone;
    setNumberText(3, sprite, value(*context), u",", 0);
    sprite->showEntryText = append;
    return kActionDone;
}

// An item that is not defined, or a slot without a profile, shows 0.
std::uint32_t SetNumberCharges::value(const Context& context) const
{
    // An item cost takes precedence: when "item_cost" is present, neither the type nor the slot is
    // looked at.
    if (!itemCost.isEmpty()) {
        const resourceItems::InventoryItem* item = resourceItems::InventoryItem::find(itemCost.evaluate(context));
        return item ? item->chargeCost : 0;
    }
    // The slot is resolved at each run, not when the action is built. Showing a type that has no
    // entry yet creates one with zero values, since countOf inserts it.
    auto* charges = profileSection<Charges>(ProfileManager::resolveProfileId(slot));
    return charges ? charges->countOf(type.evaluate(context)).current : 0;
}

SetMaxCharges::SetMaxCharges(const XmlElement* element)
    : type(element->readText("type")), maximum(readCharges(element, "max"))
{
}

int SetMaxCharges::run(Context* context, void**)
{
    // The answer of setMaximum is ignored, so a script does not learn here whether charges were
    // lost to a lower maximum.
    if (auto* charges = activeSection<Charges>())
        charges->setMaximum(maximum, type.evaluate(*context));
    return kActionDone;
}

ClearCharges::ClearCharges(const XmlElement* element) : type(element->readText("type")) {}

int ClearCharges::run(Context* context, void**)
{
    if (auto* charges = activeSection<Charges>())
        charges->clear(type.evaluate(*context));
    return kActionDone;
}

int ClearAllCharges::run(Context*, void**)
{
    if (auto* charges = activeSection<Charges>())
        charges->clearAll();
    return kActionDone;
}

IfHasCharges::IfHasCharges(const XmlElement* element)
    : ConditionalAction(element), type(element->readText("type")), amount(readCharges(element, "amount"))
{
}

bool IfHasCharges::test(Context* context)
{
    auto* charges = activeSection<Charges>();
    // Holding exactly the amount is enough: 5 charges pass for an amount of 5. An amount of 0
    // passes for any type, but still needs an active section.
    return charges && charges->countOf(type.evaluate(*context)).current >= amount;
}

AddRemoveCharges::AddRemoveCharges(const XmlElement* element, bool addCharges)
    : ConditionalAction(element), type(element->readText("type")), amount(readCharges(element, "amount")),
      add(addCharges)
{
}

bool AddRemoveCharges::test(Context* context)
{
    // Without a section neither operation is made and the test is false.
    auto* charges = activeSection<Charges>();
    if (!charges)
        return false;
    std::string name = type.evaluate(*context);
    // The test itself changes the counts, so calling it twice would add or take twice. Removing 5
    // from a type that holds 3 leaves the 3 and gives false.
    return add ? charges->add(amount, name) : charges->use(amount, name);
}

} // namespace kesto::actions

namespace kesto {

void registerChargeActions()
{
    using namespace actions;
    registerAction("set_number_charges", createFromElement<SetNumberCharges>);
    registerAction("set_max_charges", createFromElement<SetMaxCharges>);
    registerAction("clear_charges", createFromElement<ClearCharges>);
    registerAction("clear_all_charges", createFromElement<ClearAllCharges>);
    registerAction("if_has_charges", createFromElement<IfHasCharges>);
    // The constructor needs a flag besides the element, so a lambda supplies it; the flag is what
    // tells adding from removing in the shared class.
    registerAction("add_charges",
                   [](const XmlElement* element) -> Action* { return new AddRemoveCharges(element, true); });
    registerAction("remove_charages",
                   [](const XmlElement* element) -> Action* { return new AddRemoveCharges(element, false); });
}

} // namespace kesto
