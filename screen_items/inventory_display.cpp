/*
 * Shows the player's inventory in a row of marker sprites, one page at a time. collectItems
 * filters the inventory into items, and layout brings positions (one name per place) and then the
 * markers of the current page into line with it. A marker's own name records which item it shows,
 * and syncSlots compares it with positions. Events change items or pageStart and then call layout.
 * When an item's list has to wait, animationPending holds back further changes of place until
 * onDisplayListDone clears it and calls layout again, so arrivals and departures play one after
 * another.
 */
#include "screen_items/inventory_display.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/name_expression.h"
#include "script/scene_events.h"
#include "state/charges_section.h"
#include "state/inventory_events.h"
#include "state/inventory_item.h"
#include "state/inventory_section.h"
#include "state/profile.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kesto::screenItems {
namespace {

using resourceItems::InventoryItem;

// Null for a null sprite or one of another kind, so callers can pass a slot's sprite unchecked;
// the kind test is what makes the static_cast valid.
MarkerSprite* slotMarker(Sprite* sprite)
{
    return sprite && sprite->kindId() == MarkerSprite::registeredKindId() ? static_cast<MarkerSprite*>(sprite)
                                                                           : nullptr;
}

StringSprite* slotCountText(Sprite* sprite)
{
    return sprite && sprite->kindId() == StringSprite::registeredKindId() ? static_cast<StringSprite*>(sprite)
                                                                           : nullptr;
}

// The page-state lists' attributes, in the order of InventoryPageList.
constexpr const char* kPageListAttributes[] = {
    "display_next",     "clear_next",     "show_next",     "hide_next",
    "display_previous", "clear_previous", "show_previous", "hide_previous",
};
// Only the number of entries is checked here; a new list must also be put at the same index as its
// enum value, since the constructor pairs them by index.
static_assert(std::size(kPageListAttributes) == static_cast<std::size_t>(InventoryPageList::kCount));

bool isEmptySlot(const std::string& itemName)
{
    return itemName == InventoryDisplay::kEmptySlot;
}

// An item that uses charges is ready only while its type holds its cost.
bool itemIsReady(const InventoryItem* item, std::uint32_t held)
{
    if (held == 0)
        return false;
    // Items without charges, and names with no registered item, need only a held count above zero.
    if (!item || !item->charged)
        return true;
    const auto* charges = activeSection<profileSections::Charges>();
    if (!charges)
        return false;
    // A charge type with no entry counts as too little. Holding exactly the cost is enough: cost 5
    // with 5 left is ready.
    auto found = charges->types.find(item->chargeType);
    return found != charges->types.end() && found->second.current >= item->chargeCost;
}

} // namespace

// showRegular defaults to the opposite of showCharged, which must therefore stay declared before
// it in the class. With neither attribute only uncharged items are listed, with show_charged alone
// only charged ones; both must be set to list both.
InventoryDisplay::InventoryDisplay(SpriteContainer* owner, const XmlElement* element)
    : layer(owner),
      hide(getBoolAttribute(element, "hide", false)),
      showCharged(getBoolAttribute(element, "show_charged", false)),
      showRegular(getBoolAttribute(element, "show_regular", !showCharged)),
      groupSet(element->findAttribute("group") != nullptr),
      reverse(getBoolAttribute(element, "reverse", false)),
      keepFull(getBoolAttribute(element, "keep_full", false)),
      showEmpty(getBoolAttribute(element, "show_empty", false))
{
    const Context inLayer{layer, nullptr, nullptr};
    name = NameExpression(element->readText("name")).evaluate(inLayer);
    if (groupSet)
        groupName = NameExpression(element->readText("group")).evaluate(inLayer);
    const int marker = MarkerSprite::registeredKindId();
    // With a sprite set the child elements are not read, and its slots have no count text.
    const char* setName = element->findAttribute("sprite_set");
    if (!setName)
        setName = element->findAttribute("set");
    if (setName) {
        // Members of other kinds keep their place as slots that show nothing.
        if (SpriteSet* set = SpriteSetRef(setName).resolve(inLayer))
            for (const SpriteSet::Entry& member : set->entries)
                slots.push_back({slotMarker(member.sprite), nullptr});
    } else {
        // Each child makes a slot, even one without a name or count, so the slot indices follow
        // the document.
        for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
            InventoryDisplaySlot slot;
            if (const char* markerName = child->findAttribute("name"))
                slot.marker = ObjectRef(markerName, marker).resolveTyped(inLayer);
            if (const char* countName = child->findAttribute("count"))
                slot.count = ObjectRef(countName, StringSprite::registeredKindId()).resolveTyped(inLayer);
            slots.push_back(slot);
        }
    }
    if (const char* next = element->findAttribute("next"))
        nextPage = ObjectRef(next).resolveTyped(inLayer);
    if (const char* previous = element->findAttribute("previous"))
        previousPage = ObjectRef(previous).resolveTyped(inLayer);
    for (std::size_t list = 0; list < pageLists.size(); ++list)
        pageLists[list] =
            ActionListRef(element->readText(kPageListAttributes[list]), false).resolveUnlessEmpty(inLayer);

    Event<EventUpdateChargesArgListType>::connect(this, &InventoryDisplay::onUpdateCharges, chargesId_);
    Event<EventUpdateInventoryArgListType>::connect(this, &InventoryDisplay::onUpdateInventory, inventoryId_);
    Event<EventInventoryPageArgListType>::connect(this, &InventoryDisplay::onInventoryPage, pageId_);
    Event<EventSaveRestoreInventoryPageArgListType>::connect(this, &InventoryDisplay::onSaveRestoreInventoryPage,
                                                             saveRestoreId_);
    Event<EventQueueInventoryActionListArgListType>::connect(this, &InventoryDisplay::onQueueInventoryActionList,
                                                             queueId_);
    Event<EventDestroyingLayerArgListType>::connect(this, &InventoryDisplay::onDestroyingLayer, layerId_);

    // syncSlots takes a marker's name for the item it shows, so the markers must carry the empty
    // name before the first layout.
    for (InventoryDisplaySlot& slot : slots) {
        resetMarker(slotMarker(slot.marker));
        if (StringSprite* count = slotCountText(slot.count)) {
            count->showEntryText = false;
            setNumberText(3, count, 0, u",", 0);
            count->setVisible(false);
        }
    }
    collectItems();
    // The first layout fills the page at once, without create lists. Because nextShown and
    // previousShown start false, a page list runs here only for a page that exists.
    layout(false, false);
}

// A run of this display's own that still waits must not call back into it.
InventoryDisplay::~InventoryDisplay()
{
    // Only runAnimation starts lists with this display as their owner, and their callbacks hold
    // its pointer.
    cancelOwnerRuns(this, false);
    Event<EventUpdateChargesArgListType>::disconnect(chargesId_);
    Event<EventUpdateInventoryArgListType>::disconnect(inventoryId_);
    Event<EventInventoryPageArgListType>::disconnect(pageId_);
    Event<EventSaveRestoreInventoryPageArgListType>::disconnect(saveRestoreId_);
    Event<EventQueueInventoryActionListArgListType>::disconnect(queueId_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerId_);
}

// Held entries of no registered item are passed over.
void InventoryDisplay::collectItems()
{
    // Cleared before the inventory is looked up, so without one the next layout treats all placed
    // items as gone.
    items.clear();
    const auto* inventory = activeSection<profileSections::Inventory>();
    if (!inventory)
        return;
    auto list = [this](const InventorySlot& held) {
        const InventoryItem* item = InventoryItem::find(held.name);
        // Charged items are let in by showCharged, the others by showRegular.
        if (!item || !(item->charged ? showCharged : showRegular))
            return;
        // An entry with a count of 0 stays listed only with show_empty; otherwise using up the
        // last one makes the item depart.
        if ((groupSet && item->group != groupName) || (held.count == 0 && !showEmpty))
            return;
        items.push_back(held.name);
    };
    if (reverse)
        std::for_each(inventory->slots.rbegin(), inventory->slots.rend(), list);
    else
        std::for_each(inventory->slots.begin(), inventory->slots.end(), list);
}

void InventoryDisplay::layout(bool animateSlots, bool animatePageLists)
{
    departures(animateSlots);
    // A departing item still has its marker while its list runs. Closing the gap now would give
    // that marker to another item, so it waits for the layout that onDisplayListDone starts.
    if (!animationPending) {
        placement();
        syncSlots();
    }
    arrivals(animateSlots);
    keepLastPageFull();
    showCountsAndReadiness();
    showPageSprites(animatePageLists);
}

void InventoryDisplay::departures(bool animate)
{
    // Each pass empties one place, so the loop ends when no placed item is missing from items or
    // when a list has to wait.
    while (!animationPending) {
        auto gone = std::find_if(positions.begin(), positions.end(), [this](const std::string& placed) {
            return !isEmptySlot(placed) && std::find(items.begin(), items.end(), placed) == items.end();
        });
        if (gone == positions.end())
            return;
        const auto position = static_cast<std::size_t>(gone - positions.begin());
        // Null for a place off the page: the item then leaves without a list, and the loop goes on
        // to the next.
        InventoryDisplaySlot* slot = slotAt(position);
        *gone = kEmptySlot;
        clearSlot(slot, animate && slot);
    }
}

// Items already placed keep their names; new ones wait as empty places.
void InventoryDisplay::placement()
{
    std::vector<std::string> placed;
    placed.reserve(items.size());
    // The result has one place per item, in the order of items, which closes gaps and opens new
    // ones. With positions a, empty, c and items a, c, d it becomes a, c, empty; syncSlots then
    // moves c to the second slot and arrivals fills in d.
    for (const std::string& item : items)
        placed.push_back(std::find(positions.begin(), positions.end(), item) != positions.end() ? item
                                                                                                : kEmptySlot);
    positions = std::move(placed);
}

void InventoryDisplay::syncSlots()
{
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const std::size_t position = std::size_t{pageStart} + index;
        // Slots past the last position want the empty name, so a short last page clears its
        // remaining markers.
        const std::string wanted = position < positions.size() ? positions[position] : kEmptySlot;
        MarkerSprite* marker = slotMarker(slots[index].marker);
        if (!marker || marker->name == wanted)
            continue;
        // Clear before display: clearSlot finds the old item, and its clear list, by the name that
        // displaySlot overwrites.
        if (!isEmptySlot(marker->name))
            clearSlot(&slots[index], false);
        if (!isEmptySlot(wanted))
            displaySlot(&slots[index], wanted, false);
    }
}

void InventoryDisplay::arrivals(bool animate)
{
    while (!animationPending) {
        // After placement positions and items have the same length, so the index of an empty place
        // is also the index of the item waiting for it.
        auto waiting = std::find_if(positions.begin(), positions.end(), isEmptySlot);
        const auto position = static_cast<std::size_t>(waiting - positions.begin());
        if (waiting == positions.end() || position >= items.size())
            return;
        *waiting = items[position];
        InventoryDisplaySlot* slot = slotAt(position);
        displaySlot(slot, items[position], animate && slot);
    }
}

void InventoryDisplay::keepLastPageFull()
{
    if (animationPending || !keepFull || pageStart == 0)
        return;
    // The largest start that still fills all slots: with 10 positions and 4 slots it is 6, so a
    // start of 8 moves back to 6. The comparison keeps the unsigned subtraction from wrapping when
    // there are fewer positions than slots.
    const std::uint32_t limit = positionCount() > slotCount() ? positionCount() - slotCount() : 0;
    if (pageStart > limit) {
        pageStart = limit;
        syncSlots();
    }
}

void InventoryDisplay::showCountsAndReadiness()
{
    const auto* inventory = activeSection<profileSections::Inventory>();
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const std::size_t position = std::size_t{pageStart} + index;
        if (position >= positions.size() || isEmptySlot(positions[position]))
            continue;
        const std::string& itemName = positions[position];
        const InventoryItem* item = InventoryItem::find(itemName);
        const std::uint32_t held = inventory ? inventory->count(itemName) : 0;
        const bool ready = itemIsReady(item, held);
        if (StringSprite* count = slotCountText(slots[index].count)) {
            std::u16string digits;
            appendGroupedNumber(digits, held, u",", 3);
            setSuffixText(count, digits);
            // A count of 1 is hidden unless the item asks for its count to be shown in every case.
            count->setVisible((item && item->alwaysShowCount) || held > 1);
        }
        MarkerSprite* marker = slotMarker(slots[index].marker);
        // Lists run only when readiness changes. displaySlot enables the marker, so a newly shown
        // item that is not ready runs its unready list here, while a ready one runs nothing.
        if (!marker || marker->enabled == ready)
            continue;
        marker->setEnabled(ready);
        if (!item)
            continue;
        marker->setMarked(ready ? item->enabled : item->disabled);
        const SharedPtr<ActionList>& list = ready ? item->ready : item->unready;
        if (list)
            runActionList(Context{layer, marker, nullptr}, nullptr, nullptr, list, nullptr);
    }
}

void InventoryDisplay::showPageSprites(bool animate)
{
    // Widened to 64 bits so the sum cannot wrap. Places still waiting for their item count too.
    // With 4 slots and 8 positions, a start of 4 gives 8 < 8, so there is no next page.
    const bool next = std::uint64_t{pageStart} + slotCount() < positionCount();
    const bool previous = pageStart != 0;
    for (auto [sprite, exists] : {std::pair{nextPage.get(), next}, std::pair{previousPage.get(), previous}}) {
        if (!sprite)
            continue;
        if (hide)
            sprite->setVisible(exists);
        else
            sprite->setEnabled(exists);
    }
    reportPage(nextShown, next, animate, InventoryPageList::kDisplayNext);
    reportPage(previousShown, previous, animate, InventoryPageList::kDisplayPrevious);
}

void InventoryDisplay::reportPage(bool& shown, bool exists, bool animate, InventoryPageList first)
{
    if (shown == exists)
        return;
    // Recorded before the list starts, so a layout set off by the list itself finds no change and
    // does not run it again.
    shown = exists;
    // Each page's lists lie in the order display, clear, show, hide.
    const std::size_t offset = (animate ? 2 : 0) + (exists ? 0 : 1);
    // A next page that goes with animation gives 0 + 3, kHideNext; a previous page that appears
    // without it gives 4 + 0, kDisplayPrevious.
    const SharedPtr<ActionList>& list = pageLists[static_cast<std::size_t>(first) + offset];
    if (list)
        runActionList(Context{layer, nullptr, nullptr}, nullptr, nullptr, list, nullptr);
}

void InventoryDisplay::displaySlot(InventoryDisplaySlot* slot, const std::string& itemName, bool animate)
{
    MarkerSprite* marker = slot ? slotMarker(slot->marker) : nullptr;
    if (!marker)
        return;
    // Set before the item's lists start; syncSlots, clearSlot and the event handlers later find
    // the item by this name.
    marker->setName(itemName);
    marker->setEnabled(true);
    const InventoryItem* item = InventoryItem::find(itemName);
    if (!item)
        return;
    marker->setMarked(item->enabled);
    marker->setActionSet(item->actionSet);
    // The set list runs on every display, also after paging or a shift of places; the create list
    // runs only for an animated arrival.
    if (item->setDisplay)
        runActionList(Context{layer, marker, nullptr}, nullptr, nullptr, item->setDisplay, nullptr);
    if (animate && runAnimation(item->createDisplay, marker))
        animationPending = true;
}

void InventoryDisplay::clearSlot(InventoryDisplaySlot* slot, bool animate)
{
    if (!slot)
        return;
    if (MarkerSprite* marker = slotMarker(slot->marker)) {
        const InventoryItem* item = InventoryItem::find(marker->name);
        // If the list ends without waiting, the marker still has the old name, and the next
        // syncSlots finds that it no longer matches and clears it.
        if (animate && item && item->destroyDisplay) {
            // The marker keeps the item until its list is done.
            if (runAnimation(item->destroyDisplay, marker))
                animationPending = true;
        } else {
            if (item && item->clearDisplay)
                runActionList(Context{layer, marker, nullptr}, nullptr, nullptr, item->clearDisplay, nullptr);
            resetMarker(marker);
        }
    }
    if (slot->count)
        slot->count->setVisible(false);
}

// The enabled state is left as it was; displaySlot sets it again for the next item.
void InventoryDisplay::resetMarker(MarkerSprite* marker)
{
    if (!marker)
        return;
    marker->setName(kEmptySlot);
    marker->setMarked(nullptr);
    marker->setActionSet(SharedPtr<ActionSet>());
}

bool InventoryDisplay::runAnimation(const SharedPtr<ActionList>& list, MarkerSprite* marker)
{
    if (!list)
        return false;
    auto done = [this](const SharedPtr<ActionList>& ended, Context context, void* owner) {
        onDisplayListDone(ended, context, owner);
    };
    // runActionList's result is inverted: false from it means the list is still waiting and the
    // callback will report its end.
    return !runActionList(Context{layer, marker, nullptr}, this, nullptr, list, done);
}

// The run's marker is looked up among the slots, so a marker destroyed
// meanwhile is left alone.
void InventoryDisplay::onDisplayListDone(const SharedPtr<ActionList>&, Context context, void*)
{
    // Must be cleared before layout is called, which would otherwise skip placement and sync and
    // leave the display stuck.
    animationPending = false;
    for (InventoryDisplaySlot& slot : slots) {
        MarkerSprite* marker = slotMarker(slot.marker);
        if (!marker || marker != context.sprite)
            continue;
        const InventoryItem* item = InventoryItem::find(marker->name);
        if (item && item->clearDisplay)
            runActionList(Context{layer, marker, nullptr}, nullptr, nullptr, item->clearDisplay, nullptr);
        // This also happens after an arrival. The item's name is still in positions, so syncSlots
        // in the layout below shows it again, this time without the create list. After a departure
        // the place was already emptied, so the old item does not come back.
        resetMarker(marker);
        break;
    }
    layout(true, true);
}

void InventoryDisplay::onUpdateInventory(const EventUpdateInventoryArgListType&)
{
    // Apart from the constructor, this is the only place where items is rebuilt; the other events
    // lay out the list as it was last collected.
    collectItems();
    layout(true, true);
}

void InventoryDisplay::onUpdateCharges(const EventUpdateChargesArgListType&)
{
    // Charges change readiness but not which items are listed, so no slot animation is asked for.
    layout(false, true);
}

void InventoryDisplay::onInventoryPage(const EventInventoryPageArgListType& args)
{
    if (!addresses(args.name))
        return;
    const std::uint32_t amount = args.slots != 0 ? args.slots : slotCount();
    if (args.forward) {
        const std::uint64_t shownTo = std::uint64_t{pageStart} + slotCount();
        // Forward stops at the last full page: with 10 positions, 4 slots and a start of 4, 2
        // positions are left, so the start becomes 6 and not 8.
        const std::uint64_t left = positionCount() > shownTo ? positionCount() - shownTo : 0;
        pageStart += static_cast<std::uint32_t>(std::min<std::uint64_t>(amount, left));
    } else {
        // Backward stops at 0; subtracting more than pageStart would wrap the unsigned value.
        pageStart -= std::min(amount, pageStart);
    }
    layout(false, true);
}

void InventoryDisplay::onSaveRestoreInventoryPage(const EventSaveRestoreInventoryPageArgListType& args)
{
    if (!addresses(args.name))
        return;
    if (args.save)
        savedPageStart = pageStart;
    else
        pageStart = std::min(savedPageStart, positionCount() > slotCount() ? positionCount() - slotCount() : 0u);
    layout(false, true);
}

// The event names a group: the slots of items of that group take the list.
void InventoryDisplay::onQueueInventoryActionList(const EventQueueInventoryActionListArgListType& args)
{
    const auto* inventory = activeSection<profileSections::Inventory>();
    const std::size_t held = inventory ? inventory->slots.size() : 0;
    for (std::size_t index = 0; index < slots.size() && std::size_t{pageStart} + index < held; ++index) {
        MarkerSprite* marker = slotMarker(slots[index].marker);
        // Goes by the marker's name and not by positions, so an item whose departure list is still
        // running takes the list too.
        const InventoryItem* item = marker ? InventoryItem::find(marker->name) : nullptr;
        if (!item || (!args.group.empty() && item->group != args.group))
            continue;
        if (args.handled)
            ++*args.handled;
        runActionList(Context{layer, marker, nullptr}, nullptr, nullptr, args.list, nullptr);
    }
}

void InventoryDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // The display owns itself and must have been made with new; nothing may use its members after
    // this.
    if (args.container == layer)
        delete this;
}

bool InventoryDisplay::addresses(const std::string& eventName) const
{
    // An event without a name reaches all displays.
    return eventName.empty() || eventName == name;
}

InventoryDisplaySlot* InventoryDisplay::slotAt(std::size_t position)
{
    // The first test keeps the subtraction in the second from wrapping for places before the page.
    if (position < pageStart || position - pageStart >= slots.size())
        return nullptr;
    return &slots[position - pageStart];
}

bool createInventoryDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // The display is kept in the item's slot, so a repeated call does not make a second one; the
    // destroying-layer event deletes it.
    if (!*userData)
        *userData = new InventoryDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
