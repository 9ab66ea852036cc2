/*
 * Holds a profile's items as an ordered list of slots, with price modifiers in a map of their own,
 * and converts both to and from XML. Group, limit and base price are not stored here but looked up
 * by name in the item registry at each query. A slot whose item is not registered therefore keeps
 * its count, yet matches no group and cannot be added to. Changes through add, remove and replace
 * announce themselves with an event; read does not.
 */
#include "state/inventory_section.h"

#include "core/event.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "script/price_modifier_writer.h"
#include "state/inventory_item.h"

#include <cstring>

namespace kesto::profileSections {
namespace {

using resourceItems::InventoryItem;

// Handlers run inside this call, so it belongs after the slots have reached their final state.
void fireInventoryUpdated()
{
    fireEvent<EventUpdateInventoryArgListType>();
}

std::uint32_t unsignedAttribute(const XmlElement* element, const char* name)
{
    const char* text = element->findAttribute(name);
    return text ? parseUnsigned32(text) : 0;
}

// A slot of a registered item of the group.
bool holdsGroup(const InventorySlot& slot, const std::string& group)
{
    // The null check matters for the empty group: it matches registered items that have no group,
    // but not names that are unregistered.
    const InventoryItem* item = InventoryItem::find(slot.name);
    return item && item->group == group;
}

} // namespace

// Appends to whatever slots exist and merges no duplicates: two "item" elements of one name make
// two slots, of which count sees the first. A missing "count" still makes a slot, with 0. For
// modifiers, a repeated name overwrites the earlier one.
void Inventory::read(const XmlElement* element)
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "item") == 0) {
            if (const char* name = child->findAttribute("name"))
                slots.push_back(InventorySlot{decodeXmlEntities(name), unsignedAttribute(child, "count")});
        } else if (std::strcmp(child->name, "modifiers") == 0) {
            for (const XmlElement* entry = child->firstChild; entry; entry = entry->nextSibling) {
                const char* name = entry->findAttribute("name");
                if (!name)
                    continue;
                ValueModifier modifier;
                modifier.parse(entry->findAttribute("price_modifier"));
                priceModifiers[decodeXmlEntities(name)] = modifier;
            }
        }
    }
}

void Inventory::write(XmlWriter& writer)
{
    for (const InventorySlot& slot : slots) {
        writer.beginElement("item");
        writer.writeStringAttribute("name", slot.name);
        writer.writeUIntAttribute("count", slot.count);
        writer.endElement();
    }
    writer.beginElement("modifiers");
    for (const auto& [name, modifier] : priceModifiers) {
        writer.beginElement("item");
        writer.writeStringAttribute("name", name);
        writePriceModifier(writer, modifier);
        writer.endElement();
    }
    writer.endElement();
}

std::uint32_t Inventory::count(const std::string& name) const
{
    for (const InventorySlot& slot : slots)
        if (slot.name == name)
            return slot.count;
    return 0;
}

bool Inventory::hasGroup(const std::string& group, std::uint32_t amount) const
{
    // The amount is tested against each slot alone, not a sum: two slots of the group with 2 each
    // do not satisfy 3. An amount of 0 accepts even an emptied slot.
    for (const InventorySlot& slot : slots)
        if (slot.count >= amount && holdsGroup(slot, group))
            return true;
    return false;
}

InventorySlot Inventory::firstSlotOfGroup(const std::string& group) const
{
    for (const InventorySlot& slot : slots)
        if (slot.count != 0 && holdsGroup(slot, group))
            return slot;
    return InventorySlot{};
}

bool Inventory::canAdd(const std::string& name) const
{
    const InventoryItem* item = InventoryItem::find(name);
    if (!item || item->limit == 0)
        return false;
    if (item->limit == InventoryItem::kNoLimit)
        return true;
    // Widened to 64 bits because a count of 4294967295 plus 1 would wrap to 0 and seem to fit.
    // With limit 5, a count of 4 gives 5 and fits, while a count of 5 does not.
    for (const InventorySlot& slot : slots)
        if (slot.name == name)
            return static_cast<std::uint64_t>(slot.count) + 1 <= item->limit;
    // The limit is at least 1 here, so the first one of a name not yet held fits.
    return true;
}

bool Inventory::add(const std::string& name, std::uint32_t amount)
{
    if (!canAdd(name))
        return false;
    // canAdd asked about a single unit, so with limit 5 and 4 held, adding 3 is accepted and
    // leaves 7.
    if (InventorySlot* slot = findSlot(name))
        slot->count += amount;
    else
        slots.push_back(InventorySlot{name, amount});
    fireInventoryUpdated();
    return true;
}

void Inventory::remove(const std::string& name, std::uint32_t amount, bool compress)
{
    for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
        if (slot->name != name)
            continue;
        // Unsigned, so this depends on callers taking no more than is held: 2 from 1 would wrap to
        // 4294967295 and the slot would stay.
        slot->count -= amount;
        if (slot->count == 0 && compress)
            slots.erase(slot);
        // The erase may have invalidated the iterator, so the function must leave the loop here
        // and not advance it.
        fireInventoryUpdated();
        return;
    }
}

// The old count is dropped: 3 of the current item become 1 of the next. Neither limit nor
// registration is checked, and an existing slot of the next item is not merged, so two may result.
// When no slot has the current name, nothing changes and no event is fired.
void Inventory::replace(const std::string& current, const std::string& next, bool addIfNew)
{
    if (addIfNew && current.empty()) {
        slots.push_back(InventorySlot{next, 1});
    } else {
        InventorySlot* slot = findSlot(current);
        if (!slot)
            return;
        *slot = InventorySlot{next, 1};
    }
    fireInventoryUpdated();
}

ValueModifier Inventory::priceModifier(const std::string& name) const
{
    auto found = priceModifiers.find(name);
    return found == priceModifiers.end() ? ValueModifier{} : found->second;
}

std::uint32_t Inventory::price(const std::string& name, bool applyModifier) const
{
    const InventoryItem* item = InventoryItem::find(name);
    if (!item)
        return 0;
    return applyModifier ? applyCountModifier(priceModifier(name), item->price) : item->price;
}

// The result points into the vector, so it must be used before any append or erase.
InventorySlot* Inventory::findSlot(const std::string& name)
{
    for (InventorySlot& slot : slots)
        if (slot.name == name)
            return &slot;
    return nullptr;
}

} // namespace kesto::profileSections
