#pragma once

namespace kesto {

struct XmlElement;

// Where emitters place new particles, and which particles a modifier acts
// on. The numbers are kept as documents and records know them.
enum class EmitterShape : int {
    kRectangle = 0,
    kCircle = 1,
    kBounds = 2,
    // The bounds, with points retried against the sprite's pixels.
    kHitTestedBounds = 3,
    kOrigin = 4,
    kPoint = 5,
};

// The shape named by the attribute `key` (read as `defaultText` when absent),
// decided by its first letter in either case: r rectangle ("width" and
// "height" into a and b, 0 when absent), c circle ("radius" into a, 80 when
// absent), b bounds, p not followed by o hit-tested bounds ("tightness" into
// a, 4 when absent), e origin, anything else ("point" too) point. Shapes
// without parameters leave a and b as they are.
EmitterShape readShape(const XmlElement& element, const char* key, const char* defaultText, float& shapeA,
                       float& shapeB);

} // namespace kesto
