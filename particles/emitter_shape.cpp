/*
 * Turns a shape attribute into an enumerator and reads just the parameters that shape uses into
 * two floats, whose meaning therefore depends on the returned shape.
 */
#include "particles/emitter_shape.h"

#include "core/xml_element.h"

#include <cctype>

namespace kesto {

EmitterShape readShape(const XmlElement& element, const char* key, const char* defaultText, float& shapeA,
                       float& shapeB)
{
    const char* text = element.findAttribute(key);
    // The default must not be null, as its first letter is read below.
    if (!text)
        text = defaultText;
    // The cast matters because tolower is undefined for negative char values.
    auto letter = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    switch (letter(text[0])) {
    case 'r':
        element.readFloat("width", shapeA, 0.0f);
        element.readFloat("height", shapeB, 0.0f);
        return EmitterShape::kRectangle;
    case 'c':
        element.readFloat("radius", shapeA, 80.0f);
        return EmitterShape::kCircle;
    case 'b':
        return EmitterShape::kBounds;
    case 'p':
        // An empty text ends at the first letter, so text[1] exists.
        if (letter(text[1]) == 'o')
            return EmitterShape::kPoint;
        element.readFloat("tightness", shapeA, 4.0f);
        return EmitterShape::kHitTestedBounds;
    case 'e':
        return EmitterShape::kOrigin;
    // Empty text lands here too, its first character being the terminator.
    default:
        return EmitterShape::kPoint;
    }
}

} // namespace kesto
