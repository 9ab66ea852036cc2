/*
 * Loads and saves one screen name as an XML attribute, decoding entities on reading and replacing
 * the name held before.
 */
#include "state/current_screen_section.h"

#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"

namespace kesto::profileSections {

void CurrentScreen::read(const XmlElement* element)
{
    screen = decodeXmlEntities(element->findAttribute("screen"));
}

void CurrentScreen::write(XmlWriter& writer)
{
    writer.writeStringAttribute("screen", screen);
}

} // namespace kesto::profileSections
