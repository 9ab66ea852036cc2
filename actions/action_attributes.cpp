/*
 * Copies one attribute of an XML element into a string, turning the null of an absent one into
 * empty text.
 */
#include "actions/action_attributes.h"

#include "core/xml_element.h"

namespace kesto {

std::string attributeText(const XmlElement* element, const char* attributeName)
{
    const char* text = element->findAttribute(attributeName);
    return text ? text : "";
}

} // namespace kesto
