#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/delayed_action_events.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "queue_delayed_actions": posts the name of a list, which is looked up and
// started at the next tick, about nothing (no container, sprite or pointer).
class QueueDelayedActions : public Action {
public:
    explicit QueueDelayedActions(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression actionList;
};

// "run_delayed_actions" and "delayed_actions": resolves the list now and
// starts it at the next tick as a run of its own, about the "layer", else
// about the "sprite" and the container it was found in, else about nothing;
// never about the posting run's own context.
class RunDelayedActions : public Action {
public:
    explicit RunDelayedActions(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ActionListRef actionList;
    LayerRef layer;
    ObjectRef sprite;
};

} // namespace actions

// Registers the delayed and waiting actions: "delayed_actions",
// "queue_delayed_actions", "run_delayed_actions", "run_sprite_action_list",
// "wait_flipbook_mode", "wait_for_sprite".
void registerDelayedActions();
// Connects the listeners that start the delayed lists when their events fire.
void connectDelayedActionHooks();

} // namespace kesto
