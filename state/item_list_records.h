#pragma once

#include "core/shared_ptr.h"
#include "scene/input/action_set.h"
#include "script/action_list.h"
#include "script/watched.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;

// One item of a saved list: the item's sprite reference and whether it was
// found. The only part of the item lists that the profile keeps.
struct StoredItemState {
    std::string name;
    bool found = false;
};

// One hidden-object item of a drawn list. The sprite and its container are
// resolved when the block starts; both are watched, so an item whose sprite
// is destroyed meanwhile loses it and counts as unresolved from then on.
struct ItemListRecord {
    // The sprite reference text; also the item's identity within its block.
    std::string name;
    Watched<SpriteContainer> container;
    Watched<Sprite> sprite;
    // What the item's sprite reacts with while the item is not found.
    SharedPtr<ActionSet> actionSet;
    // Runs once, when the item is found or its block starts with it found.
    SharedPtr<ActionList> foundList;
    // Runs at every start of the block while the item is not found.
    SharedPtr<ActionList> selectedList;
    // Shown for the entry; empty shows the sprite's own name.
    std::string displayName;
    bool nameless = false;
    bool found = false;
    bool altColour = false;
};

// One line of the list as the player sees it: items that share a display
// name share a line, whose head is the first of them.
struct ItemListEntry {
    std::vector<ItemListRecord> records;

    const ItemListRecord& head() const { return records.front(); }
    bool complete() const
    {
        for (const ItemListRecord& record : records)
            if (!record.found)
                return false;
        return true;
    }
};

// The list drawn for one solve block.
struct ItemListBlock {
    Watched<SpriteContainer> layer;
    std::vector<ItemListEntry> entries;
    SharedPtr<ActionList> allFoundActions;
    bool save = false;
};

// What the item list display shows of one entry.
struct ItemListEntryInfo {
    std::string displayName;
    bool altColour = false;
    int records = 0;
    // Records in the asked layer whose sprite is visible, and how many of
    // those are found.
    int inView = 0;
    int found = 0;
    int foundInView = 0;
    // The first unfound record's sprite that lies in the layer and is shown.
    Sprite* firstUnfoundInView = nullptr;
};

} // namespace kesto
