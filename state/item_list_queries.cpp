// What the current item list answers about its items, and the switching of
// an entry's sprites off and on.

#include "scene/sprites/sprite.h"
#include "state/item_list_section.h"

namespace kesto::profileSections {
namespace {

// A watched pointer whose sprite was destroyed reads as null, so such a record fails here before
// its visibility is asked.
bool shownIn(const ItemListRecord& record, const SpriteContainer* layer)
{
    return record.container.get() == layer && record.sprite && record.sprite->visible;
}

// Shown in the layer and still reacting: not found yet.
bool hintable(const ItemListRecord& record, const SpriteContainer* layer)
{
    // The sprite's own action set is asked, not the record's copy: recordFound and disableEntry
    // both empty it, so found and disabled items drop out alike, and restoreEntry brings the
    // latter back.
    return shownIn(record, layer) && record.sprite->actionSet;
}

} // namespace

int ItemList::countFound(int& total) const
{
    // Zeroed before the check for a list, so the caller reads 0 of 0 when none is current. Two
    // entries with 2 and 1 records, one of them found, give total 3 and return 1.
    total = 0;
    int found = 0;
    if (!current_)
        return 0;
    for (const ItemListEntry& entry : current_->entries) {
        for (const ItemListRecord& record : entry.records) {
            ++total;
            found += record.found ? 1 : 0;
        }
    }
    return found;
}

int ItemList::countInLayer(const SpriteContainer* layer, int& found) const
{
    found = 0;
    int count = 0;
    if (!current_)
        return 0;
    for (const ItemListEntry& entry : current_->entries) {
        for (const ItemListRecord& record : entry.records) {
            // Only the container is compared, so hidden sprites count too, unlike the in-view
            // numbers of getEntryInfo.
            if (record.container.get() != layer)
                continue;
            ++count;
            found += record.found ? 1 : 0;
        }
    }
    return count;
}

int ItemList::countCompletedEntries() const
{
    // Counts lines, not items: a line of three records with two found adds nothing.
    int count = 0;
    if (current_)
        for (const ItemListEntry& entry : current_->entries)
            count += entry.complete() ? 1 : 0;
    return count;
}

int ItemList::countHintable(const SpriteContainer* layer) const
{
    int count = 0;
    if (current_)
        for (const ItemListEntry& entry : current_->entries)
            for (const ItemListRecord& record : entry.records)
                count += hintable(record, layer) ? 1 : 0;
    return count;
}

// n counts from 0 among the hintable records alone, since the short circuit lowers it for those
// only. With n = 1 and the second of three records hidden, the first takes n to 0, the second
// leaves it and the third is returned. An n of countHintable() or more gives null.
Sprite* ItemList::hintableSprite(int n, const SpriteContainer* layer) const
{
    if (!current_)
        return nullptr;
    for (const ItemListEntry& entry : current_->entries)
        for (const ItemListRecord& record : entry.records)
            if (hintable(record, layer) && n-- == 0)
                return record.sprite.get();
    return nullptr;
}

bool ItemList::isFound(const Sprite* sprite) const
{
    // A null sprite must be turned away first, as it would match any record that has lost its own.
    if (!current_ || !sprite)
        return false;
    for (const ItemListEntry& entry : current_->entries)
        for (const ItemListRecord& record : entry.records)
            if (record.sprite.get() == sprite)
                return record.found;
    return false;
}

bool ItemList::getEntryInfo(std::size_t index, const SpriteContainer* layer, ItemListEntryInfo& info) const
{
    // On failure info keeps what the caller had in it; past this check it is reset, so nothing of
    // an earlier entry remains.
    if (!current_ || index >= current_->entries.size())
        return false;
    const ItemListEntry& entry = current_->entries[index];
    // Needs an entry with at least one record, because head() takes the front of the vector.
    const ItemListRecord& head = entry.head();
    info = ItemListEntryInfo{};
    info.displayName = head.displayName.empty() && head.sprite ? head.sprite->name : head.displayName;
    info.altColour = head.altColour;
    for (const ItemListRecord& record : entry.records) {
        bool inView = shownIn(record, layer);
        ++info.records;
        info.inView += inView ? 1 : 0;
        info.found += record.found ? 1 : 0;
        info.foundInView += inView && record.found ? 1 : 0;
        if (inView && !record.found && !info.firstUnfoundInView)
            info.firstUnfoundInView = record.sprite.get();
    }
    return true;
}

// Appends to out without clearing it. The pointers are plain ones, not watched, so they hold only
// while the sprites live.
void ItemList::collectUnfoundSprites(std::vector<Sprite*>& out) const
{
    if (!current_)
        return;
    for (const ItemListEntry& entry : current_->entries)
        for (const ItemListRecord& record : entry.records)
            if (!record.found && record.sprite)
                out.push_back(record.sprite.get());
}

bool ItemList::disableEntry(std::size_t index)
{
    if (!current_ || index >= current_->entries.size())
        return false;
    // The found flags and the records' own action sets stay as they are, which is what lets
    // restoreEntry undo this.
    for (ItemListRecord& record : current_->entries[index].records)
        if (record.sprite)
            record.sprite->setActionSet(SharedPtr<ActionSet>());
    return true;
}

bool ItemList::restoreEntry(std::size_t index)
{
    if (!current_ || index >= current_->entries.size())
        return false;
    // Found records are passed over, or their sprites would react again and could be found a
    // second time.
    for (ItemListRecord& record : current_->entries[index].records)
        if (record.sprite && !record.found)
            record.sprite->setActionSet(record.actionSet);
    return true;
}

} // namespace kesto::profileSections
