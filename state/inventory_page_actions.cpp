/*
 * Script actions that reach the inventory displays through events alone. The page actions post
 * their event and finish, without learning whether a display reacted. Queueing an action list
 * fires its event at once instead, because the condition needs the displays' answer before it can
 * return.
 */
#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "state/inventory_actions.h"
#include "state/inventory_events.h"

namespace kesto::actions {

// The page attribute is "end" for the next variant and "start" for the
// previous one.
NextPreviousInventoryPage::NextPreviousInventoryPage(const XmlElement* element, bool nextPage)
    : name(element->readText("name")), slots(0), next(nextPage)
{
    element->readUnsigned("slots", slots, 0);
    // Comes after the "slots" reading so that a true "end" or "start" overrides a given number.
    if (getBoolAttribute(element, nextPage ? "end" : "start", false))
        slots = EventInventoryPageArgListType::kAllTheWay;
}

int NextPreviousInventoryPage::run(Context* context, void**)
{
    // The name is evaluated now, while the context is at hand; the event carries the finished
    // string.
    postEvent<EventInventoryPageArgListType>(slots, name.evaluate(*context), next);
    return kActionDone;
}

SaveRestoreInventoryPage::SaveRestoreInventoryPage(const XmlElement* element, bool savePage)
    : name(element->readText("name")), save(savePage)
{
}

int SaveRestoreInventoryPage::run(Context* context, void**)
{
    postEvent<EventSaveRestoreInventoryPageArgListType>(save, name.evaluate(*context));
    return kActionDone;
}

QueueInventoryActionList::QueueInventoryActionList(const XmlElement* element)
    : ConditionalAction(element), actionList(element->readText("action_list"), false),
      inventoryGroup(element->readText("inventory_group"))
{
}

bool QueueInventoryActionList::test(Context* context)
{
    const SharedPtr<ActionList>& list = actionList.resolveUnlessEmpty(*context);
    if (!list)
        return false;
    // The displays write to this local through the event's pointer, which works because the event
    // is dispatched before fireEvent returns. Three matching slots leave 3, hence true; no match
    // leaves 0.
    int handled = 0;
    fireEvent<EventQueueInventoryActionListArgListType>(inventoryGroup.evaluate(*context), list, &handled);
    return handled != 0;
}

} // namespace kesto::actions
