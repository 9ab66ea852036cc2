/*
 * Moves a sprite to the pointer and makes the animation actions known to scripts by name. The snap
 * takes the pointer's point, converts it through the container the sprite was found in, and writes
 * the location once, so the sprite does not follow the pointer afterwards.
 */
#include "actions/animation_actions.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"

namespace kesto::actions {

SnapToCursor::SnapToCursor(const XmlElement* element) : sprite(element->readText("sprite")) {}

int SnapToCursor::run(Context* context, void**)
{
    if (!context->pointer)
        return kActionDone;
    SpriteContainer* container = nullptr;
    Sprite* snapped = sprite.resolve(*context, &container);
    if (!snapped)
        return kActionDone;
    // The pointer's point is in screen coordinates and has to be brought into the container's own
    // before it can serve as a location. Without a container it is used as it is.
    IntPoint point = context->pointer->motion.point;
    if (container)
        point = container->fromScreenPoint(point);
    snapped->location = KestoPoint{static_cast<float>(point.x), static_cast<float>(point.y)};
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerAnimationActions()
{
    using namespace actions;
    registerAction("fade_angle", createFromElement<FadeAngle>);
    registerAction("play_flipbook", createFromElement<PlayFlipbook>);
    registerAction("fade_layer_foreground", createFromElement<FadeLayerForeground>);
    registerAction("fade_layer_color", createFromElement<FadeLayerColor>);
    registerAction("fade_layer_background", createFromElement<FadeLayerBackground>);
    registerAction("snap_to_cursor", createFromElement<SnapToCursor>);
}

} // namespace kesto
