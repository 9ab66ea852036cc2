/*
 * Loads and saves the owned cards as a list that keeps duplicates, so a card owned twice is
 * written as two elements.
 */
#include "state/card_deck_section.h"

#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"

namespace kesto::profileSections {

void CardDeck::read(const XmlElement* element)
{
    // Appends without clearing, so cards already held stay in front.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        cards.push_back(decodeXmlEntities(child->findAttribute("name")));
}

void CardDeck::write(XmlWriter& writer)
{
    for (const std::string& card : cards) {
        writer.beginElement("card");
        writer.writeStringAttribute("name", card);
        writer.endElement();
    }
}

} // namespace kesto::profileSections
