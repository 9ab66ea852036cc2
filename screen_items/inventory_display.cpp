#include "screen_items/inventory_display.h"

#include "core/event.h"
#include "script/action_runs.h"
#include "state/inventory_events.h"
#include "state/inventory_item.h"
#include "state/inventory_section.h"
#include "state/profile.h"

#include <algorithm>
#include <utility>

namespace kesto::screenItems {

using resourceItems::InventoryItem;

InventoryDisplay::InventoryDisplay(std::string displayName, SpriteContainer* layer, std::vector<Sprite*> slots)
    : name(std::move(displayName)), layer_(layer), slots_(std::move(slots))
{
    Event<EventUpdateInventoryArgListType>::connect(this, &InventoryDisplay::onInventoryUpdated, updateId_);
    Event<EventInventoryPageArgListType>::connect(this, &InventoryDisplay::movePage, pageId_);
    Event<EventSaveRestoreInventoryPageArgListType>::connect(this, &InventoryDisplay::saveRestorePage,
                                                             saveRestoreId_);
    Event<EventQueueInventoryActionListArgListType>::connect(this, &InventoryDisplay::queueActionList, queueId_);
    rebuild();
}

InventoryDisplay::~InventoryDisplay()
{
    Event<EventUpdateInventoryArgListType>::disconnect(updateId_);
    Event<EventInventoryPageArgListType>::disconnect(pageId_);
    Event<EventSaveRestoreInventoryPageArgListType>::disconnect(saveRestoreId_);
    Event<EventQueueInventoryActionListArgListType>::disconnect(queueId_);
}

void InventoryDisplay::rebuild()
{
    shown.clear();
    if (const auto* inventory = activeSection<profileSections::Inventory>())
        for (const InventorySlot& slot : inventory->slots)
            if (InventoryItem::find(slot.name))
                shown.push_back(slot.name);
}

// A move never passes the last full page nor the start.
void InventoryDisplay::movePage(const EventInventoryPageArgListType& args)
{
    if (!addresses(args.name))
        return;
    std::uint32_t step = args.slots != 0 ? args.slots : slotCount();
    if (args.forward)
        first += std::min(step, lastPageStart() > first ? lastPageStart() - first : 0u);
    else
        first -= std::min(step, first);
}

void InventoryDisplay::saveRestorePage(const EventSaveRestoreInventoryPageArgListType& args)
{
    if (!addresses(args.name))
        return;
    if (args.save)
        savedFirst = first;
    else
        first = std::min(savedFirst, lastPageStart());
}

void InventoryDisplay::queueActionList(const EventQueueInventoryActionListArgListType& args)
{
    for (std::uint32_t slot = 0; slot < slotCount() && first + slot < itemCount(); ++slot) {
        const InventoryItem* item = InventoryItem::find(shown[first + slot]);
        if (!item || !slots_[slot] || (!args.group.empty() && item->group != args.group))
            continue;
        runActionList(Context{layer_, slots_[slot], nullptr}, nullptr, nullptr, args.list, nullptr);
        ++*args.handled;
    }
}

void InventoryDisplay::onInventoryUpdated(const EventUpdateInventoryArgListType&)
{
    rebuild();
}

bool InventoryDisplay::addresses(const std::string& eventName) const
{
    return eventName.empty() || eventName == name;
}

std::uint32_t InventoryDisplay::lastPageStart() const
{
    return itemCount() > slotCount() ? itemCount() - slotCount() : 0;
}

} // namespace kesto::screenItems
