/*
 * Decides whether a point hits a sprite and converts points between world and sprite space. pick
 * runs the hooks and cheap exclusions first, then hitTestWorld maps the point through
 * drawnTransform and asks hitTarget, whose hitTest checks its rectangle or its mask bits. The
 * transform is the one stored by the last visible draw, so picking follows what was drawn rather
 * than later changes to angle or scale.
 */
#include "core/float_convert.h"
#include "core/matches_wildcard.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"

#include <cmath>
#include <cstdint>

namespace kesto {
namespace {

// For the up vector this is applied to the squared length, so lengths up to about 0.03 count as
// zero.
bool nearZero(float value)
{
    return std::fabs(value) <= 0.001f;
}

// Truncated toward zero, then within 0..extent (as an unsigned comparison
// would have it, so that points before the start fail).
bool insideExtent(float offset, int low, int high, std::int64_t& out)
{
    out = floatToInt(offset);
    // Both ends are included: low 10 and high 20 accept offsets 0 to 10.
    return out >= 0 && out <= static_cast<std::int64_t>(high) - low;
}

} // namespace

bool Sprite::hitTest(const float local[2], int mode) const
{
    // Needs no masks, so it comes before the test that rejects sprites without them.
    if (mode == 1) {
        int x = floatToInt(local[0]);
        int y = floatToInt(local[1]);
        return maskRect.left <= x && x <= maskRect.right && maskRect.top <= y && y <= maskRect.bottom;
    }
    // A currentMask of -1 also rules out mode 6, although that mode ignores which mask is current.
    if (hitMasks.empty() || currentMask == -1 || mode == 5)
        return false;
    std::int64_t u = 0;
    std::int64_t v = 0;
    if (!insideExtent(local[0] - static_cast<float>(maskRect.left), maskRect.left, maskRect.right, u) ||
        !insideExtent(local[1] - static_cast<float>(maskRect.top), maskRect.top, maskRect.bottom, v))
        return false;
    int s = hitMaskScale();
    // Masks may be coarser than the sprite: with a scale shift of 1, offset 5 falls in column 2.
    int column = static_cast<int>(u >> s);
    int row = static_cast<int>(v >> s);
    int columns = maskColumns(this);
    if (mode == 6) {
        // A hit in one mask is enough, whichever mask is current.
        for (const auto& mask : hitMasks)
            if (maskBit(row, mask, column, columns))
                return true;
        return false;
    }
    if (currentMask < 0 || static_cast<std::size_t>(currentMask) >= hitMasks.size())
        return false;
    return maskBit(row, hitMasks[static_cast<std::size_t>(currentMask)], column, columns);
}

// Projects the offset from the origin onto the right and up vectors, with local y running against
// up. For origin (100, 100), up (0, -2) and factor 1, world (104, 106) becomes (2, 3). On failure
// the point is left unchanged.
bool Sprite::worldToLocal(float point[2]) const
{
    const DrawnTransform& t = drawnTransform;
    float upLength = t.upX * t.upX + t.upY * t.upY;
    if (nearZero(upLength) || nearZero(t.widthFactor))
        return false;
    float rightX = -t.upY * t.widthFactor;
    float rightY = t.upX * t.widthFactor;
    float dx = point[0] - t.originX;
    float dy = point[1] - t.originY;
    point[0] = (dx * rightX + dy * rightY) / (rightX * rightX + rightY * rightY);
    point[1] = -(dx * t.upX + dy * t.upY) / upLength;
    return true;
}

bool Sprite::localToWorld(float point[2]) const
{
    const DrawnTransform& t = drawnTransform;
    if (nearZero(t.upX * t.upX + t.upY * t.upY) || nearZero(t.widthFactor)) {
        // Without a usable transform the point is still moved, by location alone, and false tells
        // the caller so.
        point[0] += location.x;
        point[1] += location.y;
        return false;
    }
    float rightX = -t.upY * t.widthFactor;
    float rightY = t.upX * t.widthFactor;
    // Copied because point[0] is overwritten before the second line needs it.
    float lx = point[0];
    float ly = point[1];
    point[0] = t.originX + lx * rightX - ly * t.upX;
    point[1] = t.originY + lx * rightY - ly * t.upY;
    return true;
}

bool Sprite::hitTestWorld(const float world[2], int mode) const
{
    // The local point comes from this sprite's transform, also when another
    // sprite answers for it.
    float local[2] = {world[0], world[1]};
    if (!worldToLocal(local))
        return false;
    return hitTarget && hitTarget->hitTest(local, mode);
}

bool Sprite::pick(IntPoint& grabOffset, const float world[2], std::string_view cursorModeName, PickResult& result,
                  Sprite* excluded)
{
    // Runs even for hidden or excluded sprites, and a hook that returns true ends the pick,
    // leaving result and grabOffset as the hook set them.
    if (runHitHooks(false, cursorModeName, world, result, excluded, grabOffset))
        return true;
    // The order matters: hitTarget and the filters are checked before the costlier geometric test.
    bool missed = this == excluded || !visible || clickMode == 5 || !hitTarget ||
                  (!cursorModeFilter.empty() && !matchesWildcard(cursorModeFilter, cursorModeName)) ||
                  !hitTestWorld(world, clickMode);
    if (missed)
        return runHitHooks(true, cursorModeName, world, result, excluded, grabOffset);
    // Measured from location, not from the drawn origin, and the result names this sprite even
    // when hitTarget is another one.
    grabOffset.x = floatToInt(world[0] - location.x);
    grabOffset.y = floatToInt(world[1] - location.y);
    result.sprite = this;
    return true;
}

} // namespace kesto
