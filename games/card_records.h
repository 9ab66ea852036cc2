#pragma once

#include "scene/script/object_ref.h"
#include "script/watched.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
struct XmlElement;

namespace cards {

class Game;
class Stack;
struct CardEffect;

// Condition trees are read and tested this many levels deep at most.
inline constexpr int kMaxConditionNesting = 64;

// A node of a card-play condition: its kind from the element name, its
// "value", the stack it looks at and its child nodes.
struct CardCondition {
    enum Kind : int {
        kUnknown = 0,
        kAnd = 1,
        kOr = 2,
        kNot = 3,
        kCard = 4,
        kStack = 5,
        kEmpty = 6,
        kComputerCard = 7,
        kPlayerCard = 8,
        kCommonCard = 9,
        kComputer = 10,
        kPlayer = 11,
        kToken = 12,
        kSprite = 13,
        kComputerScore = 14,
        kPlayerScore = 15,
        kPlaying = 16,
    };

    // Whether the card may be played onto the stack, or an effect applies.
    // Kinds that look at a card or a stack are false without one: the trip
    // effects of a game's triggers run with neither.
    bool evaluate(const Game* game, Sprite* card, Stack* stack) const;

    Kind kind = kUnknown;
    std::string value;
    std::string stack;
    // `stack` as a path, resolved from the given stack's sprite.
    ObjectRef stackPath;
    // Not owned: every node lives in the card game's tables until shutdown.
    std::vector<CardCondition*> children;
};

// The condition named by a "condition" element, or a new node read from any
// other element and registered under its own "name", else under
// `registrationName`, else kept without a name.
CardCondition* readCondition(const XmlElement* element, const std::string& registrationName = std::string());
// The condition registered under the name; null when none is.
CardCondition* findCondition(const std::string& name);

} // namespace cards

namespace resourceItems {

// A tag the card stacks hold in their token slots.
struct CardToken {
    std::string name;
    // An object path, resolved while a card game runs.
    std::string displayRef;
    // Held in at most one slot.
    bool singleton = false;
    // Resolved while at least one card game exists.
    Watched<Sprite> display;
    // For a singleton: the slot sprite holding it and that slot's stack.
    Sprite* holder = nullptr;
    cards::Stack* holderStack = nullptr;
};

// A unit of the card rules that cards carry: the effects run when a card
// carrying it is activated, placed, resolved phase by phase and finished, and
// a sprite drawn on the card. Effects are shared records of the effect table.
struct CardAttribute {
    std::string name;
    std::string displayRef;
    cards::CardEffect* activate = nullptr;
    cards::CardEffect* place = nullptr;
    // By phase number; phases run in increasing order.
    std::map<std::uint32_t, cards::CardEffect*> phases;
    cards::CardEffect* other = nullptr;
    // Resolved while at least one card game exists.
    Watched<Sprite> display;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    // The display's place relative to the centre of its container.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// An ordered list of card names from which a game builds its decks.
struct CardDeck {
    std::vector<std::string> cards;
};

// The readers of the card items: each builds its record from the element and
// enters it in the card game's tables under the element's "name" (the empty
// name included), in place of an earlier record of that name. Records stay
// alive until exit, so the items' slots never dangle. "card_condition"
// registers its first child's condition and answers null without children.
CardToken* readCardToken(const XmlElement* element);
CardAttribute* readCardAttribute(const XmlElement* element);
CardDeck* readCardDeck(const XmlElement* element);
cards::CardCondition* readCardConditionItem(const XmlElement* element);

// The records registered under the name; null when none is.
CardToken* findToken(const std::string& name);
CardAttribute* findAttribute(const std::string& name);
CardDeck* findDeck(const std::string& name);

} // namespace resourceItems
} // namespace kesto
