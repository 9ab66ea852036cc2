/*
 * Changes a sprite's scale, location, aspect or angle in the hook that runs just before drawing.
 * The values are written to the sprite itself, so they remain after the draw and the next filter
 * in the sprite's records reads them. Order therefore matters: in_layer and fixed_width both use
 * the scale, and see what positional_scale chose only when they run after it. The settings are
 * read once, when the creator builds the filter from its element.
 */
#include "scene/filters/drawing_filters.h"

#include "core/angles.h"
#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <cmath>

namespace kesto {
namespace {

// One function is instantiated for each filter type, because the registry holds plain function
// pointers. The new filter belongs to the caller, and attachFilter ties its life to the record.
template <class F>
Filter* createPlain(const Context&, const XmlElement*)
{
    return new F();
}

template <class F>
Filter* createFromElement(const Context&, const XmlElement* element)
{
    return new F(element);
}

} // namespace

PositionalScaleFilter::PositionalScaleFilter(const XmlElement* element)
{
    element->readFloat("left", left, 1.0f);
    element->readFloat("right", right, 1.0f);
    element->readFloat("top", top, 1.0f);
    element->readFloat("bottom", bottom, 1.0f);
    // The four edges must be read first, since they supply the defaults of both limits. With left
    // 0.5 and the others 1, the scale stays between 0.5 and 1.
    element->readFloat("min", min, std::min({left, right, top, bottom}));
    element->readFloat("max", max, std::max({left, right, top, bottom}));
}

void PositionalScaleFilter::preDraw(Sprite* sprite, const AttachedObject*, bool drawing)
{
    auto width = static_cast<float>(App::logicalWidth());
    auto height = static_cast<float>(App::logicalHeight());
    // A view without extent has no positions to scale by.
    if (!drawing || width <= 0.0f || height <= 0.0f)
        return;
    float tx = sprite->location.x / width;
    float ty = sprite->location.y / height;
    // Linear blend between two edges: a quarter of the way across, with left 1 and right 2, gives
    // 0.75 * 1 + 0.25 * 2 = 1.25. A location outside the view extrapolates beyond the edge values.
    float vertical = (1 - ty) * top + ty * bottom;
    float horizontal = (1 - tx) * left + tx * right;
    float scale = vertical * horizontal;
    // The product of both axes can leave the range of the edges: 2 by 2 gives 4, which a default
    // max of 2 brings back to 2.
    if (scale < min)
        scale = min;
    if (scale > max)
        scale = max;
    sprite->scale = scale;
}

void InLayerFilter::preDraw(Sprite* sprite, const AttachedObject*, bool drawing)
{
    if (!drawing)
        return;
    int width = App::logicalWidth();
    int height = App::logicalHeight();
    IntRect local;
    sprite->getBounds(local);
    // Each side scaled and truncated, then moved by the location and truncated.
    auto place = [sprite](int side, float offset) {
        // For example, side -15 at scale 0.5 gives -7.5, cut to -7; a location of 5.8 then makes
        // -1.2, cut to -1.
        return floatToInt(static_cast<double>(floatToInt(static_cast<double>(side) * sprite->scale)) + offset);
    };
    int left = place(local.left, sprite->location.x);
    int right = place(local.right, sprite->location.x);
    int top = place(local.top, sprite->location.y);
    int bottom = place(local.bottom, sprite->location.y);
    // The signed move that brings one axis back inside. In a view 100 wide, a low side of -3 gives
    // 3 and a high side of 104 gives -4, while a high side of exactly 100 gives 0.
    auto shift = [](int low, int high, int size) {
        if (low < 0)
            return -static_cast<double>(low);
        if (high >= size)
            return static_cast<double>(size) - high;
        return 0.0;
    };
    double dx = shift(left, right, width);
    double dy = shift(top, bottom, height);
    if (dx != 0.0 || dy != 0.0) {
        sprite->location.x = doubleToFloat(sprite->location.x + dx);
        sprite->location.y = doubleToFloat(sprite->location.y + dy);
    }
}

void FixedWidthFilter::preDraw(Sprite* sprite, const AttachedObject*, bool)
{
    // A sprite scaled to nothing has no width to keep.
    if (sprite->scale == 0.0f)
        return;
    // Only the sign of the old aspect survives: scale 2 with aspect -1 gives -0.5, so a mirrored
    // sprite stays mirrored.
    sprite->aspect = std::copysign(1.0f / sprite->scale, sprite->aspect);
}

SnapToAngleFilter::SnapToAngleFilter(const XmlElement* element)
{
    float angle = 0.0f;
    if (element->readDegrees("angle", angle, 0.0f))
        allowedAngles.insert(angle);
    // The children's tag names are not checked; each child adds an angle.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        child->readDegrees("degrees", angle, 0.0f);
        allowedAngles.insert(angle);
    }
}

void SnapToAngleFilter::preDraw(Sprite* sprite, const AttachedObject*, bool)
{
    float winner = 0.0f;
    float nearest = 0.0f;
    bool found = false;
    for (float allowed : allowedAngles) {
        // The sign is dropped, so either direction of turn counts alike. The strict comparison
        // below lets the smaller angle win a tie, as the set is ascending.
        float distance = std::fabs(angleDifference(allowed, sprite->angle));
        if (!found || distance < nearest) {
            winner = allowed;
            nearest = distance;
            found = true;
        }
    }
    // With no allowed angle at all, the winner is still 0 and the sprite turns to that.
    sprite->angle = winner;
}

void registerDrawingFilters()
{
    registerFilter("positional_scale", createFromElement<PositionalScaleFilter>);
    registerFilter("in_layer", createPlain<InLayerFilter>);
    registerFilter("fixed_width", createPlain<FixedWidthFilter>);
    registerFilter("snap_to_angle", createFromElement<SnapToAngleFilter>);
}

} // namespace kesto
