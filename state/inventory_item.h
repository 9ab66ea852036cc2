#pragma once

#include <string>

namespace kesto::resourceItems {

// An item the player can carry, declared by an "inventory_item" resource.
class InventoryItem {
public:
    // The item registered under exactly that name; null when there is none.
    static InventoryItem* find(const std::string& name);
};

} // namespace kesto::resourceItems
