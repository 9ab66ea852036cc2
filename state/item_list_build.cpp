// The building of a solve block's item list: the candidates gathered while
// the block is read, then the list drawn from them, or taken from the
// profile's saved list of the block.

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/number_parse.h"
#include "core/random_stream.h"
#include "core/shuffle_vector.h"
#include "core/xml_element.h"
#include "script/scene_events.h"
#include "state/flags_section.h"
#include "state/item_list_section.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kesto::profileSections {
namespace {

// "item_count": unsigned decimal, "all" for every candidate, 0 when absent.
std::uint32_t readItemCount(const XmlElement* element)
{
    const char* text = element->findAttribute("item_count");
    if (!text)
        return 0;
    std::uint32_t count = parseUnsigned32(text);
    if (count == 0 && std::strcmp(text, "all") == 0)
        return ItemList::kAllItems;
    return count;
}

bool hasCandidate(const std::vector<ItemListEntry>& entries, const std::string& name)
{
    for (const ItemListEntry& entry : entries)
        for (const ItemListRecord& record : entry.records)
            if (record.name == name)
                return true;
    return false;
}

// Items that share a display name share the entry of the first of them,
// right after its head.
void placeRecord(std::vector<ItemListEntry>& entries, ItemListRecord record)
{
    if (!record.displayName.empty()) {
        for (ItemListEntry& entry : entries) {
            if (entry.head().displayName == record.displayName) {
                entry.records.insert(entry.records.begin() + 1, std::move(record));
                return;
            }
        }
    }
    entries.push_back(ItemListEntry{});
    entries.back().records.push_back(std::move(record));
}

template <class T>
T takeAt(std::vector<T>& from, std::size_t index)
{
    T taken = std::move(from[index]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

// The saved list's items in their saved order, among the candidates still
// offered; the found flags come with them.
std::vector<ItemListEntry> takeStoredOrder(std::vector<ItemListEntry>& candidates,
                                           const std::vector<StoredItemState>& saved)
{
    std::vector<ItemListEntry> drawn;
    for (const StoredItemState& state : saved) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (candidates[i].head().name == state.name) {
                drawn.push_back(takeAt(candidates, i));
                break;
            }
        }
    }
    for (ItemListEntry& entry : drawn)
        for (ItemListRecord& record : entry.records)
            for (const StoredItemState& state : saved)
                if (state.name == record.name)
                    record.found = state.found;
    return drawn;
}

} // namespace

void ItemList::solveBlockCreated(const std::string& blockName, const XmlElement* element, SpriteContainer* layer)
{
    forgetCurrent();
    ordinary.clear();
    keyEntries.clear();
    fireEvent<EventUpdateItemListArgListType>();
    buildLayer = layer;
    allFoundActions.reset();
    buildSave = getBoolAttribute(element, "save", true);
    buildCount = readItemCount(element);
    if (activeFlagIsSet("CheatShowImmediate"))
        buildCount = kAllItems;
    auto saved = stored.find(blockName);
    buildStored = saved == stored.end() ? nullptr : &saved->second;
}

void ItemList::addItem(const std::string& name, const SharedPtr<ActionSet>& actionSet,
                       const SharedPtr<ActionList>& foundList, const SharedPtr<ActionList>& selectedList,
                       const std::string& displayName, bool key, bool altColour, bool nameless)
{
    if (buildStored && std::none_of(buildStored->begin(), buildStored->end(),
                                    [&name](const StoredItemState& state) { return state.name == name; }))
        return;
    if (hasCandidate(ordinary, name) || hasCandidate(keyEntries, name))
        return;
    ItemListRecord record;
    record.name = name;
    record.actionSet = actionSet;
    record.foundList = foundList;
    record.selectedList = selectedList;
    record.displayName = displayName;
    record.nameless = nameless;
    record.altColour = altColour;
    // A saved list fixes the order, so the key flag has nothing to do then.
    placeRecord(key && !buildStored ? keyEntries : ordinary, std::move(record));
}

// Key entries come first: every one is drawn when the count reaches their
// number, and only they are drawn when it does not.
std::vector<ItemListEntry> ItemList::drawEntries(std::uint32_t count)
{
    RandomStream& stream = *RandomStream::get("");
    if (keyEntries.size() < count)
        shuffleVector(ordinary, stream);
    std::vector<ItemListEntry> drawn;
    for (std::uint32_t left = count; left > 0 && !(keyEntries.empty() && ordinary.empty()); --left) {
        stream.step();
        std::size_t pick = stream.state() % left;
        if (pick < keyEntries.size())
            drawn.push_back(takeAt(keyEntries, pick));
        else
            drawn.push_back(takeAt(ordinary, pick - keyEntries.size()));
    }
    return drawn;
}

void ItemList::solveBlockLoaded(const std::string& blockName)
{
    std::size_t offered = ordinary.size() + keyEntries.size();
    std::uint32_t count = buildCount;
    if (count > offered)
        count = static_cast<std::uint32_t>(offered);
    std::vector<ItemListEntry> drawn;
    if (count > 0 && buildStored) {
        drawn = takeStoredOrder(ordinary, *buildStored);
    } else if (count > 0) {
        drawn = drawEntries(count);
        if (buildSave) {
            std::vector<StoredItemState>& saved = stored[blockName];
            saved.clear();
            for (const ItemListEntry& entry : drawn)
                for (const ItemListRecord& record : entry.records)
                    saved.push_back(StoredItemState{record.name, false});
        }
    }
    auto previous = blocks.find(blockName);
    if (previous != blocks.end()) {
        if (current_ == &previous->second)
            forgetCurrent();
        blocks.erase(previous);
    }
    if (count > 0)
        blocks.emplace(blockName, ItemListBlock{buildLayer, std::move(drawn), allFoundActions, buildSave});
    resetBuild();
}

void ItemList::resetBuild()
{
    ordinary.clear();
    keyEntries.clear();
    buildLayer = nullptr;
    buildSave = true;
    buildCount = 0;
    allFoundActions.reset();
    buildStored = nullptr;
}

} // namespace kesto::profileSections
