/*
 * Turns the references in a filter's element into sprites and pointers, and gives the position of
 * what was found in display pixels. The resolve functions serve the filter's creation, while the
 * point functions are cheap enough for every refresh and look nothing up.
 */
#include "scene/filters/filter_targets.h"

#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/script/object_ref.h"
#include "scene/script/scene_object_refs.h"
#include "scene/sprites/sprite.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

Sprite* resolveFilterSprite(const XmlElement* element, const char* attributeName, const Context& context,
                            SpriteContainer** outContainer)
{
    std::string path = element->readText(attributeName);
    // Cleared before the empty path returns, so a caller can reuse one variable for several
    // references without keeping the container of the previous one.
    if (outContainer)
        *outContainer = nullptr;
    return path.empty() ? nullptr : ObjectRef(path).resolve(context, outContainer);
}

Pointer* resolveFilterPointer(const XmlElement* element, const char* attributeName, const Context& context)
{
    std::string name = element->readText(attributeName);
    return name.empty() ? nullptr : resolvePointer(NameExpression(name), context);
}

KestoPoint screenPoint(const SpriteContainer* container, KestoPoint point)
{
    return container ? container->toScreen(point) : point;
}

bool trackedPoint(const Pointer* pointer, const Sprite* sprite, const SpriteContainer* container, KestoPoint& out)
{
    // The pointer wins over the sprite, and its position needs no conversion. With neither, the
    // output stays untouched.
    if (pointer)
        out = KestoPoint{static_cast<float>(pointer->motion.point.x), static_cast<float>(pointer->motion.point.y)};
    else if (sprite)
        out = screenPoint(container, sprite->location);
    return pointer || sprite;
}

float limitToUnit(float value)
{
    // Written as a negated comparison because a value that is not a number fails every comparison
    // and so ends here as 0.
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

} // namespace kesto
