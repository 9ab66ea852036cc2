// The listeners of attribute writes. One connection to the update event
// serves them all, so that a listener made or removed by a list that another
// listener runs takes effect at once and in order: a new one hears the next
// update, a removed one is never called again.

#include "actions/attribute_actions.h"

#include "core/event.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "script/scene_events.h"

#include <map>
#include <utility>

namespace kesto::actions {
namespace {

using AttributeListeners = std::map<std::uint64_t, AttachAttributeListener::Listener*>;

AttributeListeners& attributeListeners()
{
    static AttributeListeners listeners;
    return listeners;
}

// Each call looks the next listener up afresh: a handler may remove any
// listener. Those added during the walk wait for the next update.
void dispatchAttributeUpdate(const EventSpriteAttributeUpdatedArgListType& args)
{
    AttributeListeners& listeners = attributeListeners();
    if (listeners.empty())
        return;
    const std::uint64_t last = listeners.rbegin()->first;
    for (auto at = listeners.begin(); at != listeners.end() && at->first <= last;) {
        const std::uint64_t id = at->first;
        at->second->handle(args);
        at = listeners.upper_bound(id);
    }
}

// Connected with the first listener, for the life of the process; a connect
// refused inside an update's dispatch is tried again with the next listener.
void listenToAttributeUpdates()
{
    static int connection = 0;
    if (connection == 0)
        connection = Event<EventSpriteAttributeUpdatedArgListType>::connect(dispatchAttributeUpdate);
}

// The attachment kind of listeners takes its id when first used.
int listenerTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

} // namespace

AttachAttributeListener::Listener::Listener(Sprite* watched, std::string watchedName, SharedPtr<ActionList> runList,
                                            bool persists, std::string recordName)
    : sprite(watched), attributeName(std::move(watchedName)), list(std::move(runList)), persist(persists)
{
    static std::uint64_t lastConnection = 0;
    listenToAttributeUpdates();
    connection = ++lastConnection;
    attributeListeners().emplace(connection, this);
    record = newAttachedObject(listenerTypeId(), std::move(recordName), this);
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        delete static_cast<Listener*>(self->data);
        freeAttachedObject(self);
    });
    sprite->pushAttached(record);
}

AttachAttributeListener::Listener::~Listener()
{
    attributeListeners().erase(connection);
}

void AttachAttributeListener::Listener::handle(const EventSpriteAttributeUpdatedArgListType& args)
{
    if (args.sprite != sprite || args.name != attributeName)
        return;
    // Detaching destroys the listener, and the list may detach it too:
    // nothing of it is used once the run may have begun.
    Sprite* watched = sprite;
    SharedPtr<ActionList> started = list;
    if (!persist)
        watched->detach(record);
    runActionList(Context{nullptr, watched, nullptr}, nullptr, nullptr, started, nullptr);
}

} // namespace kesto::actions
