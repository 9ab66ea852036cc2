#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "scene/sprites/attached_object.h"
#include "script/context.h"
#include "script/value_modifier.h"
#include "script/watched.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct XmlElement;

namespace cards {

class Stack;
struct Trigger;

// Whose turn it is.
enum class TurnState : int {
    None = 0,
    Computer = 1,
    Player = 2,
    Ended = 3,
};

// A number shown on a flipbook (its page) and on a string sprite (its digits).
struct ValueDisplay {
    // "flipbook", "string" and "max_value"; then shows 0.
    ValueDisplay(const XmlElement* element, const Context& context);
    // The flipbook plays toward the value's share of its pages, the string
    // shows the value in groups of three digits.
    void update(std::uint32_t value);

    Watched<Sprite> flipbook;
    Watched<Sprite> string;
    std::uint32_t maxValue = 0;
};

// The page of `value` on a flipbook of `frames` pages whose last page stands
// for `maxValue` and above.
std::uint32_t valueDisplayPage(std::uint32_t value, std::uint32_t maxValue, std::uint32_t frames);

// The attachment kinds of the table sprite and of every card.
int gameAttachmentTypeId();
int cardAttachmentTypeId();

// One card game between the player and the computer: what its stacks and
// effects read and write. The table item builds it and runs its play.
class Game {
public:
    Game();
    // Stops the lists the game started, so that none reports back to it.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool isCommonCard(const Sprite* card) const;
    bool isComputerCard(const Sprite* card) const;
    bool isPlayerCard(const Sprite* card) const;
    void updateScoreDisplays();
    // Runs a list started while a play resolves; a list that waits holds the
    // resolution until it completes.
    void runResolutionList(const Context& context, const SharedPtr<ActionList>& list);

    SpriteContainer* container = nullptr;
    Sprite* table = nullptr;
    AttachedObject gameAttachment;
    AttachedObject cardAttachment;
    Sprite* base = nullptr;
    Sprite* back = nullptr;
    float scale = 1.0f;
    std::vector<Sprite*> commonCards;
    std::vector<Sprite*> computerCards;
    std::vector<Sprite*> playerCards;
    std::vector<IntValueModifier> computerModifiers;
    std::uint32_t computerScore = 0;
    std::unique_ptr<ValueDisplay> computerDisplay;
    std::vector<IntValueModifier> playerModifiers;
    std::uint32_t playerScore = 0;
    std::unique_ptr<ValueDisplay> playerDisplay;
    std::vector<Trigger*> activeTriggers;
    // Shared records of the trigger table, not owned.
    std::vector<Trigger*> triggers;
    std::vector<std::unique_ptr<Stack>> stacks;
    Stack* commonDeck = nullptr;
    Stack* computerDeck = nullptr;
    Stack* playerDeck = nullptr;
    bool reclaimCards = false;
    bool dragCards = true;
    Stack* dragSource = nullptr;
    TurnState turn = TurnState::None;
    int playsLeft = 1;
    int pendingDeals = 0;
    int playsInFlight = 0;
    int resolveStep = 0;
    int pendingRuns = 0;
    std::uint32_t nextPhase = 0;
    Sprite* activeCard = nullptr;
    Stack* targetStack = nullptr;
    bool cardPlaced = false;
    bool resetPending = false;
    SharedPtr<ActionList> computerTurnActions;
    SharedPtr<ActionList> playerTurnActions;
};

} // namespace cards
} // namespace kesto
