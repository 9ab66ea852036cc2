/*
 * Looks the attribute up on the element, which must not be null; only absence yields the default.
 */
#include "core/bool_attribute.h"

#include "core/number_parse.h"
#include "core/xml_element.h"

namespace kesto {

bool getBoolAttribute(const XmlElement* element, const char* attributeName, bool defaultValue)
{
    const char* text = element->findAttribute(attributeName);
    return text ? parseInt32(text) != 0 : defaultValue;
}

} // namespace kesto
