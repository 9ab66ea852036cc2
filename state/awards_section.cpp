/*
 * Holds the earned awards as a set of names per mode and converts them to and from nested XML
 * elements. Reading merges into the map by mode: modes absent from the element stay as they were.
 */
#include "state/awards_section.h"

#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"

namespace kesto::profileSections {

void Awards::read(const XmlElement* element)
{
    for (const XmlElement* mode = element->firstChild; mode; mode = mode->nextSibling) {
        std::set<std::string> awards;
        for (const XmlElement* award = mode->firstChild; award; award = award->nextSibling)
            awards.insert(decodeXmlEntities(award->findAttribute("name")));
        modes[decodeXmlEntities(mode->findAttribute("name"))] = std::move(awards);
    }
}

void Awards::write(XmlWriter& writer)
{
    for (const auto& [mode, awards] : modes) {
        writer.beginElement("mode");
        writer.writeStringAttribute("name", mode);
        for (const std::string& award : awards) {
            writer.beginElement("award");
            writer.writeStringAttribute("name", award);
            writer.endElement();
        }
        writer.endElement();
    }
}

bool Awards::hasAward(const std::string& mode, const std::string& award) const
{
    // Uses find rather than operator[], so that a query creates no empty mode that write would
    // then save.
    auto found = modes.find(mode);
    return found != modes.end() && found->second.count(award) != 0;
}

void Awards::addAward(const std::string& mode, const std::string& award)
{
    // Creates the mode at its first award; a repeated award changes nothing.
    modes[mode].insert(award);
}

} // namespace kesto::profileSections
