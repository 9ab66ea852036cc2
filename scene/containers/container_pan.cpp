// Two-pointer pan, pinch zoom and rotation of a container's view. A pointer's
// position is its last position in display pixels; the view follows the
// pointers in view space.

#include "core/angles.h"
#include "core/rect.h"
#include "core/vector2.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"

#include <cmath>

namespace kesto {
namespace {

IntPoint positionOf(const Pointer* pointer)
{
    return pointer->cursor.lastRaw;
}

// The heading of the vector from a to b: 0 up, clockwise, in [0, 2 pi).
float headingOf(KestoPoint a, KestoPoint b)
{
    return normalizeAngle(std::atan2(b.x - a.x, -(b.y - a.y)));
}

} // namespace

void SpriteContainer::panPointerPressed(Pointer* pointer)
{
    if (!panEnabled || panPointers[1])
        return;
    int slot = panPointers[0] ? 1 : 0;
    panPointers[slot] = pointer;
    panPointerPositions[slot] = positionOf(pointer);
}

void SpriteContainer::panPointerReleased(Pointer* pointer)
{
    if (pointer == panPointers[1]) {
        panPointers[1] = nullptr;
    } else if (pointer == panPointers[0]) {
        panPointers[0] = panPointers[1];
        panPointerPositions[0] = panPointerPositions[1];
        panPointers[1] = nullptr;
    }
}

void SpriteContainer::panPointerMoved(Pointer* pointer)
{
    if (!panEnabled || !pointer || (pointer != panPointers[0] && pointer != panPointers[1]))
        return;
    int moving = pointer == panPointers[0] ? 0 : 1;
    if (!panPointers[1]) {
        // The content follows the pointer.
        KestoPoint recorded = toFloat(fromScreenPoint(panPointerPositions[0]));
        panPointerPositions[0] = positionOf(pointer);
        KestoPoint current = toFloat(fromScreenPoint(panPointerPositions[0]));
        view.centerX += recorded.x - current.x;
        view.centerY += recorded.y - current.y;
    } else {
        KestoPoint oldFirst = toFloat(fromScreenPoint(panPointerPositions[0]));
        KestoPoint oldSecond = toFloat(fromScreenPoint(panPointerPositions[1]));
        panPointerPositions[moving] = positionOf(pointer);
        KestoPoint first = toFloat(fromScreenPoint(panPointerPositions[0]));
        KestoPoint second = toFloat(fromScreenPoint(panPointerPositions[1]));
        float oldDistance = (Vector2::of(oldSecond) - Vector2::of(oldFirst)).length();
        float newDistance = (Vector2::of(second) - Vector2::of(first)).length();
        if (oldDistance > 1.0f && newDistance > 1.0f) {
            // The midpoint keeps its place in the view while the view's size
            // changes by the change of the distance between the pointers.
            KestoPoint mid{(first.x + second.x) * 0.5f, (first.y + second.y) * 0.5f};
            float rx = (mid.x - view.centerX) / view.width;
            float ry = (mid.y - view.centerY) / view.height;
            float change = oldDistance - newDistance;
            float heading = headingOf(first, second);
            if (isNearQuarterTurn(heading)) {
                view.width += change;
                view.height = view.width / aspect;
            } else {
                view.height += change;
                view.width = view.height * aspect;
            }
            view.centerX = mid.x - rx * view.width;
            view.centerY = mid.y - ry * view.height;
            if (rotateEnabled) {
                KestoPoint up{view.upX, view.upY};
                up.rotate(heading - headingOf(oldFirst, oldSecond));
                view.upX = up.x;
                view.upY = up.y;
            }
        }
    }
    clampView();
}

} // namespace kesto
