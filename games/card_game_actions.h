#pragma once

#include "actions/scene_condition.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace cards {
class Game;
class Stack;
} // namespace cards

// The actions that drive a card game from scripts. A game reference that is
// empty stands for the context's sprite; a stack reference may name a card
// instead, which stands for the stack holding it in the action's game. A game
// or stack that is not found makes the plain actions do nothing.
namespace actions {

// The common part of the plain card actions: they act at once.
class CardGameAction : public Action {
public:
    explicit CardGameAction(const XmlElement* element);
    void cancel(Context*, void**) override {}

    ObjectRef game;

protected:
    cards::Game* gameOf(const Context& context) const;
};

// "start_card_game", "reset_card_game", "pass_turn" and "end_card_game".
class StartCardGame : public CardGameAction {
public:
    using CardGameAction::CardGameAction;
    int run(Context* context, void** state) override;
};

// Waits for the end of a running resolution, while the action itself is done.
class ResetCardGame : public CardGameAction {
public:
    using CardGameAction::CardGameAction;
    int run(Context* context, void** state) override;
};

class PassTurn : public CardGameAction {
public:
    using CardGameAction::CardGameAction;
    int run(Context* context, void** state) override;
};

class EndCardGame : public CardGameAction {
public:
    using CardGameAction::CardGameAction;
    int run(Context* context, void** state) override;
};

// "place_active_card": the card being resolved goes onto "stack" now, or,
// without one, where the resolution would put it.
class PlaceActiveCard : public CardGameAction {
public:
    explicit PlaceActiveCard(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef stack;
};

// "activate_card": the activate effects of the context's card.
class ActivateCard : public CardGameAction {
public:
    using CardGameAction::CardGameAction;
    int run(Context* context, void** state) override;
};

// "enable_card_stack" and "disable_card_stack".
class EnableDisableCardStack : public Action {
public:
    EnableDisableCardStack(const XmlElement* element, bool enable);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef stack;
    bool enable;
};

// "add_card": appends the name to the player's card collection; games built
// later deal it.
class AddCard : public Action {
public:
    explicit AddCard(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression card;
};

// The two stacks of a play, from stacks or cards of one game.
struct CardPlayStacks {
    cards::Game* game = nullptr;
    cards::Stack* source = nullptr;
    cards::Stack* target = nullptr;
};

// "play_card": the true list when the play starts, else the false list, also
// when a stack is not found.
class PlayCard : public ConditionalAction {
public:
    explicit PlayCard(const XmlElement* element);

    ObjectRef fromStack;
    ObjectRef toStack;
    ObjectRef game;
    bool endTurn = true;

protected:
    bool test(Context* context) override;
};

// "if_can_play_card": whether a play could start now; neither list without
// both stacks in one game.
class IfCanPlayCard : public SceneCondition {
public:
    explicit IfCanPlayCard(const XmlElement* element);

    ObjectRef fromStack;
    ObjectRef toStack;
    ObjectRef game;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_card_has_token".
class IfCardHasToken : public SceneCondition {
public:
    explicit IfCardHasToken(const XmlElement* element);

    ObjectRef stack;
    NameExpression token;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "add_card_token" and "remove_card_token": the answer is whether the token
// was added or removed.
class AddRemoveCardToken : public SceneCondition {
public:
    AddRemoveCardToken(const XmlElement* element, bool add);

    ObjectRef stack;
    NameExpression token;
    bool add;

protected:
    TestOutcome evaluate(Context* context) override;
};

} // namespace actions

// Registers the card game's actions, then its table item.
void registerCardGameNames();

} // namespace kesto
