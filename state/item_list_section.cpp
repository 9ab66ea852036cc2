#include "state/item_list_section.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

#include <utility>

namespace kesto::profileSections {
namespace {

std::string decodedAttribute(const XmlElement* element, const char* attributeName)
{
    const char* text = element->findAttribute(attributeName);
    return text ? decodeXmlEntities(text) : std::string();
}

// A list to run about a record's container and sprite. The runs are
// gathered first and started after the walk over the records: a list may
// change the scene or the profiles, and a run whose sprite or container has
// gone meanwhile is skipped.
struct RecordRun {
    SharedPtr<ActionList> list;
    WatchedContext context;
};

void addRun(std::vector<RecordRun>& runs, SharedPtr<ActionList> list, const ItemListRecord& record)
{
    if (list)
        runs.push_back(RecordRun{std::move(list), Context{record.container.get(), record.sprite.get(), nullptr}});
}

void startRuns(const std::vector<RecordRun>& runs)
{
    for (const RecordRun& run : runs)
        if (!run.context.lost())
            runActionList(run.context.get(), nullptr, nullptr, run.list, nullptr);
}

} // namespace

ItemList::ItemList()
{
    Event<EventLayerTransitionArgListType>::connect(this, &ItemList::onLayerTransition, transitionConnection_);
}

ItemList::~ItemList()
{
    Event<EventLayerTransitionArgListType>::disconnect(transitionConnection_);
}

// Every child is a block and every grandchild an item, whatever their names;
// a later block of a name replaces an earlier one.
void ItemList::read(const XmlElement* element)
{
    for (const XmlElement* block = element->firstChild; block; block = block->nextSibling) {
        std::vector<StoredItemState> items;
        for (const XmlElement* item = block->firstChild; item; item = item->nextSibling)
            items.push_back(StoredItemState{decodedAttribute(item, "name"), getBoolAttribute(item, "found", false)});
        stored[decodedAttribute(block, "name")] = std::move(items);
    }
}

void ItemList::write(XmlWriter& writer)
{
    for (const auto& [blockName, items] : stored) {
        writer.beginElement("block");
        writer.writeStringAttribute("name", blockName);
        for (const StoredItemState& item : items) {
            writer.beginElement("item");
            writer.writeStringAttribute("name", item.name);
            writer.writeStringAttribute("found", item.found ? "1" : "0");
            writer.endElement();
        }
        writer.endElement();
    }
}

void ItemList::onLayerTransition(const EventLayerTransitionArgListType&)
{
    current_ = nullptr;
}

void ItemList::forgetCurrent()
{
    current_ = nullptr;
    currentName_.clear();
}

// Arms the sprites of the unfound items; a found item's sprite is left
// without reactions, so that the item cannot be found twice.
void ItemList::solveBlockStarting(const std::string& blockName)
{
    auto block = blocks.find(blockName);
    if (block == blocks.end()) {
        forgetCurrent();
        return;
    }
    current_ = &block->second;
    currentName_ = blockName;
    for (ItemListEntry& entry : current_->entries) {
        for (ItemListRecord& record : entry.records) {
            SpriteContainer* container = nullptr;
            record.sprite = ObjectRef(record.name).resolve(Context{current_->layer.get()}, &container);
            record.container = container;
            if (record.sprite)
                record.sprite->setActionSet(record.found ? SharedPtr<ActionSet>() : record.actionSet);
        }
    }
}

void ItemList::solveBlockStarted(const std::string&)
{
    std::vector<RecordRun> runs;
    if (current_) {
        for (ItemListEntry& entry : current_->entries) {
            for (ItemListRecord& record : entry.records) {
                if (record.found)
                    addRun(runs, std::exchange(record.foundList, {}), record);
                else
                    addRun(runs, record.selectedList, record);
            }
        }
    }
    startRuns(runs);
    fireEvent<EventUpdateItemListArgListType>();
}

ItemListRecord* ItemList::recordOf(const Sprite* sprite)
{
    if (!current_ || !sprite)
        return nullptr;
    for (ItemListEntry& entry : current_->entries)
        for (ItemListRecord& record : entry.records)
            if (record.sprite.get() == sprite)
                return &record;
    return nullptr;
}

// A saved list that lacks the item (its data and the block's candidates
// disagree) gains it, so that a find is never lost.
void ItemList::recordFound(Sprite* sprite)
{
    ItemListRecord* record = recordOf(sprite);
    if (!record)
        return;
    record->found = true;
    if (current_->save) {
        std::vector<StoredItemState>& items = stored[currentName_];
        StoredItemState* state = nullptr;
        for (StoredItemState& item : items)
            if (item.name == record->name && !state)
                state = &item;
        if (state)
            state->found = true;
        else
            items.push_back(StoredItemState{record->name, true});
    }
    std::vector<RecordRun> runs;
    addRun(runs, std::exchange(record->foundList, {}), *record);
    // Before the found list runs, which may change the scene or the profiles
    // and so this section.
    sprite->setActionSet(SharedPtr<ActionSet>());
    startRuns(runs);
    fireEvent<EventUpdateItemListArgListType>();
}

bool ItemList::isAllFound(bool runActions)
{
    if (!current_)
        return true;
    for (const ItemListEntry& entry : current_->entries)
        if (!entry.complete())
            return false;
    if (runActions && current_->allFoundActions) {
        SharedPtr<ActionList> list = std::exchange(current_->allFoundActions, {});
        runActionList(Context{current_->layer.get()}, nullptr, nullptr, list, nullptr);
    }
    return true;
}

} // namespace kesto::profileSections
