#include "actions/layer_stack_actions.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "script/action_registry.h"

namespace kesto::actions {

LockTopLayer::LockTopLayer(const XmlElement* element) : layer_(element->readText("layer")) {}

// The walk goes down from the top to the named layer, one removal per layer
// above it. A named layer that is not on the stack (the topmost layer itself,
// a resident container) would never be met: then nothing is removed and only
// the current top is locked.
int LockTopLayer::run(Context* context, void** state)
{
    if (*state)
        return kActionDone;
    SpriteContainer* named = layer_.isEmpty() ? nullptr : layer_.resolve(*context);
    if (named && LayerStack::contains(named))
        for (SpriteContainer* above = LayerStack::top(); above && above != named; above = LayerStack::below(above))
            postEvent<EventRemoveTopLayerArgListType>();
    postEvent<EventLockTopmostLayerArgListType>();
    *state = this;
    return kActionSuspend;
}

int UnlockTopLayer::run(Context*, void**)
{
    LayerStack::unlockTop();
    return kActionDone;
}

int FloatUnfloatTopLayer::run(Context*, void**)
{
    LayerStack::state().floatTop = floatTop_ && !LayerStack::state().stack.empty();
    return kActionDone;
}

int RemoveTopLayer::run(Context*, void**)
{
    postEvent<EventRemoveTopLayerArgListType>();
    return kActionDone;
}

SetLevelLayer::SetLevelLayer(const XmlElement* element) : layer_(element->readText("layer")) {}

int SetLevelLayer::run(Context* context, void**)
{
    LayerStack::setLevelLayer(layer_.isEmpty() ? nullptr : layer_.resolve(*context));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerLayerStackActions()
{
    registerAction("lock_top_layer", [](const XmlElement* element) -> Action* {
        return new actions::LockTopLayer(element);
    });
    registerAction("unlock_top_layer", [](const XmlElement*) -> Action* { return new actions::UnlockTopLayer(); });
    registerAction("float_top_layer",
                   [](const XmlElement*) -> Action* { return new actions::FloatUnfloatTopLayer(true); });
    registerAction("unfloat_top_layer",
                   [](const XmlElement*) -> Action* { return new actions::FloatUnfloatTopLayer(false); });
    registerAction("remove_top_layer", [](const XmlElement*) -> Action* { return new actions::RemoveTopLayer(); });
    registerAction("set_level_layer", [](const XmlElement* element) -> Action* {
        return new actions::SetLevelLayer(element);
    });
}

} // namespace kesto
