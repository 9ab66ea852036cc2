/*
 * Writes a modifier as one attribute, testing for a keep first because operatorText would answer a
 * blank instead of nothing.
 */
#include "script/price_modifier_writer.h"

#include "core/xml_writer.h"
#include "script/value_modifier.h"

namespace kesto {

void writePriceModifier(XmlWriter& writer, const ValueModifier& modifier)
{
    writer.writeAttribute("price_modifier", [&] {
        if (modifier.operation != kModifierKeep) {
            writer.writeEscapedText(modifier.operatorText());
            writer.writeFloat(modifier.operand);
        }
    });
}

} // namespace kesto
