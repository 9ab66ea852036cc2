// The moves of the two sides: the player drags the top cards of the player's
// hands; the computer plays its first fitting card.

#include "games/card_game.h"

#include "games/card_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"

#include <algorithm>

namespace kesto::cards {

namespace {

// A drag under way is stopped first, while its handlers are still set. The null handlers then
// leave the card with no call back into a game.
void stopDragOf(Sprite* card)
{
    if (card->isDraggable())
        card->stopDragging();
    card->setDraggable(0, DragLimits{}, nullptr, nullptr, nullptr);
}

} // namespace

void Game::updateDragging(bool allow)
{
    // One running play list on any stack blocks dragging everywhere. The turn is tested here
    // because deal() passes true in the computer's turn too.
    bool allowed = allow && turn == TurnState::Player &&
                   std::none_of(stacks.begin(), stacks.end(), [](const auto& stack) { return stack->playRunning; });
    if (!dragCards)
        return;
    DragLimits limits;
    if (container)
        limits.dragArea = IntRect{0, static_cast<int>(container->width), 0, static_cast<int>(container->height)};
    // The handlers find the game by its serial: a card may outlive it.
    std::uint64_t serial = serial_;
    for (const auto& stack : stacks) {
        Sprite* card = stack->top();
        if (!card)
            continue;
        if (allowed && stack->type == kPlayerHand && stack->sprite) {
            card->setDraggable(
                1, limits, nullptr,
                [serial](Sprite* dragged) {
                    if (Game* game = liveGame(serial))
                        game->onDragStart(dragged);
                },
                [serial](Sprite* dropped) {
                    if (Game* game = liveGame(serial))
                        game->onDrop(dropped);
                });
        } else {
            stopDragOf(card);
        }
    }
}

// Taking the card off its pile bares the next one as top. dragSource remembers the way home and
// also tells finishResolution that this play was never counted in playsInFlight.
void Game::onDragStart(Sprite* card)
{
    for (const auto& stack : stacks) {
        if (stack->top() == card) {
            stack->takeTop();
            dragSource = stack.get();
            draggedCard_ = card;
            return;
        }
    }
}

void Game::onDrop(Sprite* card)
{
    if (card == draggedCard_)
        draggedCard_ = nullptr;
    // A card still lying in a pile was never taken up: nothing moves.
    if (!card || (!dragSource && stackOfCard(card)))
        return;
    // During a running resolution no new one may start, so the card goes straight home.
    if (resolveStep == 0) {
        const float at[2] = {card->location.x, card->location.y};
        for (const auto& stack : stacks) {
            // The top card is what the player sees and aims at; an empty stack is hit through its
            // own sprite. The first fitting stack in list order wins.
            Sprite* probe = stack->top() ? stack->top() : stack->sprite;
            if (probe && probe->hitTestWorld(at, probe->clickMode) && stack->sprite && stack->canPlay(card)) {
                startResolution(card, stack.get());
                return;
            }
        }
    }
    // A resolution that finished during the drag has cleared dragSource; the card then goes to the
    // first player hand.
    Stack* home = dragSource;
    if (!home) {
        auto hand = std::find_if(stacks.begin(), stacks.end(),
                                 [](const auto& stack) { return stack->type == kPlayerHand; });
        home = hand == stacks.end() ? nullptr : hand->get();
    }
    // If this stayed set, finishResolution would skip lowering playsInFlight for the next play.
    dragSource = nullptr;
    if (home)
        home->placeOnTop(card);
}

void Game::computerPlay(bool retry)
{
    for (const auto& hand : stacks) {
        Sprite* card = hand->type == kComputerHand ? hand->top() : nullptr;
        if (!card)
            continue;
        for (const auto& field : stacks)
            if (field->type == kField && field->sprite && field->canPlay(card)) {
                play(field.get(), hand.get(), true);
                // play() can run on into later turns before it returns, so the search must not
                // continue.
                return;
            }
    }
    if (!retry) {
        endPlay();
        return;
    }
    // Activation effects may change what fits, so the hands are searched once more. Passing false
    // limits this to two passes, after which the play is given up.
    for (const auto& hand : stacks)
        if (Sprite* card = hand->type == kComputerHand ? hand->top() : nullptr)
            activate(card, hand.get());
    computerPlay(false);
}

} // namespace kesto::cards
