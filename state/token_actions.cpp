/*
 * Turns script elements into changes, displays and tests of a profile's token counts. The
 * constructors read amounts and flags once, while type and item names stay expressions that are
 * evaluated during a run. Changes go through the methods of the Tokens section, which announce
 * them; displaying and testing read the counts and, for item prices, the Inventory section. With
 * no section to work on, the changes do nothing, a displayed count is 0 and the test is false.
 */
#include "state/token_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_registry.h"
#include "state/inventory_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"

namespace kesto {
namespace {

using profileSections::Tokens;

std::uint32_t tokenAmount(const XmlElement* element)
{
    // Starts at 0, so a read that leaves the variable alone gives an amount of no tokens.
    std::uint32_t amount = 0;
    element->readUnsigned("amount", amount, 0);
    return amount;
}

} // namespace
} // namespace kesto

namespace kesto::actions {

SpendTokens::SpendTokens(const XmlElement* element) : amount(tokenAmount(element)) {}

int SpendTokens::run(Context*, void**)
{
    // An overspend is kept as a debt: with totals of 10, spending 12 leaves 0 available, and
    // adding 5 afterwards leaves 3.
    if (auto* tokens = activeSection<Tokens>())
        tokens->spend(amount);
    return kActionDone;
}

AddRemoveTokens::AddRemoveTokens(const XmlElement* element, bool addTokens)
    : type(element->readText("type")), amount(tokenAmount(element)), add(addTokens)
{
}

int AddRemoveTokens::run(Context* context, void**)
{
    auto* tokens = activeSection<Tokens>();
    if (!tokens)
        return kActionDone;
    if (add)
        tokens->add(amount, type.evaluate(*context));
    else
        tokens->remove(amount, type.evaluate(*context));
    return kActionDone;
}

int MarkTokens::run(Context*, void**)
{
    if (auto* tokens = activeSection<Tokens>())
        tokens->mark();
    return kActionDone;
}

// The presence of the attribute, not the name it evaluates to, decides between resetting one type
// and resetting them all.
ResetTokensToMark::ResetTokensToMark(const XmlElement* element)
    : type(element->readText("type")), oneType(element->findAttribute("type") != nullptr)
{
}

int ResetTokensToMark::run(Context* context, void**)
{
    if (auto* tokens = activeSection<Tokens>())
        tokens->resetToMark(oneType, oneType ? type.evaluate(*context) : std::string());
    return kActionDone;
}

SetNumberTokens::SetNumberTokens(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()), itemPrice(element->readText("item_price")),
      type(element->readText("type")), hasType(element->findAttribute("type") != nullptr),
      slot(ProfileManager::parseProfileId(element->findAttribute("slot"), true)),
      append(getBoolAttribute(element, "append", false)), total(getBoolAttribute(element, "total", false)),
      lifetime(getBoolAttribute(element, "lifetime", false)), modified(getBoolAttribute(element, "modified", true))
{
}

int SetNumberTokens::run(Context* context, void**)
{
    auto* sprite = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    if (!sprite)
        return kActionDone;
    setNumberText(3, sprite, value(*context), u",", 0);
    sprite->showEntryText = append;
    return kActionDone;
}

// A slot without a profile shows 0.
std::uint32_t SetNumberTokens::value(const Context& context) const
{
    int id = ProfileManager::resolveProfileId(slot);
    // The first choice that applies wins: an item price, then a named type, then "total", then
    // "lifetime", and last the gain since the mark.
    if (!itemPrice.isEmpty()) {
        const auto* inventory = profileSection<profileSections::Inventory>(id);
        return inventory ? inventory->price(itemPrice.evaluate(context), modified) : 0;
    }
    auto* tokens = profileSection<Tokens>(id);
    if (!tokens)
        return 0;
    // With a type, the "total" flag plays no part. Asking for a type not seen before also adds it
    // to the section with zero counts.
    if (hasType) {
        const TokenCount& count = tokens->countOf(type.evaluate(context));
        if (lifetime)
            return count.total;
        // Compared before subtracting because the counts are unsigned: a total of 20 under a mark
        // of 30 gives 0 here, where the bare difference would wrap to over four billion.
        return count.total > count.marked ? count.total - count.marked : 0;
    }
    // With totals of 50, marks of 30 and 15 spent, "total" shows 35, "lifetime" shows 50, and
    // neither flag shows 20.
    if (total)
        return tokens->available();
    return lifetime ? tokens->sumTotals() : tokens->gainedSinceMark();
}

IfHasTokens::IfHasTokens(const XmlElement* element)
    : ConditionalAction(element), inventoryItem(element->readText("inventory_item")), type(element->readText("type")),
      hasType(element->findAttribute("type") != nullptr), amount(tokenAmount(element)),
      modified(getBoolAttribute(element, "modified", true))
{
}

bool IfHasTokens::test(Context* context)
{
    auto* tokens = activeSection<Tokens>();
    if (!tokens)
        return false;
    // Spending is not tracked by type, so a named type is tested on its whole total. With a total
    // of 50 and 20 spent, a need of 40 is met when that type is named, but not by the 30 available
    // tokens.
    std::uint32_t have = hasType ? tokens->countOf(type.evaluate(*context)).total : tokens->available();
    std::uint32_t need = amount;
    if (!inventoryItem.isEmpty()) {
        const auto* inventory = activeSection<profileSections::Inventory>();
        // An item's price replaces "amount" and is not added to it. Without an inventory section
        // the need is 0, which any count meets.
        need = inventory ? inventory->price(inventoryItem.evaluate(*context), modified) : 0;
    }
    return have >= need;
}

} // namespace kesto::actions

namespace kesto {

void registerTokenActions()
{
    using namespace actions;
    registerAction("spend_tokens", createFromElement<SpendTokens>);
    // Both names share one class; the lambdas supply the flag that createFromElement has no
    // argument for.
    registerAction("add_tokens",
                   [](const XmlElement* element) -> Action* { return new AddRemoveTokens(element, true); });
    registerAction("remove_tokens",
                   [](const XmlElement* element) -> Action* { return new AddRemoveTokens(element, false); });
    registerAction("mark_tokens", createFromElement<MarkTokens>);
    registerAction("reset_tokens_to_mark", createFromElement<ResetTokensToMark>);
    registerAction("set_number_tokens", createFromElement<SetNumberTokens>);
    registerAction("if_has_tokens", createFromElement<IfHasTokens>);
}

} // namespace kesto
