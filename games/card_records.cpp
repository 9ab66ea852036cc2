/*
 * Reads card records from XML elements into one table per record type and looks them up there by
 * name. The read functions build a record, hand its ownership to the table and return a plain
 * pointer to the entry. Attributes gather their effects from child elements, while conditions form
 * trees whose nodes link by plain pointers into one table. A condition can refer to another by
 * name, which is looked up during the read, so the named one has to be read earlier.
 */
#include "games/card_records.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "games/card_effects.h"
#include "games/card_tables.h"
#include "games/card_triggers.h"

#include <array>
#include <cstring>
#include <memory>
#include <utility>

namespace kesto {

using cards::cardTable;
using cards::CardTable;

namespace {

// The kind is the name's position plus one: "and" at index 0 gives 1, "playing" at index 15 gives
// 16. The order of the names must therefore match the enumeration.
cards::CardCondition::Kind conditionKind(const char* elementName)
{
    static constexpr std::array<const char*, 16> kNames = {
        "and",      "or",     "not",    "card",           "stack",        "empty",  "computer_card", "player_card",
        "common_card", "computer", "player", "token", "sprite", "computer_score", "player_score", "playing",
    };
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (std::strcmp(elementName, kNames[i]) == 0)
            return static_cast<cards::CardCondition::Kind>(i + 1);
    return cards::CardCondition::kUnknown;
}

// The effects of a card attribute, by the names of the child elements.
void readAttributeEffects(const XmlElement* element, resourceItems::CardAttribute& attribute)
{
    // Of several children for the same slot the last one wins. An element with a name other than
    // the three tested lands in the slot for other effects.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        cards::CardEffect* effect = cards::getEffect(child);
        if (std::strcmp(child->name, "activate") == 0) {
            attribute.activate = effect;
        } else if (std::strcmp(child->name, "place") == 0) {
            attribute.place = effect;
        } else if (std::strcmp(child->name, "phase") == 0) {
            // A phase without a number is filed under 0.
            std::uint32_t number = 0;
            child->readUnsigned("number", number, 0);
            attribute.phases[number] = effect;
        } else {
            attribute.other = effect;
        }
    }
}

} // namespace

namespace cards {

// Records belong to these tables, so pointers obtained from the read and find functions must not
// be used after this call.
void clearCardTables()
{
    cardTable<CardEffect>().clear();
    cardTable<resourceItems::CardAttribute>().clear();
    cardTable<CardCondition>().clear();
    cardTable<resourceItems::CardDeck>().clear();
    cardTable<resourceItems::CardToken>().clear();
    cardTable<Trigger>().clear();
}

namespace {

// Damaged documents may nest elements without bound: children below the
// deepest level a test reaches are left out rather than read recursively.
CardCondition* readConditionNode(const XmlElement* element, const std::string& registrationName, int depth)
{
    if (std::strcmp(element->name, "condition") == 0)
        return findCondition(element->readText("name"));
    auto node = std::make_unique<CardCondition>();
    node->kind = conditionKind(element->name);
    node->value = element->readText("value");
    node->stack = element->readText("stack");
    node->stackPath.parse(node->stack);
    std::string name = element->readText("name");
    // The element's own name takes precedence over the one passed in.
    if (name.empty())
        name = registrationName;
    CardTable<CardCondition>& table = cardTable<CardCondition>();
    // The move empties node, so the children are attached through the returned pointer.
    CardCondition* entered = name.empty() ? table.add(std::move(node)) : table.enter(name, std::move(node));
    // The root has depth 1. With a limit of 3, say, a node at depth 3 is still entered, but its
    // children are not read.
    if (depth >= kMaxConditionNesting)
        return entered;
    // Children get no registration name, so the item's name stays with the root. Null results are
    // dropped, which keeps null pointers out of the list.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        if (CardCondition* read = readConditionNode(child, std::string(), depth + 1))
            entered->children.push_back(read);
    return entered;
}

} // namespace

CardCondition* readCondition(const XmlElement* element, const std::string& registrationName)
{
    return readConditionNode(element, registrationName, 1);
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
    // Copied beforehand because the order of argument evaluation is not fixed: token could be
    // empty before its name is read.
    std::string name = token->name;
    return cardTable<CardToken>().enter(name, std::move(token));
}

CardAttribute* readCardAttribute(const XmlElement* element)
{
    auto attribute = std::make_unique<CardAttribute>();
    attribute->name = element->readText("name");
    attribute->displayRef = element->readText("display");
    readAttributeEffects(element, *attribute);
    std::string name = attribute->name;
    return cardTable<CardAttribute>().enter(name, std::move(attribute));
}

CardDeck* readCardDeck(const XmlElement* element)
{
    auto deck = std::make_unique<CardDeck>();
    // Names are kept as text in document order, repeats included: a name listed three times stands
    // for three cards.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        deck->cards.push_back(child->readText("name"));
    return cardTable<CardDeck>().enter(element->readText("name"), std::move(deck));
}

// Only the first child counts. If it is a reference, the condition it names is returned and the
// item's own name is not registered.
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
