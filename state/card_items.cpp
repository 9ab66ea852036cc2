#include "state/card_items.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "games/card_records.h"

namespace kesto {
namespace {

// Keeps nothing in the slot: a repeated call reads the list again, and a
// later element of the same name replaces it.
bool beginCardData(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    std::vector<std::string> names;
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        names.push_back(child->readText("name"));
    cardDataLists()[element->readText("name")] = std::move(names);
    return false;
}

// The card game's reader builds the record, which stays in the slot so that a
// second call builds nothing twice.
template <class Record, Record* (*read)(const XmlElement*)>
bool beginCardRecord(const XmlElement* element, SpriteContainer*, DocumentLoader*, void** userData)
{
    if (!*userData)
        *userData = read(element);
    return false;
}

} // namespace

std::map<std::string, std::vector<std::string>>& cardDataLists()
{
    static std::map<std::string, std::vector<std::string>> lists;
    return lists;
}

const std::vector<std::string>& findCardData(const std::string& name)
{
    static const std::vector<std::string> kNoCards;
    const auto& lists = cardDataLists();
    auto found = lists.find(name);
    return found == lists.end() ? kNoCards : found->second;
}

void registerCardItems()
{
    using namespace resourceItems;
    ElementRegistry& registry = resourceItemRegistry();
    ElementRegistry::registerElement("card_attribute", registry,
                                     beginCardRecord<CardAttribute, readCardAttribute>, nullptr, false);
    ElementRegistry::registerElement("card_condition", registry,
                                     beginCardRecord<cards::CardCondition, readCardConditionItem>, nullptr, false);
    ElementRegistry::registerElement("card_data", registry, beginCardData, nullptr, true);
    ElementRegistry::registerElement("card_deck", registry, beginCardRecord<CardDeck, readCardDeck>, nullptr, true);
    ElementRegistry::registerElement("card_token", registry, beginCardRecord<CardToken, readCardToken>, nullptr,
                                     false);
}

} // namespace kesto
