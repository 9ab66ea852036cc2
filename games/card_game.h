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

class DocumentLoader;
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
    // The table item's game on the table sprite: reads the element in the
    // context of the table's layer, builds the stacks, cards and triggers.
    Game(Sprite* tableSprite, const XmlElement* element, SpriteContainer* tableContainer, const Context& context);
    // Stops the lists the game started, so that none reports back to it; lets
    // go of the stacks and the cards.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool isCommonCard(const Sprite* card) const;
    bool isComputerCard(const Sprite* card) const;
    bool isPlayerCard(const Sprite* card) const;
    void updateScoreDisplays();
    // The first stack whose pile holds the card, else the drag source.
    Stack* stackOfCard(const Sprite* card) const;
    // Shuffles the cards with the default stream onto the deck, in the new order.
    void shuffleOnto(std::vector<Sprite*>& cards, Stack* deck);

    // The course of play.
    void start();
    int reset();
    void passTurn();
    void end();
    int deal();
    void dealCard(Stack* stack, Sprite* card);
    void startTurn(Sprite* card);
    void endPlay();
    bool play(Stack* target, Stack* source, bool countsAsPlay);
    bool canPlayNow(Stack* source, Stack* target) const;
    void startResolution(Sprite* card, Stack* target);
    void resolve();
    void placeActiveCard(Stack* stack);

    // The moves of the two sides.
    void updateDragging(bool allow);
    void computerPlay(bool retry);
    void activate(Sprite* card, Stack* stack);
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

    // Plays ended since the last tick began; past kMaxPlaysPerTick the
    // next turn start waits for the next tick, so that turn lists that play at
    // once and cards that come back through reclaiming cannot loop within a
    // tick.
    int playsThisTick = 0;
    static constexpr int kMaxPlaysPerTick = 64;

private:
    void readStacks(const XmlElement* element, const Context& context);
    void buildDeck(const std::vector<std::string>& names, std::vector<Sprite*>& cards, Stack* deck);
    Sprite* buildCard(const std::string& name);
    void dealFor(Stack* stack, Stack* deck, int& count);
    void finishDeal(Stack* stack, Sprite* card);
    void continuePlay(Sprite* card, Stack* target);
    void runTurnStart();
    void postTurnStart();
    void countEndedPlay();
    void runResolutionStep();
    void runPhases();
    void testTriggers();
    void finishResolution();
    void onDragStart(Sprite* card);
    void onDrop(Sprite* card);
    void watchCardDetach();
    void forgetCard(Sprite* card);

    // Tells this game apart from a later one at the same address when a call
    // posted to the next tick comes back.
    std::uint64_t serial_ = 0;
    bool counted_ = false;
    // The card taken up from `dragSource` until its drop.
    Sprite* draggedCard_ = nullptr;
    // Every play ended so far.
    std::uint64_t playsEnded_ = 0;
    // A turn start waits for the next tick.
    bool turnStartPosted_ = false;

    friend Game* liveGame(std::uint64_t serial);
};

// The game hung on the sprite; null when none.
Game* findGame(const Sprite* sprite);
// The game of that serial while it exists; calls posted to a later tick find
// their game through it.
Game* liveGame(std::uint64_t serial);
// How many table games exist now.
int liveGameCount();
// The layer item "card_game": builds the game on its table sprite.
bool createCardGame(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader, void** userData);

} // namespace cards
} // namespace kesto
