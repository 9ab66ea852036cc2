/*
 * Hands a region to the layer stack for capture and holds the script list until the paint has
 * happened. The request lives in the shared LayerStack state, not in the action, and the slot only
 * tells the second run from the first.
 */
#include "actions/display_capture_actions.h"

#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/region_sprite.h"

namespace kesto::actions {
namespace {

RegionSprite* resolveRegion(const ObjectRef& region, const Context& context)
{
    // Gives null both for a region that does not resolve and for a sprite of another class.
    return dynamic_cast<RegionSprite*>(region.resolveTyped(context));
}

} // namespace

CaptureDisplay::CaptureDisplay(const XmlElement* element)
    : layer(element->readText("layer")), region(element->readText("region"), RegionSprite::registeredKindId())
{
}

int CaptureDisplay::run(Context* context, void** state)
{
    // The paint between the two runs has taken the capture.
    if (*state) {
        *state = nullptr;
        return kActionDone;
    }
    SpriteContainer* container = layer.resolve(*context);
    RegionSprite* target = resolveRegion(region, *context);
    DisplayCaptureRequest& pending = LayerStack::state().displayCapture;
    if (container && target) {
        pending = DisplayCaptureRequest{container, target};
        // Only a mark that the request is made: the slot owns nothing.
        *state = this;
        return kActionSuspend;
    }
    // The slot stays empty here, so the next run resolves both targets again and may then place
    // its own request.
    return pending.container && pending.target ? kActionSuspend : kActionDone;
}

ClearRegion::ClearRegion(const XmlElement* element)
    : region(element->readText("region"), RegionSprite::registeredKindId())
{
}

int ClearRegion::run(Context* context, void**)
{
    if (RegionSprite* target = resolveRegion(region, *context))
        target->clearCapture();
    return kActionDone;
}

} // namespace kesto::actions
