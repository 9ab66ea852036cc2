#pragma once

#include "script/value_modifier.h"
#include "core/event_policy.h"
#include "state/profile_section.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto {

// Fired at once on every change of an inventory's slots.
struct EventUpdateInventoryArgListType {
    using Policy = SafeDispatcher;
    int unused = 0;
};

// One held item; a slot may stay with count 0 when it was not compressed.
struct InventorySlot {
    std::string name;
    std::uint32_t count = 0;
};

namespace profileSections {

// The "inventory" save section: the held items in the order they were first
// added, and a price modifier per item. Names match byte for byte.
class Inventory : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // "item" children append slots; the children of "modifiers", of any
    // name, set price modifiers. Elements without "name" are skipped.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // The count of the first slot of the name; 0 without one.
    std::uint32_t count(const std::string& name) const;
    // Whether a slot of a registered item of the group holds at least amount.
    bool hasGroup(const std::string& group, std::uint32_t amount) const;
    // The first slot with a count that holds a registered item of the group;
    // an empty slot when there is none.
    InventorySlot firstSlotOfGroup(const std::string& group) const;
    // Whether one more of the registered item fits under its limit.
    bool canAdd(const std::string& name) const;
    // The whole amount goes in when one more fits, so a count may pass the
    // limit; false, changing nothing, when it does not.
    bool add(const std::string& name, std::uint32_t amount);
    // Callers never take more than is held. With compress a slot that
    // reaches 0 goes; the others keep their order.
    void remove(const std::string& name, std::uint32_t amount, bool compress);
    // The first slot of `current` becomes one of `next` in place; with
    // addIfNew and an empty current, one of `next` is appended instead.
    void replace(const std::string& current, const std::string& next, bool addIfNew);
    // The item's modifier; keep when it has none.
    ValueModifier priceModifier(const std::string& name) const;
    // The registered item's price, modified when asked; 0 for other names.
    std::uint32_t price(const std::string& name, bool applyModifier) const;

    std::map<std::string, ValueModifier> priceModifiers;
    std::vector<InventorySlot> slots;

private:
    InventorySlot* findSlot(const std::string& name);
};

} // namespace profileSections
} // namespace kesto
