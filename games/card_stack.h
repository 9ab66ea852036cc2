#pragma once

#include "core/shared_ptr.h"
#include "games/card_game.h"
#include "scene/input/action_set.h"
#include "scene/sprites/attached_object.h"
#include "script/context.h"
#include "script/value_modifier.h"
#include "script/watched.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct EventDestroyingSpriteArgListType;
struct XmlElement;

namespace resourceItems {
struct CardToken;
}

namespace cards {

struct CardCondition;
struct Trigger;

enum StackType : int {
    kCommonDeck = 0,
    kCommonHand = 1,
    kCommonDiscard = 2,
    kComputerDeck = 3,
    kComputerHand = 4,
    kComputerDiscard = 5,
    kPlayerDeck = 6,
    kPlayerHand = 7,
    kPlayerDiscard = 8,
    kField = 9,
};

// How many effects, or attributes, of a card must allow a play.
enum ConditionMode : int {
    // The check is off.
    kConditionAlways = 0,
    // At least one.
    kConditionAny = 1,
    kConditionAll = 2,
};

// A sprite that holds a card token, and which names it takes.
struct TokenSlot {
    // A wildcard pattern; empty takes any name.
    std::string filter;
    Watched<Sprite> slot;
};

// One pile of cards of a game, hung on a sprite: its top card is drawn and
// picked on the stack sprite. It holds the rules for playing onto it, the
// lists the game runs as cards come and go, a value per side with their
// displays and triggers, and the token slots.
class Stack {
public:
    // Reads the stack element in the context of the game's layer.
    Stack(const XmlElement* element, const Context& context, Game* game);
    // Leaves the cards and tokens where they are.
    ~Stack();
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    Sprite* top() const { return pile.empty() ? nullptr : pile.back(); }
    // The taken card stands where the stack sprite stands.
    void takeTop();
    void placeOnTop(Sprite* card);
    void placeAtBottom(Sprite* card);
    // Empties the stack and its values and re-arms it.
    void reset();
    void updateDisplays();
    bool addToken(const std::string& tokenName);
    bool removeToken(const std::string& tokenName);
    bool hasToken(const std::string& tokenName) const;
    // Whether the card may be played here now: the stack's condition, then
    // the conditions of the card's effects as the two modes ask.
    bool canPlay(Sprite* card);

    int type = kField;
    bool autoDeal = false;
    bool enabled = true;
    // Bottom first.
    std::deque<Sprite*> pile;
    SpriteContainer* spriteContainer = nullptr;
    Sprite* sprite = nullptr;
    Game* game = nullptr;
    SpriteContainer* container = nullptr;
    bool dealRunning = false;
    bool playRunning = false;
    std::vector<TokenSlot> tokenSlots;
    AttachedObject stackAttachment;
    std::vector<IntValueModifier> computerModifiers;
    std::uint32_t computerValue = 0;
    std::unique_ptr<ValueDisplay> computerDisplay;
    std::vector<IntValueModifier> playerModifiers;
    std::uint32_t playerValue = 0;
    std::unique_ptr<ValueDisplay> playerDisplay;
    CardCondition* condition = nullptr;
    int actionCondition = kConditionAlways;
    int attributeCondition = kConditionAlways;
    std::vector<Trigger*> activeTriggers;
    std::vector<Trigger*> triggers;
    SharedPtr<ActionList> dealActions;
    // Kept for documents that name it; no play runs it.
    SharedPtr<ActionList> discardActions;
    SharedPtr<ActionList> commonPlayActions;
    SharedPtr<ActionList> computerPlayActions;
    SharedPtr<ActionList> playerPlayActions;
    SharedPtr<ActionList> commonActions;
    SharedPtr<ActionList> computerActions;
    SharedPtr<ActionList> playerActions;
    SharedPtr<ActionList> resetActions;
    SharedPtr<ActionSet> actionSet;

private:
    void readChild(const XmlElement* child, const Context& context);
    // The context of the stack sprite, in which the stack's lists run.
    Context spriteContext() const { return Context{spriteContainer, sprite, nullptr}; }
    // Takes a card onto the stack's layer drawing and its action set.
    void enterCard(Sprite* card);
    // A destroyed card leaves the pile.
    void onDestroyingSprite(const EventDestroyingSpriteArgListType& args);

    int destroyingConnection_ = 0;
};

int stackAttachmentTypeId();
int tokenAttachmentTypeId();
// The stack hung on the sprite; null when none.
Stack* findStack(const Sprite* sprite);
// The first token held by the sprite; null when none.
resourceItems::CardToken* tokenOf(const Sprite* sprite);
// A singleton moves from the slot that held it.
void attachToken(Sprite* slot, Stack* stack, resourceItems::CardToken* token);
bool detachToken(Sprite* slot, resourceItems::CardToken* token);
// "field" and any word that is not a stack type give kField.
int stackTypeOf(const std::string& text);
int conditionModeOf(const std::string& text);

} // namespace cards
} // namespace kesto
