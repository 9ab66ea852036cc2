#include "core/xml_element.h"

#include <cstring>

namespace kesto {

const char* XmlElement::findAttribute(const char* attributeName) const
{
    for (const XmlAttribute* attribute = firstAttribute; attribute; attribute = attribute->next)
        if (std::strcmp(attribute->name, attributeName) == 0)
            return attribute->value;
    return nullptr;
}

XmlElement* XmlElement::findChild(const char* childName) const
{
    for (XmlElement* child = firstChild; child; child = child->nextSibling)
        if (std::strcmp(child->name, childName) == 0)
            return child;
    return nullptr;
}

} // namespace kesto
