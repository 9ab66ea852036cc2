#pragma once

namespace kesto {

class ValueModifier;
class XmlWriter;

// The attribute "price_modifier": empty for a modifier that keeps the value,
// else the operation's text and the operand.
void writePriceModifier(XmlWriter& writer, const ValueModifier& modifier);

} // namespace kesto
