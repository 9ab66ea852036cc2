#pragma once

#include "core/event_policy.h"
#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "state/item_list_records.h"
#include "state/profile_section.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto {

struct EventLayerTransitionArgListType;

// Asked by if_found_all_in_view: an item list display that shows items left
// to find in its view clears the flag.
struct EventFoundAllInViewArgListType {
    using Policy = Dispatcher;
    bool* allFound = nullptr;
};

namespace profileSections {

// The "item_list" save section: the hidden-object lists of the solve blocks.
// While a block is read its candidates gather; once it is read a list is
// drawn from them, and while the block runs that list is current. Only which
// items a saved list holds, and which were found, go to the profile.
class ItemList : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    // An "item_count" of "all".
    static constexpr std::uint32_t kAllItems = 0xFFFFFFFFu;

    ItemList();
    ~ItemList() override;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    int typeIndex() const override { return registeredIndex; }
    // One "block" element per saved list, holding one "item" per item.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    void solveBlockCreated(const std::string& blockName, const XmlElement* element, SpriteContainer* layer) override;
    void solveBlockLoaded(const std::string& blockName) override;
    void solveBlockStarting(const std::string& blockName) override;
    void solveBlockStarted(const std::string& blockName) override;

    // A candidate of the block being read.
    void addItem(const std::string& name, const SharedPtr<ActionSet>& actionSet,
                 const SharedPtr<ActionList>& foundList, const SharedPtr<ActionList>& selectedList,
                 const std::string& displayName, bool key, bool altColour, bool nameless);

    // Queries and changes of the current list; without one they count
    // nothing and change nothing.
    int countFound(int& total) const;
    int countInLayer(const SpriteContainer* layer, int& found) const;
    int countCompletedEntries() const;
    // Records in the layer whose sprite is shown and still reacts.
    int countHintable(const SpriteContainer* layer) const;
    Sprite* hintableSprite(int n, const SpriteContainer* layer) const;
    bool isFound(const Sprite* sprite) const;
    bool getEntryInfo(std::size_t index, const SpriteContainer* layer, ItemListEntryInfo& info) const;
    void collectUnfoundSprites(std::vector<Sprite*>& out) const;
    // True when every record is found, or there is no current list. With
    // runActions the all-found list runs, once per start of the block.
    bool isAllFound(bool runActions);
    bool disableEntry(std::size_t index);
    bool restoreEntry(std::size_t index);
    void recordFound(Sprite* sprite);

    const ItemListBlock* currentList() const { return current_; }
    const std::string& currentName() const { return currentName_; }

    // By block name: the saved lists, and the lists drawn so far.
    std::map<std::string, std::vector<StoredItemState>> stored;
    std::map<std::string, ItemListBlock> blocks;

    // The block being read: its layer, "save", "item_count", the candidates
    // and its saved list, when one exists.
    Watched<SpriteContainer> buildLayer;
    bool buildSave = true;
    std::uint32_t buildCount = 0;
    // Runs when every item of the list being built is found (layer section
    // "all_found_actions").
    SharedPtr<ActionList> allFoundActions;
    std::vector<ItemListEntry> ordinary;
    std::vector<ItemListEntry> keyEntries;
    const std::vector<StoredItemState>* buildStored = nullptr;

private:
    void onLayerTransition(const EventLayerTransitionArgListType&);
    void forgetCurrent();
    std::vector<ItemListEntry> drawEntries(std::uint32_t count);
    void resetBuild();
    ItemListRecord* recordOf(const Sprite* sprite);

    ItemListBlock* current_ = nullptr;
    std::string currentName_;
    int transitionConnection_ = 0;
};

} // namespace profileSections
} // namespace kesto
