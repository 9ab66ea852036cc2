#pragma once

#include "scene/filters/filter.h"

#include <set>

namespace kesto {

// "positional_scale": scales the sprite by where it stands in the view, each
// axis blending between the scales of its two edges; only while the
// container draws it.
class PositionalScaleFilter : public Filter {
public:
    // "left", "right", "top", "bottom" (1 each), "min" and "max" (the smallest
    // and the largest of the four).
    explicit PositionalScaleFilter(const XmlElement* element);
    void preDraw(Sprite* sprite, const AttachedObject* record, bool drawing) override;

    float left = 1.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    float top = 1.0f;
    float max = 1.0f;
    float min = 1.0f;
};

// "in_layer": moves the sprite back into the view when its scaled bounds
// leave it; only while the container draws it.
class InLayerFilter : public Filter {
public:
    void preDraw(Sprite* sprite, const AttachedObject* record, bool drawing) override;
};

// "fixed_width": keeps the drawn width of scale 1 whatever the scale, by an
// aspect of 1 / scale that keeps its sign.
class FixedWidthFilter : public Filter {
public:
    void preDraw(Sprite* sprite, const AttachedObject* record, bool drawing) override;
};

// "snap_to_angle": turns the sprite to the nearest allowed angle.
class SnapToAngleFilter : public Filter {
public:
    // "angle" and the "degrees" of every child, in degrees.
    explicit SnapToAngleFilter(const XmlElement* element);
    void preDraw(Sprite* sprite, const AttachedObject* record, bool drawing) override;

    // Radians, ascending; equal angles collapse.
    std::set<float> allowedAngles;
};

// Registers "positional_scale", "in_layer", "fixed_width" and
// "snap_to_angle", in that order.
void registerDrawingFilters();

} // namespace kesto
