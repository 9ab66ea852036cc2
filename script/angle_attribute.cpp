/*
 * Parses an angle as a value modifier first, because the operation found decides whether its
 * operand is converted.
 */
#include "script/angle_attribute.h"

#include "core/xml_element.h"
#include "script/value_modifier.h"

namespace kesto {

bool readAngle(const XmlElement& element, ValueModifier& out)
{
    const char* text = element.findAttribute("angle");
    out.parse(text);
    bool scales = out.operation == kModifierMultiply || out.operation == kModifierMultiplyNegated ||
                  out.operation == kModifierDivide || out.operation == kModifierDivideNegated;
    // A factor or divisor has no unit and stays as written; otherwise 180 becomes 180 * 2 *
    // 3.14159 / 360, about 3.14159.
    if (!scales)
        out.operand = static_cast<float>(static_cast<double>(out.operand) * 2.0 * 3.1415927410125732 / 360.0);
    return text != nullptr;
}

} // namespace kesto
