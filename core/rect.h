#pragma once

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

inline void clampPointToRect(IntPoint& point, const IntRect& rect)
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

// Reads "left", "right", "top" and "bottom" as signed decimals; a missing one is 0.
void readIntRect(const XmlElement& element, IntRect& rect);

} // namespace kesto
