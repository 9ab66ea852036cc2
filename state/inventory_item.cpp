/*
 * Keeps the process-wide item definitions: a map ordered by name that owns each current
 * InventoryItem, and a second list that owns those displaced by a redefinition. Pointers given out
 * by find and add therefore survive a redefinition and last until the shutdown event runs
 * destroyAll. When a sprite is about to go, both collections are swept so that no definition keeps
 * a pointer to it.
 */
#include "state/inventory_item.h"

#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "script/scene_events.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kesto::resourceItems {
namespace {

std::map<std::string, std::unique_ptr<InventoryItem>>& inventoryItemRegistry()
{
    static std::map<std::string, std::unique_ptr<InventoryItem>> items;
    return items;
}

// Definitions replaced by a later one of the same name.
std::vector<std::unique_ptr<InventoryItem>>& replacedItems()
{
    static std::vector<std::unique_ptr<InventoryItem>> items;
    return items;
}

void forgetPicture(InventoryItem& item, const Sprite* sprite)
{
    // Two separate tests, since one sprite may serve as both pictures.
    if (item.enabled == sprite)
        item.enabled = nullptr;
    if (item.disabled == sprite)
        item.disabled = nullptr;
}

void onInventoryPictureDestroying(const EventDestroyingSpriteArgListType& args)
{
    for (auto& entry : inventoryItemRegistry())
        forgetPicture(*entry.second, args.sprite);
    // Replaced definitions may still be held somewhere, so their pictures must be cleared as well.
    for (auto& item : replacedItems())
        forgetPicture(*item, args.sprite);
}

} // namespace

InventoryItem* InventoryItem::find(const std::string& name)
{
    auto found = inventoryItemRegistry().find(name);
    return found == inventoryItemRegistry().end() ? nullptr : found->second.get();
}

std::string InventoryItem::groupOf(const std::string& name)
{
    const InventoryItem* item = find(name);
    return item ? item->group : std::string();
}

void InventoryItem::forEach(
    const std::function<void(const std::string& name, std::uint32_t limit, std::uint32_t defaultLimit)>& visit)
{
    for (const auto& [name, item] : inventoryItemRegistry())
        visit(name, item->limit, item->defaultLimit);
}

InventoryItem* InventoryItem::add(const std::string& name, InventoryItem* item)
{
    // Indexing inserts an empty place for a new name, so a non-null place means a redefinition.
    // The old item has to be moved out before the reset, which would otherwise delete it.
    std::unique_ptr<InventoryItem>& place = inventoryItemRegistry()[name];
    if (place)
        replacedItems().push_back(std::move(place));
    place.reset(item);
    return item;
}

void InventoryItem::destroyAll()
{
    inventoryItemRegistry().clear();
    replacedItems().clear();
}

} // namespace kesto::resourceItems

namespace kesto {

void connectInventoryItemHooks()
{
    connectForProcess<EventShutdownArgListType>(
        [](const EventShutdownArgListType&) { resourceItems::InventoryItem::destroyAll(); });
    connectForProcess<EventDestroyingSpriteArgListType>(resourceItems::onInventoryPictureDestroying);
}

} // namespace kesto
