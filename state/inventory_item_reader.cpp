/*
 * Turns "inventory_default" and "inventory_item" elements into registered definitions. A default
 * element overwrites one shared table of attribute texts; an item element copies that table, lays
 * its own attributes over the copy and builds an InventoryItem from the result. Defaults thus
 * reach just the items read after them, so document order matters.
 */
#include "state/inventory_item.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/object_ref.h"
#include "script/name_expression.h"

#include <array>
#include <cstddef>

namespace kesto {
namespace {

using resourceItems::InventoryItem;

// The attributes of an item, each kept as written: references resolve for
// each item that uses them, in that item's container.
enum ItemAttribute : std::size_t {
    // These values index the name table, the texts and the presence flags alike, so a new
    // attribute needs its name at the same position in kItemAttributeNames. The count stays last
    // to equal the number of attributes before it.
    kItemGroup,
    kItemEnabled,
    kItemDisabled,
    kItemSetDisplay,
    kItemCreateDisplay,
    kItemDestroyDisplay,
    kItemClearDisplay,
    kItemReady,
    kItemUnready,
    kItemActionSet,
    kItemAlwaysShowCount,
    kItemPrice,
    kItemCharged,
    kItemChargeType,
    kItemChargeCost,
    kItemLimit,
    kItemAttributeCount,
};

// The size comes from the enum: one name too many fails to compile, but one too few leaves a null
// pointer at the end, which the reading loops would hand to findAttribute.
constexpr std::array<const char*, kItemAttributeCount> kItemAttributeNames = {
    "group",  "enabled", "disabled",          "set_display", "create_display", "destroy_display",
    "clear_display", "ready", "unready",      "action_set",  "always_show_count", "price",
    "charged", "charge_type", "charge_cost",  "limit",
};

// A default that was never set, or that a later "inventory_default" left
// out, reads as absent: empty text, false, 0, and no limit.
using ItemTexts = std::array<std::string, kItemAttributeCount>;
using ItemPresence = std::array<bool, kItemAttributeCount>;

// Presence is kept beside the text because an attribute written as empty text is not the same as
// an absent one: an absent limit means kNoLimit, while a written one goes through the number
// parser.
struct InventoryItemDefaults {
    ItemTexts texts;
    ItemPresence present{};
};

InventoryItemDefaults& inventoryItemDefaults()
{
    static InventoryItemDefaults defaults;
    return defaults;
}

std::uint32_t unsignedOr(const ItemTexts& texts, const ItemPresence& present, ItemAttribute attribute,
                         std::uint32_t absent)
{
    return present[attribute] ? parseUnsigned32(texts[attribute].c_str()) : absent;
}

// Flags are read as integers: "0" is false, "1" or any other nonzero number is true, and an absent
// flag is false without being parsed.
bool flagOf(const ItemTexts& texts, const ItemPresence& present, ItemAttribute attribute)
{
    return present[attribute] && parseInt32(texts[attribute].c_str()) != 0;
}

InventoryItem* buildItem(const std::string& name, const ItemTexts& texts, const ItemPresence& present,
                         SpriteContainer* container)
{
    auto* item = new InventoryItem();
    auto list = [&](ItemAttribute attribute) {
        return ActionListRef(texts[attribute], false).resolveInLayer(container, name);
    };
    // Names and references are built from the text alone, without a look at the presence flags, so
    // an attribute that was never given arrives here as empty text.
    item->group = NameExpression(texts[kItemGroup]).expand(container, name, "");
    item->enabled = ObjectRef(texts[kItemEnabled]).resolveInLayer(container, name);
    item->disabled = ObjectRef(texts[kItemDisabled]).resolveInLayer(container, name);
    item->setDisplay = list(kItemSetDisplay);
    item->createDisplay = list(kItemCreateDisplay);
    item->destroyDisplay = list(kItemDestroyDisplay);
    item->clearDisplay = list(kItemClearDisplay);
    item->ready = list(kItemReady);
    item->unready = list(kItemUnready);
    item->actionSet = ActionSetRef(texts[kItemActionSet], false).resolveInLayer(container, name);
    item->alwaysShowCount = flagOf(texts, present, kItemAlwaysShowCount);
    item->price = unsignedOr(texts, present, kItemPrice, 0);
    item->charged = flagOf(texts, present, kItemCharged);
    item->chargeType = NameExpression(texts[kItemChargeType]).expand(container, name, "");
    item->chargeCost = unsignedOr(texts, present, kItemChargeCost, 0);
    item->limit = unsignedOr(texts, present, kItemLimit, InventoryItem::kNoLimit);
    // Remembers the declared limit, because scripts may change the current one. InventoryLimits
    // compares the two to decide what to save and falls back to this value when a profile has no
    // entry.
    item->defaultLimit = item->limit;
    return item;
}

// Every attribute absent from the element resets its default.
bool beginInventoryDefault(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    InventoryItemDefaults& defaults = inventoryItemDefaults();
    for (std::size_t i = 0; i < kItemAttributeCount; ++i) {
        const char* text = element->findAttribute(kItemAttributeNames[i]);
        // Flag and text are both rewritten on every pass, so nothing survives from an earlier
        // default element: after one with limit="5", a second without limit makes the following
        // items unlimited again.
        defaults.present[i] = text != nullptr;
        defaults.texts[i] = text ? text : "";
    }
    return false;
}

// The item stays in the slot, so a second call builds nothing twice. An
// element without "name" defines nothing.
bool beginInventoryItem(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void** userData)
{
    const char* name = element->findAttribute("name");
    if (*userData || !name)
        return false;
    // Works on copies so that one item's attributes do not leak into the next. With defaults
    // price="10" and limit="3", an item that gives limit="5" gets price 10 and both limits 5.
    ItemTexts texts = inventoryItemDefaults().texts;
    ItemPresence present = inventoryItemDefaults().present;
    for (std::size_t i = 0; i < kItemAttributeCount; ++i) {
        if (const char* text = element->findAttribute(kItemAttributeNames[i])) {
            texts[i] = text;
            present[i] = true;
        }
    }
    *userData = InventoryItem::add(name, buildItem(name, texts, present, container));
    return false;
}

} // namespace

void registerInventoryItems()
{
    ElementRegistry::registerElement("inventory_default", resourceItemRegistry(), beginInventoryDefault, nullptr,
                                     true);
    ElementRegistry::registerElement("inventory_item", resourceItemRegistry(), beginInventoryItem, nullptr, true);
}

} // namespace kesto
