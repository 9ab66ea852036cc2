#pragma once

#include "core/xml_element.h"
#include "games/card_records.h"

#include <cstring>

namespace kesto::test {

// Reads the card items among the children through their readers, as the
// game data's resource items do.
inline void readCardItems(const XmlElement* parent)
{
    for (const XmlElement* item = parent->firstChild; item; item = item->nextSibling) {
        if (std::strcmp(item->name, "card_attribute") == 0)
            resourceItems::readCardAttribute(item);
        else if (std::strcmp(item->name, "card_token") == 0)
            resourceItems::readCardToken(item);
        else if (std::strcmp(item->name, "card_deck") == 0)
            resourceItems::readCardDeck(item);
        else if (std::strcmp(item->name, "card_condition") == 0)
            resourceItems::readCardConditionItem(item);
    }
}

} // namespace kesto::test
