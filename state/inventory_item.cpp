#include "state/inventory_item.h"

namespace kesto::resourceItems {

// Inventory items are not read from resource documents yet, so none exists.
InventoryItem* InventoryItem::find(const std::string&)
{
    return nullptr;
}

} // namespace kesto::resourceItems
