/*
 * Removes a layer on a script's request, but waits while holds on it are outstanding. RemoveLayer
 * posts the removal directly when removeHold is 0; otherwise it hides the layer and keeps an
 * ActionData that later runs check. SuspendResumeRemoveLayer raises and lowers that count, so the
 * two actions meet only in the layer's own field.
 */
#include "actions/layer_removal_actions.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "script/action_registry.h"
#include "script/scene_events.h"

namespace kesto::actions {

RemoveLayer::ActionData::ActionData(SpriteContainer* layer) : layer_(std::make_shared<SpriteContainer*>(layer))
{
    destroyingConnection_ = Event<EventDestroyingLayerArgListType>::connect(
        [slot = layer_](const EventDestroyingLayerArgListType& args) {
            if (*slot == args.container)
                *slot = nullptr;
        });
    // The load reuses the layer, and the removal is given up.
    cancelConnection_ = Event<EventCancelPendingRemoveLayerArgListType>::connect(
        [slot = layer_](const EventCancelPendingRemoveLayerArgListType& args) {
            // Clearing the slot after handing the layer over ends the wait without a removal, so
            // the load does not lose the layer it just got. A record whose slot is already null
            // gives no answer.
            if (*slot && (*slot)->name == args.name && args.result) {
                *args.result = *slot;
                *slot = nullptr;
            }
        });
}

// Each waiting removal connects two listeners, and they would outlive it without these calls.
RemoveLayer::ActionData::~ActionData()
{
    Event<EventDestroyingLayerArgListType>::disconnect(destroyingConnection_);
    Event<EventCancelPendingRemoveLayerArgListType>::disconnect(cancelConnection_);
}

RemoveLayer::RemoveLayer(const XmlElement* element)
    : layer_(element->readText("layer")), block_(getBoolAttribute(element, "block", false))
{
}

int RemoveLayer::run(Context* context, void** state)
{
    auto* data = static_cast<ActionData*>(*state);
    if (!data) {
        SpriteContainer* layer = layer_.resolve(*context);
        if (!layer)
            return kActionDone;
        // With no hold there is nothing to wait for: no state is made and the layer is not hidden
        // here.
        if (layer->removeHold == 0) {
            LayerStack::postRemove(layer);
            return kActionDone;
        }
        layer->setShown(false);
        *state = new ActionData(layer);
        return block_ ? kActionSuspend : kActionDetach;
    }
    SpriteContainer* layer = data->layer();
    // With removeHold at 2, two resumes bring it to 0, and the next run after that posts the
    // removal.
    if (layer && layer->removeHold > 0)
        return kActionSuspend;
    if (layer)
        LayerStack::postRemove(layer);
    delete data;
    *state = nullptr;
    return kActionDone;
}

void RemoveLayer::cancel(Context*, void** state)
{
    // The slot may still be null here; deleting null does nothing.
    delete static_cast<ActionData*>(*state);
    *state = nullptr;
}

SuspendResumeRemoveLayer::SuspendResumeRemoveLayer(const XmlElement* element, bool suspend)
    : layer_(element->readText("layer")), suspend_(suspend)
{
}

int SuspendResumeRemoveLayer::run(Context* context, void**)
{
    SpriteContainer* layer = layer_.resolve(*context);
    if (!layer)
        return kActionDone;
    // Holds are counted, so two suspends need two resumes. A surplus resume at 0 is ignored; a
    // negative count would swallow a later suspend.
    if (suspend_)
        ++layer->removeHold;
    else if (layer->removeHold > 0)
        --layer->removeHold;
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerLayerRemovalActions()
{
    registerAction("remove_layer", [](const XmlElement* element) -> Action* {
        return new actions::RemoveLayer(element);
    });
    registerAction("suspend_remove_layer", [](const XmlElement* element) -> Action* {
        return new actions::SuspendResumeRemoveLayer(element, true);
    });
    registerAction("resume_remove_layer", [](const XmlElement* element) -> Action* {
        return new actions::SuspendResumeRemoveLayer(element, false);
    });
}

} // namespace kesto
