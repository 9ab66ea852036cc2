/*
 * Lets scripts drive card games. Each run or test first resolves its references in the given
 * context, through the helpers at the top or directly, and then calls the game or stack it found.
 * Plain actions report done whether or not they found anything, while the scene conditions answer
 * Unresolved when a stack is missing. registerCardGameNames ties the script names to these
 * classes.
 */
#include "games/card_game_actions.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "games/card_game.h"
#include "games/card_stack.h"
#include "script/action_registry.h"
#include "state/card_deck_section.h"
#include "state/profile.h"

namespace kesto::actions {
namespace {

using cards::Game;
using cards::Stack;

// The result can be null, either from a context without a sprite or from a reference that resolves
// to nothing.
Sprite* objectOf(const ObjectRef& ref, const Context& context)
{
    return ref.isEmpty() ? context.sprite : ref.resolve(context);
}

Game* gameNamed(const ObjectRef& ref, const Context& context)
{
    return cards::findGame(objectOf(ref, context));
}

// The stack on the sprite, else the stack of the game holding it as a card.
Stack* stackOrHolder(Sprite* sprite, Game* game)
{
    // A stack on the sprite itself wins, even when it belongs to another game than the one passed
    // in. Without a game, a card cannot be traced to its holder.
    if (Stack* stack = cards::findStack(sprite))
        return stack;
    return game ? game->stackOfCard(sprite) : nullptr;
}

// Both stacks of a play, or none when an object or a stack is missing or the
// two belong to different games.
bool findPlayStacks(const ObjectRef& from, const ObjectRef& to, const ObjectRef& gameRef, const Context& context,
                    CardPlayStacks& out)
{
    Sprite* fromSprite = objectOf(from, context);
    Sprite* toSprite = objectOf(to, context);
    if (!fromSprite || !toSprite)
        return false;
    // This game serves only to find the stack that holds a card. When both references name stacks
    // it may be null, since the game handed back is taken from the stacks themselves.
    Game* game = gameNamed(gameRef, context);
    out.source = stackOrHolder(fromSprite, game);
    out.target = stackOrHolder(toSprite, game);
    // The output may be half filled at this point, so callers must use it only after a true
    // result.
    if (!out.source || !out.target || !out.source->game || out.source->game != out.target->game)
        return false;
    out.game = out.source->game;
    return true;
}

int readEndTurn(const XmlElement* element)
{
    // Without "end_turn" the value stays 1, so the play counts; PlayCard treats any number other
    // than 0 as true.
    std::int32_t value = 1;
    element->readInt("end_turn", value, 1);
    return value;
}

} // namespace

CardGameAction::CardGameAction(const XmlElement* element) : game(element->readText("game")) {}

Game* CardGameAction::gameOf(const Context& context) const
{
    return gameNamed(game, context);
}

int StartCardGame::run(Context* context, void**)
{
    if (Game* found = gameOf(*context))
        found->start();
    return kActionDone;
}

int ResetCardGame::run(Context* context, void**)
{
    if (Game* found = gameOf(*context)) {
        // Step 0 means that no resolution is running, so the reset can happen at once. Otherwise
        // only the flag is set, because the list running this action may itself belong to that
        // resolution.
        if (found->resolveStep == 0)
            found->reset();
        else
            found->resetPending = true;
    }
    return kActionDone;
}

int PassTurn::run(Context* context, void**)
{
    if (Game* found = gameOf(*context))
        found->passTurn();
    return kActionDone;
}

int EndCardGame::run(Context* context, void**)
{
    if (Game* found = gameOf(*context))
        found->end();
    return kActionDone;
}

PlaceActiveCard::PlaceActiveCard(const XmlElement* element)
    : CardGameAction(element), stack(element->readText("stack"))
{
}

int PlaceActiveCard::run(Context* context, void**)
{
    Game* found = gameOf(*context);
    // An empty reference does not fall back to the context's sprite here; it gives null, which
    // leaves the choice of place to the game. A named stack that is not found ends the same way.
    Stack* destination = stack.isEmpty() ? nullptr : cards::findStack(stack.resolve(*context));
    // The stack's own game takes precedence over the one named by "game", so the card is placed by
    // the game that owns the destination.
    if (destination)
        found = destination->game;
    if (found)
        found->placeActiveCard(destination);
    return kActionDone;
}

int ActivateCard::run(Context* context, void**)
{
    Game* found = gameOf(*context);
    Sprite* card = context->sprite;
    // The card is always the context's sprite, and nothing happens unless the game finds a stack
    // for it.
    if (Stack* holder = found ? found->stackOfCard(card) : nullptr)
        found->activate(card, holder);
    return kActionDone;
}

EnableDisableCardStack::EnableDisableCardStack(const XmlElement* element, bool enableStack)
    : stack(element->readText("stack")), enable(enableStack)
{
}

int EnableDisableCardStack::run(Context* context, void**)
{
    // Only a stack on the sprite itself is looked up; a card is not traced to the stack that holds
    // it.
    if (Stack* found = cards::findStack(objectOf(stack, *context)))
        found->enabled = enable;
    return kActionDone;
}

AddCard::AddCard(const XmlElement* element) : card(element->readText("card")) {}

int AddCard::run(Context* context, void**)
{
    // Without an active section nothing is stored. Names are appended unchecked, so adding the
    // same card twice gives two entries.
    if (auto* deck = activeSection<profileSections::CardDeck>())
        deck->cards.push_back(card.evaluate(*context));
    return kActionDone;
}

PlayCard::PlayCard(const XmlElement* element)
    : ConditionalAction(element), fromStack(element->readText("from_stack")), toStack(element->readText("to_stack")),
      game(element->readText("game")), endTurn(readEndTurn(element) != 0)
{
}

bool PlayCard::test(Context* context)
{
    CardPlayStacks stacks;
    // The stacks are usable only once findPlayStacks has succeeded, which the short circuit
    // ensures. The play takes the target first.
    return findPlayStacks(fromStack, toStack, game, *context, stacks) &&
           stacks.game->play(stacks.target, stacks.source, endTurn);
}

IfCanPlayCard::IfCanPlayCard(const XmlElement* element)
    : SceneCondition(element), fromStack(element->readText("from_stack")), toStack(element->readText("to_stack")),
      game(element->readText("game"))
{
}

TestOutcome IfCanPlayCard::evaluate(Context* context)
{
    CardPlayStacks stacks;
    if (!findPlayStacks(fromStack, toStack, game, *context, stacks))
        return TestOutcome::Unresolved;
    // This call takes the source first, the reverse of play. Both parameters have the same type,
    // so the compiler would not notice an exchange.
    return outcomeOf(stacks.game->canPlayNow(stacks.source, stacks.target));
}

IfCardHasToken::IfCardHasToken(const XmlElement* element)
    : SceneCondition(element), stack(element->readText("stack")), token(element->readText("token"))
{
}

TestOutcome IfCardHasToken::evaluate(Context* context)
{
    Stack* found = cards::findStack(objectOf(stack, *context));
    // A missing stack is kept apart from a missing token: the first is Unresolved, the second a
    // plain negative answer.
    if (!found)
        return TestOutcome::Unresolved;
    return outcomeOf(found->hasToken(token.evaluate(*context)));
}

AddRemoveCardToken::AddRemoveCardToken(const XmlElement* element, bool addToken)
    : SceneCondition(element), stack(element->readText("stack")), token(element->readText("token")), add(addToken)
{
}

TestOutcome AddRemoveCardToken::evaluate(Context* context)
{
    Stack* found = cards::findStack(objectOf(stack, *context));
    if (!found)
        return TestOutcome::Unresolved;
    std::string name = token.evaluate(*context);
    // The token is changed while the condition is evaluated, so every evaluation that finds the
    // stack tries to add or remove it again.
    return outcomeOf(add ? found->addToken(name) : found->removeToken(name));
}

} // namespace kesto::actions

namespace kesto {

void registerCardGameNames()
{
    registerAction("start_card_game", createFromElement<actions::StartCardGame>);
    registerAction("reset_card_game", createFromElement<actions::ResetCardGame>);
    registerAction("pass_turn", createFromElement<actions::PassTurn>);
    registerAction("end_card_game", createFromElement<actions::EndCardGame>);
    registerAction("place_active_card", createFromElement<actions::PlaceActiveCard>);
    // The enable and disable names share one class, as do the two token names further down. The
    // lambdas supply the flag that tells them apart, which does not come from the element.
    registerAction("enable_card_stack", [](const XmlElement* element) -> Action* {
        return new actions::EnableDisableCardStack(element, true);
    });
    registerAction("disable_card_stack", [](const XmlElement* element) -> Action* {
        return new actions::EnableDisableCardStack(element, false);
    });
    registerAction("activate_card", createFromElement<actions::ActivateCard>);
    registerAction("add_card", createFromElement<actions::AddCard>);
    registerAction("play_card", createFromElement<actions::PlayCard>);
    registerAction("if_can_play_card", createFromElement<actions::IfCanPlayCard>);
    registerAction("if_card_has_token", createFromElement<actions::IfCardHasToken>);
    registerAction("add_card_token", [](const XmlElement* element) -> Action* {
        return new actions::AddRemoveCardToken(element, true);
    });
    registerAction("remove_card_token", [](const XmlElement* element) -> Action* {
        return new actions::AddRemoveCardToken(element, false);
    });
    // Deferred: the table, its stacks and the cards' template are sprites of
    // the layer that must all be read first.
    ElementRegistry::registerElement("card_game", layerElementRegistry(), cards::createCardGame, nullptr,
                                     [](const XmlElement*, SpriteContainer*, DocumentLoader*, void*) {}, true);
}

} // namespace kesto
