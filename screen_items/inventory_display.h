#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/context.h"
#include "script/watched.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class DocumentLoader;
class MarkerSprite;
class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct EventInventoryPageArgListType;
struct EventQueueInventoryActionListArgListType;
struct EventSaveRestoreInventoryPageArgListType;
struct EventUpdateChargesArgListType;
struct EventUpdateInventoryArgListType;
struct XmlElement;

namespace screenItems {

// One place of the row: the marker that shows the item and takes its name
// and actions, and the text of the held count. Either may be missing.
struct InventoryDisplaySlot {
    Watched<Sprite> marker;
    Watched<Sprite> count;
};

// The lists run when the next or previous page appears or goes, with or
// without animation.
enum class InventoryPageList : std::size_t {
    kDisplayNext,
    kClearNext,
    kShowNext,
    kHideNext,
    kDisplayPrevious,
    kClearPrevious,
    kShowPrevious,
    kHidePrevious,
    kCount,
};

// The layer item "inventory_display": the items the player holds in a row of
// slots, a page at a time. Items that come and go are animated by their own
// lists one slot at a time, while the others keep their places; items not
// ready for use (none held, too little charge) are disabled.
class InventoryDisplay {
public:
    // The name of a place whose item has not been placed yet, and of a
    // marker that shows nothing.
    static constexpr const char* kEmptySlot = "empty_slot";

    InventoryDisplay(SpriteContainer* layer, const XmlElement* element);
    ~InventoryDisplay();

    InventoryDisplay(const InventoryDisplay&) = delete;
    InventoryDisplay& operator=(const InventoryDisplay&) = delete;

    // The held items the display lists, in inventory order.
    void collectItems();
    // Departures, placement, slot sync, arrivals, keeping the last page full,
    // counts and readiness, page sprites; while an item's list runs, only
    // the last three.
    void layout(bool animateSlots, bool animatePageLists);
    void onUpdateInventory(const EventUpdateInventoryArgListType& args);
    void onUpdateCharges(const EventUpdateChargesArgListType& args);
    void onInventoryPage(const EventInventoryPageArgListType& args);
    void onSaveRestoreInventoryPage(const EventSaveRestoreInventoryPageArgListType& args);
    // Runs the list on every slot on the page that shows an item of the
    // event's group (any item for the empty group), counting each.
    void onQueueInventoryActionList(const EventQueueInventoryActionListArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);
    // The end of an arrival or departure list that waited.
    void onDisplayListDone(const SharedPtr<ActionList>& list, Context context, void* owner);

    std::uint32_t slotCount() const { return static_cast<std::uint32_t>(slots.size()); }
    std::uint32_t positionCount() const { return static_cast<std::uint32_t>(positions.size()); }

    std::string name;
    SpriteContainer* layer;
    std::vector<std::string> items;
    // One name per place in the row.
    std::vector<std::string> positions;
    bool animationPending = false;
    std::vector<InventoryDisplaySlot> slots;
    Watched<Sprite> nextPage;
    Watched<Sprite> previousPage;
    // The position shown in the first slot.
    std::uint32_t pageStart = 0;
    std::uint32_t savedPageStart = 0;
    bool hide = false;
    std::array<SharedPtr<ActionList>, static_cast<std::size_t>(InventoryPageList::kCount)> pageLists;
    bool nextShown = false;
    bool previousShown = false;
    bool showCharged = false;
    bool showRegular = true;
    std::string groupName;
    bool groupSet = false;
    bool reverse = false;
    bool keepFull = false;
    bool showEmpty = false;

private:
    bool addresses(const std::string& eventName) const;
    // The slot of the position, null when it is off the page.
    InventoryDisplaySlot* slotAt(std::size_t position);
    void departures(bool animate);
    void placement();
    void syncSlots();
    void arrivals(bool animate);
    void keepLastPageFull();
    void showCountsAndReadiness();
    void showPageSprites(bool animate);
    void displaySlot(InventoryDisplaySlot* slot, const std::string& itemName, bool animate);
    void clearSlot(InventoryDisplaySlot* slot, bool animate);
    // The marker shows nothing and reacts to nothing.
    static void resetMarker(MarkerSprite* marker);
    // Runs a page list when the page's state changed.
    void reportPage(bool& shown, bool exists, bool animate, InventoryPageList first);
    // Starts an item's arrival or departure list; true when it waits.
    bool runAnimation(const SharedPtr<ActionList>& list, MarkerSprite* marker);

    int chargesId_ = 0;
    int inventoryId_ = 0;
    int pageId_ = 0;
    int saveRestoreId_ = 0;
    int queueId_ = 0;
    int layerId_ = 0;
};

bool createInventoryDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                            void** userData);

} // namespace screenItems
} // namespace kesto
