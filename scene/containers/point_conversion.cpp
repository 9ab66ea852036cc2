/*
 * Carries points and rectangles from one container's space to another's in two steps: the source's
 * mapping out to display pixels, then the target's mapping back in. A rectangle travels as two
 * opposite corners, each mapped separately.
 */
#include "scene/containers/point_conversion.h"

#include "scene/containers/sprite_container.h"

namespace kesto {

KestoPoint convertPoint(const SpriteContainer* from, KestoPoint point, const SpriteContainer* to)
{
    // The null tests must come before the mapping below, which dereferences both containers.
    if (from == to || !from || !to)
        return point;
    return to->fromScreen(from->toScreen(point));
}

void convertPointInPlace(const SpriteContainer* from, KestoPoint& point, const SpriteContainer* to)
{
    point = convertPoint(from, point, to);
}

IntRect convertRect(const SpriteContainer* from, const IntRect& rect)
{
    IntPoint topLeft = from->toScreenPoint(IntPoint{rect.left, rect.top});
    IntPoint bottomRight = from->toScreenPoint(IntPoint{rect.right, rect.bottom});
    // IntRect takes left, right, top, bottom: corners mapped to (10, 20) and (30, 40) give {10,
    // 30, 20, 40}.
    return IntRect{topLeft.x, bottomRight.x, topLeft.y, bottomRight.y};
}

IntRect convertRect(const SpriteContainer* from, const IntRect& rect, const SpriteContainer* to)
{
    if (from == to || !from || !to)
        return rect;
    // This overload does not test its container, so it relies on the check above.
    IntRect pixels = convertRect(from, rect);
    IntPoint topLeft = to->fromScreenPoint(IntPoint{pixels.left, pixels.top});
    IntPoint bottomRight = to->fromScreenPoint(IntPoint{pixels.right, pixels.bottom});
    return IntRect{topLeft.x, bottomRight.x, topLeft.y, bottomRight.y};
}

FloatRect floatRectToScreen(const SpriteContainer* container, const FloatRect& rect)
{
    KestoPoint topLeft = container->toScreen(KestoPoint{rect.left, rect.top});
    KestoPoint bottomRight = container->toScreen(KestoPoint{rect.right, rect.bottom});
    return FloatRect{topLeft.x, bottomRight.x, topLeft.y, bottomRight.y};
}

} // namespace kesto
