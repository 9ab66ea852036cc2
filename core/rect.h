#pragma once

#include "core/angles.h"

namespace kesto {

struct XmlElement;

// Integer geometry of sprites, containers and masks; bounds are inclusive.
struct IntRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct IntPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

inline KestoPoint toFloat(IntPoint point)
{
    return KestoPoint{static_cast<float>(point.x), static_cast<float>(point.y)};
}

// The same geometry in display pixels or view space.
struct FloatRect {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

namespace detail {

// x into [left, right], then y into [top, bottom]; in a rectangle whose sides
// are swapped the right (or bottom) side wins.
template <class Point, class Rect>
void clampPointInto(Point& point, const Rect& rect)
{
    if (point.x < rect.left)
        point.x = rect.left;
    if (point.x > rect.right)
        point.x = rect.right;
    if (point.y < rect.top)
        point.y = rect.top;
    if (point.y > rect.bottom)
        point.y = rect.bottom;
}

} // namespace detail

inline void clampPointToRect(IntPoint& point, const IntRect& rect)
{
    detail::clampPointInto(point, rect);
}

inline void clampPointToFloatRect(KestoPoint& point, const FloatRect& rect)
{
    detail::clampPointInto(point, rect);
}

// Reads "left", "right", "top" and "bottom" as signed decimals; a missing one is 0.
void readIntRect(const XmlElement& element, IntRect& rect);

} // namespace kesto
