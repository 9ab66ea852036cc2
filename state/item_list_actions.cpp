/*
 * Connects scripts to the active profile's item list: one action marks an item as found and two
 * conditions ask what has been found. The section is fetched on each run and not kept, so the
 * actions follow a change of profile.
 */
#include "state/item_list_actions.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "script/action_registry.h"
#include "state/item_list_section.h"
#include "state/profile.h"

namespace kesto::actions {

FindItem::FindItem(const XmlElement* element) : item(element->readText("item")) {}

int FindItem::run(Context* context, void**)
{
    auto* itemList = activeSection<profileSections::ItemList>();
    // The sprite is resolved even without a list, but recording needs both, so a missing one makes
    // the action finish with no effect.
    if (Sprite* found = item.resolve(*context); itemList && found)
        itemList->recordFound(found);
    return kActionDone;
}

IfFoundItem::IfFoundItem(const XmlElement* element) : ConditionalAction(element), sprite(element->readText("sprite"))
{
}

bool IfFoundItem::test(Context* context)
{
    const auto* itemList = activeSection<profileSections::ItemList>();
    return itemList && itemList->isFound(sprite.resolve(*context));
}

IfFoundAllInView::IfFoundAllInView(const XmlElement* element) : ConditionalAction(element) {}

bool IfFoundAllInView::test(Context*)
{
    // Starts true, so the test passes when no display objects. The event is dispatched before
    // fireEvent returns, which is what lets it carry the address of a local.
    bool allFound = true;
    fireEvent<EventFoundAllInViewArgListType>(&allFound);
    return allFound;
}

} // namespace kesto::actions

namespace kesto {

void registerItemListActions()
{
    using namespace actions;
    registerAction("find_item", createFromElement<FindItem>);
    registerAction("if_found_item", createFromElement<IfFoundItem>);
    registerAction("if_found_all_in_view", createFromElement<IfFoundAllInView>);
}

} // namespace kesto
