// The course of a card game: starting, dealing, turns, plays and the
// resolution of a played card. The chain is synchronous and re-entrant: a
// play ends in a deal and a turn start, which may start the next play.

#include "games/card_game.h"

#include "core/deferred_call_queue.h"
#include "games/card_attributes.h"
#include "games/card_stack.h"
#include "games/card_triggers.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"

#include <algorithm>
#include <new>

namespace kesto::cards {

namespace {

// Calls the member on the game of that serial at the next tick, when the game
// still exists then.
void postToGame(std::uint64_t serial, void (*call)(Game& game))
{
    struct Posted {
        std::uint64_t serial;
        void (*call)(Game& game);
    };
    DeferredCallQueue& queue = DeferredCallQueue::instance();
    DeferredCall deferred;
    // In the queue's arena, which takes the call back with its tick, also
    // when the call never runs.
    deferred.object = new (queue.allocate(sizeof(Posted), alignof(Posted))) Posted{serial, call};
    deferred.call = [](void* object) {
        auto* posted = static_cast<Posted*>(object);
        if (Game* game = liveGame(posted->serial))
            posted->call(*game);
    };
    deferred.discard = [](void*) {};
    queue.push(deferred);
}

bool isDiscard(int type)
{
    return type == kCommonDiscard || type == kComputerDiscard || type == kPlayerDiscard;
}

// A stack whose sprite was not found holds its pile but takes no card.
bool stackTakes(Stack& stack, Sprite* card)
{
    return stack.sprite && stack.canPlay(card);
}

} // namespace

void Game::start()
{
    deal();
    if (turn != TurnState::None)
        return;
    playsLeft = 1;
    turn = TurnState::Player;
    updateDragging(true);
}

int Game::reset()
{
    resetPending = false;
    computerScore = 0;
    playerScore = 0;
    updateScoreDisplays();
    activeTriggers = triggers;
    for (const auto& stack : stacks)
        stack->reset();
    if (commonDeck)
        shuffleOnto(commonCards, commonDeck);
    if (computerDeck)
        shuffleOnto(computerCards, computerDeck);
    if (playerDeck)
        shuffleOnto(playerCards, playerDeck);
    turn = TurnState::None;
    return deal();
}

void Game::passTurn()
{
    if (turn != TurnState::Computer && turn != TurnState::Player)
        return;
    playsLeft = 1;
    endPlay();
}

void Game::end()
{
    turn = TurnState::Ended;
}

int Game::deal()
{
    if (turn == TurnState::Ended)
        return 0;
    int count = 0;
    for (const auto& owned : stacks) {
        Stack* stack = owned.get();
        if (stack->top() || stack->dealRunning || stack->playRunning || !stack->autoDeal || !stack->sprite)
            continue;
        switch (stack->type) {
        case kCommonHand:
        case kField:
            dealFor(stack, commonDeck, count);
            break;
        case kComputerHand:
            if (turn != TurnState::Computer)
                dealFor(stack, computerDeck ? computerDeck : commonDeck, count);
            break;
        case kPlayerHand:
            if (turn != TurnState::Player)
                dealFor(stack, playerDeck ? playerDeck : commonDeck, count);
            break;
        default:
            break;
        }
    }
    updateDragging(true);
    return count;
}

void Game::dealFor(Stack* stack, Stack* deck, int& count)
{
    Sprite* card = deck ? deck->top() : nullptr;
    if (!card)
        return;
    deck->takeTop();
    ++pendingDeals;
    ++count;
    dealCard(stack, card);
}

void Game::dealCard(Stack* stack, Sprite* card)
{
    if (card->isDraggable())
        card->stopDragging();
    card->setDraggable(0, DragLimits{}, nullptr, nullptr, nullptr);
    if (stack->dealActions) {
        std::uint64_t serial = serial_;
        bool ended = runActionList(Context{stack->container, card, nullptr}, card, nullptr, stack->dealActions,
                                   [serial, stack, card](const SharedPtr<ActionList>&, Context, void*) {
                                       if (Game* game = liveGame(serial)) {
                                           stack->dealRunning = false;
                                           game->finishDeal(stack, card);
                                       }
                                   });
        if (!ended) {
            stack->dealRunning = true;
            return;
        }
    }
    stack->dealRunning = false;
    finishDeal(stack, card);
}

void Game::finishDeal(Stack* stack, Sprite* card)
{
    // A card destroyed while its deal ran is gone from the game's lists.
    if (isCommonCard(card) || isComputerCard(card) || isPlayerCard(card))
        stack->placeOnTop(card);
    startTurn(card);
}

void Game::startTurn(Sprite* card)
{
    if (card) {
        pendingDeals = std::max(pendingDeals - 1, 0);
        updateDragging(true);
    }
    if (pendingDeals != 0)
        return;
    if (playsThisTick > kMaxPlaysPerTick)
        postTurnStart();
    else
        runTurnStart();
}

void Game::runTurnStart()
{
    Context context{container, table, nullptr};
    std::uint64_t playsBefore = playsEnded_;
    if (turn == TurnState::Computer && computerTurnActions)
        runActionList(context, nullptr, nullptr, computerTurnActions, nullptr);
    else if (turn == TurnState::Player && playerTurnActions)
        runActionList(context, nullptr, nullptr, playerTurnActions, nullptr);
    // A turn list that ended a play at once has started the next turn, and
    // with it any move of the computer, from within: a second move here
    // would be one the turn does not have.
    if (playsEnded_ != playsBefore)
        return;
    if (turn == TurnState::Computer && playsInFlight != playsLeft)
        computerPlay(true);
}

void Game::postTurnStart()
{
    if (turnStartPosted_)
        return;
    turnStartPosted_ = true;
    postToGame(serial_, [](Game& game) {
        game.turnStartPosted_ = false;
        if (game.pendingDeals == 0)
            game.runTurnStart();
    });
}

void Game::countEndedPlay()
{
    ++playsEnded_;
    if (playsThisTick++ == 0)
        postToGame(serial_, [](Game& game) { game.playsThisTick = 0; });
}

void Game::endPlay()
{
    countEndedPlay();
    // The turn passes when its last play is used; a count that effects or
    // data left below one passes it too, so that a turn never stalls.
    if (playsLeft-- <= 1) {
        playsLeft = 1;
        if (turn == TurnState::Computer)
            turn = TurnState::Player;
        else if (turn == TurnState::Player)
            turn = TurnState::Computer;
    }
    if (deal() != 0)
        return;
    startTurn(nullptr);
}

bool Game::play(Stack* target, Stack* source, bool countsAsPlay)
{
    // A play started from a list of a running resolution would take over the
    // card being resolved.
    if (!target || !source || resolveStep != 0 || playsInFlight == playsLeft || !source->top())
        return false;
    Sprite* card = source->top();
    source->takeTop();
    if (!stackTakes(*target, card)) {
        source->placeOnTop(card);
        return false;
    }
    if (!countsAsPlay)
        ++playsLeft;
    ++playsInFlight;
    SharedPtr<ActionList> list;
    switch (source->type) {
    case kComputerDeck:
    case kComputerHand:
    case kComputerDiscard:
        list = target->computerPlayActions;
        break;
    case kPlayerDeck:
    case kPlayerHand:
    case kPlayerDiscard:
        list = target->playerPlayActions;
        break;
    default:
        list = target->commonPlayActions;
        break;
    }
    if (list) {
        std::uint64_t serial = serial_;
        bool ended = runActionList(Context{target->container, card, nullptr}, card, nullptr, list,
                                   [serial, target, card](const SharedPtr<ActionList>&, Context, void*) {
                                       if (Game* game = liveGame(serial)) {
                                           target->playRunning = false;
                                           game->continuePlay(card, target);
                                       }
                                   });
        if (!ended) {
            target->playRunning = true;
            return true;
        }
    }
    target->playRunning = false;
    continuePlay(card, target);
    return true;
}

void Game::continuePlay(Sprite* card, Stack* target)
{
    if (isCommonCard(card) || isComputerCard(card) || isPlayerCard(card)) {
        startResolution(card, target);
        return;
    }
    // The card was destroyed while its play list ran: the play ends unresolved.
    --playsInFlight;
    endPlay();
}

bool Game::canPlayNow(Stack* source, Stack* target) const
{
    if (playsInFlight == playsLeft || resolveStep != 0 || !source || !target || !source->top())
        return false;
    return stackTakes(*target, source->top());
}

void Game::startResolution(Sprite* card, Stack* target)
{
    updateDragging(false);
    activeCard = card;
    targetStack = target;
    cardPlaced = false;
    resolve();
}

void Game::resolve()
{
    if (pendingRuns != 0)
        return;
    // The first step starts from idle; later ones continue while nothing waits.
    do
        runResolutionStep();
    while (pendingRuns == 0 && resolveStep != 0);
}

void Game::runResolutionStep()
{
    switch (resolveStep) {
    case 0:
        resolveStep = 1;
        if (activeCard)
            forEachAttribute(activeCard, runPlaceEffect, 0, this, targetStack);
        break;
    case 1:
        resolveStep = 2;
        nextPhase = 0;
        runPhases();
        break;
    case 2:
        runPhases();
        break;
    case 3:
        resolveStep = 4;
        if (activeCard)
            forEachAttribute(activeCard, runOtherEffect, 0, this, targetStack);
        break;
    case 4:
        resolveStep = 5;
        placeActiveCard(nullptr);
        testTriggers();
        break;
    default:
        finishResolution();
        break;
    }
}

void Game::runPhases()
{
    std::uint32_t phase = nextPhase;
    nextPhase = 0;
    for (const auto& stack : stacks) {
        if (stack->type != kField)
            continue;
        Sprite* card = stack.get() == targetStack ? activeCard : stack->top();
        if (!card)
            continue;
        std::uint32_t next = forEachAttribute(card, runPhaseEffect, phase, this, stack.get());
        // Only later phases count: an earlier one would repeat without end.
        if (next > phase)
            nextPhase = nextPhase == 0 ? next : std::min(next, nextPhase);
    }
    if (nextPhase == 0)
        resolveStep = 3;
}

void Game::testTriggers()
{
    for (const auto& stack : stacks) {
        stack->computerModifiers.clear();
        stack->playerModifiers.clear();
    }
    computerModifiers.clear();
    playerModifiers.clear();
    for (const auto& stack : stacks)
        evaluateTriggers(stack->activeTriggers, stack->computerValue, stack->playerValue, this, stack->top(),
                         stack.get(), Context{stack->spriteContainer, stack->sprite, nullptr});
    evaluateTriggers(activeTriggers, computerScore, playerScore, this, nullptr, nullptr,
                     Context{container, table, nullptr});
}

void Game::finishResolution()
{
    resolveStep = 0;
    activeCard = nullptr;
    targetStack = nullptr;
    if (!dragSource)
        --playsInFlight;
    dragSource = nullptr;
    for (const auto& stack : stacks)
        stack->updateDisplays();
    updateScoreDisplays();
    if (resetPending)
        reset();
    else
        endPlay();
}

void Game::placeActiveCard(Stack* stack)
{
    if (cardPlaced || !activeCard)
        return;
    Stack* destination = stack;
    if (!destination) {
        destination = targetStack;
        const float at[2] = {activeCard->location.x, activeCard->location.y};
        for (const auto& discard : stacks) {
            if (!isDiscard(discard->type))
                continue;
            Sprite* probe = discard->top() ? discard->top() : discard->sprite;
            if (probe && probe->hitTestWorld(at, probe->clickMode))
                destination = discard.get();
        }
    }
    if (!destination)
        return;
    if (Sprite* covered = destination->top(); covered && reclaimCards) {
        Stack* deck = isCommonCard(covered) ? commonDeck : isComputerCard(covered) ? computerDeck : playerDeck;
        // Without a deck of its side the covered card stays where it is.
        if (deck) {
            destination->takeTop();
            deck->placeAtBottom(covered);
        }
    }
    destination->placeOnTop(activeCard);
    cardPlaced = true;
}

void Game::activate(Sprite* card, Stack* stack)
{
    if (card)
        forEachAttribute(card, runActivateEffect, 0, this, stack);
}

} // namespace kesto::cards
