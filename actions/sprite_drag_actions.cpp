// Dragging of sprites and of layer views.

#include "actions/sprite_property_actions.h"
#include "core/rect.h"
#include "core/xml_element.h"
#include "core/bool_attribute.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"

#include <cstring>
#include <string>

namespace kesto::actions {
namespace {

// The "(layer)" bounds: the whole space of the container.
IntRect wholeContainerRect(const SpriteContainer& container)
{
    // The two horizontal values come first, then the two vertical ones. The casts cut a fraction
    // toward zero, so a width of 800.6 gives 800.
    return IntRect{0, static_cast<int>(container.width), 0, static_cast<int>(container.height)};
}

} // namespace

// Whether a layer is meant depends on the attribute being present, not on its text, so an empty
// "layer" still chooses the view.
SetDraggable::SetDraggable(const XmlElement* element)
    : sprite(element->readText("sprite")), bounds(element->readText("bounds")),
      boundsIsLayer(element->readText("bounds") == "(layer)"), layer(element->readText("layer")),
      hasLayer(element->findAttribute("layer") != nullptr), rotate(getBoolAttribute(element, "rotate", false)),
      mode(dragModeBits(element->findAttribute("mode")))
{
}

int SetDraggable::dragModeBits(const char* mode)
{
    if (!mode || !*mode || std::strcmp(mode, "position") == 0)
        return kDragMove;
    if (std::strcmp(mode, "point_at") == 0 || std::strcmp(mode, "pointat") == 0)
        return kDragRotate;
    // Differs from "point_at" only by the extra bit that keeps the angle offset.
    if (std::strcmp(mode, "rotate") == 0)
        return kDragRotate | kDragKeepAngleOffset;
    // Every other text ends here, so "Position" with a capital gives kDragScale, not kDragMove.
    return kDragScale;
}

bool SetDraggable::boundsIn(const Context& context, const SpriteContainer* space, IntRect& out) const
{
    // Tested before the reference is resolved. It reads the size of `space`, which must not be
    // null here.
    if (boundsIsLayer) {
        out = wholeContainerRect(*space);
        return true;
    }
    SpriteContainer* boundsContainer = nullptr;
    Sprite* boundsSprite = bounds.resolve(context, &boundsContainer);
    if (!boundsSprite)
        return false;
    IntRect screenBounds;
    // The bounds sprite may sit in another container than `space`, so its rectangle is converted
    // from the one space to the other.
    out = convertRect(boundsContainer, boundsSprite->getScreenBounds(screenBounds), space);
    return true;
}

void SetDraggable::dragView(const Context& context) const
{
    SpriteContainer* view = layer.resolve(context);
    if (!view)
        return;
    // Only missing bounds switch panning off. Bounds that are written but name nothing reach
    // boundsIn, which fails and leaves the view as it was.
    if (bounds.isEmpty() && !boundsIsLayer) {
        view->disablePan();
        return;
    }
    IntRect area;
    if (boundsIn(context, view, area))
        view->enablePan(rotate, area);
}

void SetDraggable::dragSprite(const Context& context) const
{
    SpriteContainer* container = nullptr;
    Sprite* target = sprite.resolve(context, &container);
    if (!target)
        return;
    if (bounds.isEmpty() && !boundsIsLayer) {
        target->stopDragging();
        return;
    }
    // Stopping a drag needs no container, so this test comes after it. From here the area must be
    // expressed in the container's space.
    if (!container)
        return;
    // Only the area is given here: the point-at target, turn rate and scale
    // range stay as the sprite has them.
    DragLimits limits = target->dragLimits;
    if (!boundsIn(context, container, limits.dragArea))
        return;
    target->setDraggable(mode, limits, {}, {}, {});
}

int SetDraggable::run(Context* context, void**)
{
    // The layer wins and "sprite" is then not read. `rotate` counts only for a view, `mode` only
    // for a sprite.
    if (hasLayer)
        dragView(*context);
    else
        dragSprite(*context);
    return kActionDone;
}

} // namespace kesto::actions
