#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct EventInventoryPageArgListType;
struct EventQueueInventoryActionListArgListType;
struct EventSaveRestoreInventoryPageArgListType;
struct EventUpdateInventoryArgListType;

namespace screenItems {

// A layer's view of the active inventory: the held items it shows, in slot
// order, paged through a row of slot sprites. It follows the inventory's
// changes and the page, save/restore and queue requests addressed to its
// name (or to every display).
class InventoryDisplay {
public:
    // The slot sprites lie in the layer; their number is the slot count.
    InventoryDisplay(std::string name, SpriteContainer* layer, std::vector<Sprite*> slots);
    ~InventoryDisplay();

    InventoryDisplay(const InventoryDisplay&) = delete;
    InventoryDisplay& operator=(const InventoryDisplay&) = delete;

    // The held items of registered kinds, from the active inventory.
    void rebuild();
    void movePage(const EventInventoryPageArgListType& args);
    void saveRestorePage(const EventSaveRestoreInventoryPageArgListType& args);
    // Queues the list for every visible slot that shows a registered item of
    // the group, counting each.
    void queueActionList(const EventQueueInventoryActionListArgListType& args);

    std::uint32_t slotCount() const { return static_cast<std::uint32_t>(slots_.size()); }
    std::uint32_t itemCount() const { return static_cast<std::uint32_t>(shown.size()); }

    std::string name;
    std::vector<std::string> shown;
    // The position of the item in the first slot.
    std::uint32_t first = 0;
    std::uint32_t savedFirst = 0;

private:
    void onInventoryUpdated(const EventUpdateInventoryArgListType& args);
    bool addresses(const std::string& eventName) const;
    // The positions past the last full page, 0 when every item fits.
    std::uint32_t lastPageStart() const;

    SpriteContainer* layer_;
    std::vector<Sprite*> slots_;
    int updateId_ = 0;
    int pageId_ = 0;
    int saveRestoreId_ = 0;
    int queueId_ = 0;
};

} // namespace screenItems
} // namespace kesto
