/*
 * Drives sprite attributes from the position of a pointer or another sprite. The constructors
 * resolve targets and read settings once; refresh() then fetches the tracked point, turns it into
 * a share from 0 to 1 and writes the result to the sprite. One filter measures where the point
 * lies within an area, per axis, and the other how far it is from the sprite. Without a tracked
 * point, both leave the attributes as they were.
 */
#include "scene/filters/attribute_filters.h"

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/vector2.h"
#include "core/view_layout.h"
#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/filters/filter_targets.h"
#include "scene/sprites/sprite.h"
#include "script/name_expression.h"

#include <algorithm>
#include <cstdint>

namespace kesto {
namespace {

Filter* createTrackToAttributeFilter(const Context& context, const XmlElement* element)
{
    return new TrackToAttributeFilter(context, element);
}

Filter* createProximityAttributeFilter(const Context& context, const XmlElement* element)
{
    return new ProximityAttributeFilter(context, element);
}

// Where the point stands between low and high, mirrored on request.
float share(float point, int low, int high, bool flip)
{
    // A point of 75 between 50 and 150 gives 0.25, or 0.75 when flipped. The subtraction is done
    // in 64 bits because the distance between two ints may not fit in an int.
    float t = (point - static_cast<float>(low)) / static_cast<float>(std::int64_t{high} - low);
    return limitToUnit(flip ? 1.0f - t : t);
}

int side(unsigned size)
{
    // Capped first, since a size above INT32_MAX would not fit in the signed result.
    return static_cast<int>(std::min<unsigned>(size, INT32_MAX));
}

} // namespace

TrackToAttributeFilter::TrackToAttributeFilter(const Context& context, const XmlElement* element)
    : targetPointer(resolveFilterPointer(element, "target_pointer", context)),
      xName(NameExpression(element->readText("x_loc")).evaluate(context)),
      xFlip(getBoolAttribute(element, "x_flip", false)),
      yName(NameExpression(element->readText("y_loc")).evaluate(context)),
      yFlip(getBoolAttribute(element, "y_flip", false))
{
    SpriteContainer* container = nullptr;
    targetSprite = resolveFilterSprite(element, "target_sprite", context, &container);
    // Saved before the next lookup, which writes to the same local variable.
    targetContainer = container;
    boundsSprite = resolveFilterSprite(element, "bounds", context, &container);
    boundsContainer = container;
}

void TrackToAttributeFilter::refresh(Sprite* sprite, const AttachedObject*)
{
    if (xName.empty() && yName.empty())
        return;
    // Without a target container the filter works in the space of the container being updated, and
    // does nothing if there is none.
    SpriteContainer* space = targetContainer ? targetContainer.get() : LayerStack::state().updatingContainer;
    if (!space)
        return;
    IntRect area;
    // Bounds count only while both the sprite and its container are there; otherwise the area is
    // the whole of the space's container.
    if (boundsSprite && boundsContainer) {
        IntRect bounds;
        area = convertRect(boundsContainer, boundsSprite->getScreenBounds(bounds));
    } else {
        area = convertRect(space, IntRect{0, side(space->width), 0, side(space->height)});
    }
    KestoPoint point;
    if (!trackedPoint(targetPointer, targetSprite, space, point))
        return;
    if (!xName.empty())
        sprite->setAttribute(xName, share(point.x, area.left, area.right, xFlip));
    if (!yName.empty())
        sprite->setAttribute(yName, share(point.y, area.top, area.bottom, yFlip));
}

ProximityAttributeFilter::ProximityAttributeFilter(const Context& context, const XmlElement* element)
    : attribute(element->readText("attribute")), pointer(resolveFilterPointer(element, "pointer", context))
{
    SpriteContainer* container = nullptr;
    proximitySprite = resolveFilterSprite(element, "proximity_sprite", context, &container);
    proximityContainer = container;
    element->readFloat("min", min, 0.0f);
    element->readFloat("max", max, 1.0f);
    element->readFloat("min_dist", minDist, 0.0f);
    element->readFloat("max_dist", maxDist, 20.0f);
    // The distances are given in percent of the display's width and kept as fractions, so the
    // default "max_dist" of 20 becomes 0.2.
    minDist *= 0.01f;
    maxDist *= 0.01f;
}

void ProximityAttributeFilter::refresh(Sprite* sprite, const AttachedObject*)
{
    // While the sprite's clock is paused the attribute keeps its last value; a sprite without a
    // clock is always refreshed.
    if (sprite->clock && sprite->clock->isPaused())
        return;
    KestoPoint target;
    if (!trackedPoint(pointer, proximitySprite, proximityContainer, target))
        return;
    KestoPoint own = screenPoint(LayerStack::state().updatingContainer, sprite->location);
    const LetterboxRect& display = App::letterbox();
    auto width = static_cast<float>(display.right - display.left);
    float distance = (Vector2::of(target) - Vector2::of(own)).length();
    // With the default distances and a display 1000 wide, the range runs from 0 to 200, so a
    // distance of 50 gives 0.25.
    float t = limitToUnit((distance - minDist * width) / (maxDist * width - minDist * width));
    // The near distance gives `min` and the far one `max`; a `min` above `max` makes the attribute
    // fall with distance.
    sprite->setAttribute(attribute, min + t * (max - min));
}

void registerAttributeFilters()
{
    registerFilter("track_to_attribute", createTrackToAttributeFilter);
    registerFilter("proximity_attribute", createProximityAttributeFilter);
}

} // namespace kesto
