#include "games/card_records.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace kesto {
namespace {

// The records of one kind: every record ever read, and the latest of each
// name.
template <class Record>
struct CardTable {
    std::vector<std::unique_ptr<Record>> records;
    std::map<std::string, Record*> byName;

    Record* add(std::unique_ptr<Record> record)
    {
        records.push_back(std::move(record));
        return records.back().get();
    }
    Record* enter(const std::string& name, std::unique_ptr<Record> record)
    {
        Record* entered = add(std::move(record));
        byName[name] = entered;
        return entered;
    }
    Record* find(const std::string& name) const
    {
        auto found = byName.find(name);
        return found == byName.end() ? nullptr : found->second;
    }
};

template <class Record>
CardTable<Record>& cardTable()
{
    static CardTable<Record> table;
    return table;
}

cards::CardCondition::Kind conditionKind(const char* elementName)
{
    static constexpr std::array<const char*, 11> kNames = {
        "and",  "or", "not", "card", "stack", "empty", "computer_card", "player_card", "common_card", "computer",
        "player",
    };
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (std::strcmp(elementName, kNames[i]) == 0)
            return static_cast<cards::CardCondition::Kind>(i + 1);
    return cards::CardCondition::kUnknown;
}

} // namespace

namespace cards {

CardCondition* readCondition(const XmlElement* element, const std::string& registrationName)
{
    if (std::strcmp(element->name, "condition") == 0)
        return findCondition(element->readText("name"));
    auto node = std::make_unique<CardCondition>();
    node->kind = conditionKind(element->name);
    node->value = element->readText("value");
    node->stack = element->readText("stack");
    std::string name = element->readText("name");
    if (name.empty())
        name = registrationName;
    CardTable<CardCondition>& table = cardTable<CardCondition>();
    CardCondition* entered = name.empty() ? table.add(std::move(node)) : table.enter(name, std::move(node));
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        if (CardCondition* read = readCondition(child))
            entered->children.push_back(read);
    return entered;
}

CardCondition* findCondition(const std::string& name)
{
    return cardTable<CardCondition>().find(name);
}

} // namespace cards

namespace resourceItems {

CardToken* readCardToken(const XmlElement* element)
{
    auto token = std::make_unique<CardToken>();
    token->name = element->readText("name");
    token->displayRef = element->readText("display");
    token->singleton = getBoolAttribute(element, "singleton", false);
    std::string name = token->name;
    return cardTable<CardToken>().enter(name, std::move(token));
}

CardAttribute* readCardAttribute(const XmlElement* element)
{
    auto attribute = std::make_unique<CardAttribute>();
    attribute->name = element->readText("name");
    attribute->displayRef = element->readText("display");
    std::string name = attribute->name;
    return cardTable<CardAttribute>().enter(name, std::move(attribute));
}

CardDeck* readCardDeck(const XmlElement* element)
{
    auto deck = std::make_unique<CardDeck>();
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        deck->cards.push_back(child->readText("name"));
    return cardTable<CardDeck>().enter(element->readText("name"), std::move(deck));
}

cards::CardCondition* readCardConditionItem(const XmlElement* element)
{
    return element->firstChild ? cards::readCondition(element->firstChild, element->readText("name")) : nullptr;
}

CardToken* findToken(const std::string& name)
{
    return cardTable<CardToken>().find(name);
}

CardAttribute* findAttribute(const std::string& name)
{
    return cardTable<CardAttribute>().find(name);
}

CardDeck* findDeck(const std::string& name)
{
    return cardTable<CardDeck>().find(name);
}

} // namespace resourceItems
} // namespace kesto
