#pragma once

#include "core/shared_ptr.h"
#include "scene/input/action_set.h"
#include "script/action_list.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kesto {

class Sprite;

namespace resourceItems {

// An item the player can carry, declared by an "inventory_item" resource.
// Its references were resolved once, when the element was read.
class InventoryItem {
public:
    static constexpr std::uint32_t kNoLimit = 4294967295u;

    // The item registered under exactly that name; null when there is none.
    static InventoryItem* find(const std::string& name);
    // The named item's group; empty when no item has the name.
    static std::string groupOf(const std::string& name);
    // Every registered item in name order, with its current and default limit.
    static void forEach(const std::function<void(const std::string& name, std::uint32_t limit,
                                                 std::uint32_t defaultLimit)>& visit);
    // Takes the item into the registry under the name, in place of an earlier
    // one; the earlier stays alive until destroyAll, so nothing that holds it
    // dangles.
    static InventoryItem* add(const std::string& name, InventoryItem* item);
    // Destroys every definition, registered or replaced.
    static void destroyAll();

    std::string group;
    // The pictures a display copies into a slot while the item is usable or
    // not; null when the reference named nothing or the sprite has gone.
    Sprite* enabled = nullptr;
    Sprite* disabled = nullptr;
    SharedPtr<ActionList> setDisplay;
    SharedPtr<ActionList> createDisplay;
    SharedPtr<ActionList> destroyDisplay;
    SharedPtr<ActionList> clearDisplay;
    SharedPtr<ActionList> ready;
    SharedPtr<ActionList> unready;
    SharedPtr<ActionSet> actionSet;
    bool alwaysShowCount = false;
    std::uint32_t price = 0;
    bool charged = false;
    std::string chargeType;
    std::uint32_t chargeCost = 0;
    // How many the player may hold: kNoLimit for any number, 0 for none.
    std::uint32_t limit = kNoLimit;
    std::uint32_t defaultLimit = kNoLimit;
};

} // namespace resourceItems

// The resource items "inventory_default" and "inventory_item", in that order.
void registerInventoryItems();
// Destroys the definitions at shutdown and forgets their pictures as those
// sprites are destroyed.
void connectInventoryItemHooks();

} // namespace kesto
