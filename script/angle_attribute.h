#pragma once

namespace kesto {

class ValueModifier;
struct XmlElement;

// "angle" as a value modifier whose operand is turned from degrees into
// radians unless it multiplies or divides; absent, it keeps the value.
bool readAngle(const XmlElement& element, ValueModifier& out);

} // namespace kesto
