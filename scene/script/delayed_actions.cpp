/*
 * Lets an action list start another list as a separate run, by way of an event. Each action posts
 * its event and finishes at once, and the listener connected for that event starts the list when
 * it is processed. The two routes differ in what is settled at posting time: one event carries
 * only an evaluated name, the other the resolved list with a watched context. Neither action keeps
 * anything in the run's state, so cancelling one has nothing to undo.
 */
#include "scene/script/delayed_actions.h"

#include "core/event.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "scene/script/run_sprite_action_list.h"
#include "scene/script/waiting_actions.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "script/delayed_action_events.h"

#include <string>

namespace kesto {
namespace {

// Resolved about nothing: a bare name is found only among the resident
// containers, ":name" anywhere, "layer:name" in that layer.
void onQueueDelayedActions(const EventQueueDelayedActionsArgListType& args)
{
    const SharedPtr<ActionList>& list = ActionListRef(args.listName, false).resolveUnlessEmpty(Context{});
    if (list)
        runActionList(Context{}, nullptr, nullptr, list, nullptr);
}

void onRunDelayedActions(const EventRunDelayedActionsArgListType& args)
{
    // What the context names may have gone between posting and processing; the list is then
    // dropped, not started about nothing.
    if (args.list && !args.context.lost())
        runActionList(args.context.get(), nullptr, nullptr, args.list, nullptr);
}

} // namespace

namespace actions {

QueueDelayedActions::QueueDelayedActions(const XmlElement* element) : actionList(element->readText("action_list"))
{
}

int QueueDelayedActions::run(Context* context, void**)
{
    // The name is evaluated here because the listener has only an empty context, so whatever the
    // expression takes from this run is fixed now.
    postEvent<EventQueueDelayedActionsArgListType>(actionList.evaluate(*context));
    return kActionDone;
}

RunDelayedActions::RunDelayedActions(const XmlElement* element)
    : actionList(element->readText("action_list"), false), layer(element->readText("layer")),
      sprite(element->readText("sprite"))
{
}

int RunDelayedActions::run(Context* context, void**)
{
    Context later;
    // A layer wins over a sprite: with both given, the sprite path is not even resolved. A layer
    // that is not found leaves the context empty, and the list is still posted.
    if (!layer.isEmpty()) {
        later.container = layer.resolve(*context);
    } else if (!sprite.isEmpty()) {
        // The lookup also writes the container it reached, which is cleared again when no sprite
        // is found, so that the list never runs about a container alone by this route.
        later.sprite = sprite.resolve(*context, &later.container);
        if (!later.sprite)
            later.container = nullptr;
    }
    // The list is looked up in the posting run's context, not in the one it will run about.
    const SharedPtr<ActionList>& list = actionList.resolveUnlessEmpty(*context);
    if (list)
        postEvent<EventRunDelayedActionsArgListType>(list, WatchedContext(later));
    return kActionDone;
}

} // namespace actions

void registerDelayedActions()
{
    registerAction("delayed_actions", createFromElement<actions::RunDelayedActions>);
    registerAction("queue_delayed_actions", createFromElement<actions::QueueDelayedActions>);
    registerAction("run_delayed_actions", createFromElement<actions::RunDelayedActions>);
    registerAction("run_sprite_action_list", createFromElement<actions::RunSpriteActionList>);
    registerAction("wait_flipbook_mode", createFromElement<actions::WaitFlipbookMode>);
    registerAction("wait_for_sprite", createFromElement<actions::WaitForSprite>);
}

void connectDelayedActionHooks()
{
    connectForProcess<EventQueueDelayedActionsArgListType>(onQueueDelayedActions);
    connectForProcess<EventRunDelayedActionsArgListType>(onRunDelayedActions);
}

} // namespace kesto
