/*
 * Sends the default through the same parser as written text, so a missing size behaves exactly
 * like "1".
 */
#include "script/glow_size_attribute.h"

#include "core/xml_element.h"
#include "script/percent_modifier.h"

namespace kesto {

ValueModifier readGlowSize(const XmlElement& element)
{
    const char* text = element.findAttribute("size");
    return readPercentModifier(text ? text : "1");
}

} // namespace kesto
