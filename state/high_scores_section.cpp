/*
 * Turns the map of scores into child elements and back, with the "type" attribute as key and
 * "value" as number. Loading does not empty the map first: a type the element lacks keeps the
 * value it had.
 */
#include "state/high_scores_section.h"

#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"

namespace kesto::profileSections {

void HighScores::read(const XmlElement* element)
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        std::uint32_t stored = 0;
        child->readUnsigned("value", stored, 0);
        value(decodeXmlEntities(child->findAttribute("type"))) = stored;
    }
}

void HighScores::write(XmlWriter& writer)
{
    for (const auto& [type, stored] : scores) {
        writer.beginElement("score");
        writer.writeStringAttribute("type", type);
        writer.writeUIntAttribute("value", stored);
        writer.endElement();
    }
}

} // namespace kesto::profileSections
