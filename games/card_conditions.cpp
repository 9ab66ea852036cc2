// The tests of card conditions, and the playability check built on them.

#include "core/number_parse.h"
#include "games/card_attributes.h"
#include "games/card_effects.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <vector>

namespace kesto::cards {
namespace {

// A named condition may name itself among its children: a test that goes
// deeper than any tree is read counts as false instead of recursing without
// end.
int conditionDepth = 0;

// Counts one level for the lifetime of an evaluate call, so each of its many returns gives the
// level back.
struct DepthGuard {
    DepthGuard() { ++conditionDepth; }
    ~DepthGuard() { --conditionDepth; }
};

// The node's own stack when it names one of the same game; else the given.
Stack* lookedAtStack(const CardCondition& node, Stack* stack)
{
    // The path is resolved from the given stack's container and sprite. A path that finds nothing,
    // a sprite without a stack or a stack of another game falls back to the given stack.
    if (!stack || node.stackPath.isEmpty())
        return stack;
    Sprite* found = node.stackPath.resolve(Context{stack->spriteContainer, stack->sprite, nullptr});
    Stack* named = findStack(found);
    return named && named->game == stack->game ? named : stack;
}

bool carries(const Sprite* card, const std::string& attributeName)
{
    // A name for which findAttribute gives null counts as not carried.
    return hasAttribute(card, resourceItems::findAttribute(attributeName));
}

bool isSideCard(const Game* game, const Sprite* card, CardCondition::Kind kind)
{
    if (!game || !card)
        return false;
    if (kind == CardCondition::kComputerCard)
        return game->isComputerCard(card);
    return kind == CardCondition::kPlayerCard ? game->isPlayerCard(card) : game->isCommonCard(card);
}

bool testStack(const CardCondition& node, const Stack* looked, const Sprite* card)
{
    // Without a stack every test here is false, kEmpty included.
    if (!looked)
        return false;
    switch (node.kind) {
    case CardCondition::kStack:
        return looked->top() && carries(looked->top(), node.value);
    case CardCondition::kEmpty:
        return !looked->top();
    case CardCondition::kToken:
        return looked->hasToken(node.value);
    case CardCondition::kSprite:
        return ObjectRef(node.value).resolve(Context{looked->spriteContainer, looked->sprite, nullptr}) != nullptr;
    case CardCondition::kComputerScore:
        // The score has to reach the number, not pass it: with the value "10" a score of 10 is
        // true and 9 is false.
        return looked->computerValue >= parseUnsigned32(node.value.c_str());
    case CardCondition::kPlayerScore:
        return looked->playerValue >= parseUnsigned32(node.value.c_str());
    default: // kPlaying
        // True for a card that is not on top of the stack, which includes any card when the stack
        // is empty; a null card gives false.
        return card && looked->top() != card;
    }
}

bool effectPasses(const CardEffect* effect, const Game* game, Sprite* card, Stack* stack)
{
    // An effect without a condition does not restrict the play.
    return !effect->condition || effect->condition->evaluate(game, card, stack);
}

// Whether the effects of one attribute allow the play: all of them, or with
// the "any" mode at least one. An attribute without effects allows it.
bool attributeAllows(const resourceItems::CardAttribute& attribute, int mode, const Game* game, Sprite* card,
                     Stack* stack)
{
    std::vector<const CardEffect*> effects;
    for (const CardEffect* effect : {attribute.activate, attribute.place})
        if (effect)
            effects.push_back(effect);
    for (const auto& [number, effect] : attribute.phases)
        if (effect)
            effects.push_back(effect);
    if (attribute.other)
        effects.push_back(attribute.other);
    std::size_t passing = std::count_if(effects.begin(), effects.end(), [&](const CardEffect* effect) {
        return effectPasses(effect, game, card, stack);
    });
    // With three effects of which two pass, the play is allowed only in the "any" mode. With no
    // effects 0 equals 0, so it is allowed in either mode.
    return passing == effects.size() || (mode == kConditionAny && passing > 0);
}

} // namespace

bool CardCondition::evaluate(const Game* game, Sprite* card, Stack* stack) const
{
    if (conditionDepth >= kMaxConditionNesting)
        return false;
    DepthGuard nested;
    // Children get the caller's stack, not one named by this node: stackPath is followed only by
    // the stack tests themselves, each starting from the given stack.
    auto isTrue = [&](const CardCondition* child) { return child->evaluate(game, card, stack); };
    switch (kind) {
    case kAnd:
        // Without children kAnd is true and kOr is false.
        return std::all_of(children.begin(), children.end(), isTrue);
    case kOr:
        return std::any_of(children.begin(), children.end(), isTrue);
    case kNot:
        // A missing child counts as false.
        return children.empty() || !isTrue(children.front());
    case kCard:
        return card && carries(card, value);
    case kComputerCard:
    case kPlayerCard:
    case kCommonCard:
        return isSideCard(game, card, kind);
    case kComputer:
        return game && game->turn == TurnState::Computer;
    case kPlayer:
        return game && game->turn == TurnState::Player;
    case kStack:
    case kEmpty:
    case kToken:
    case kSprite:
    case kComputerScore:
    case kPlayerScore:
    case kPlaying:
        return testStack(*this, lookedAtStack(*this, stack), card);
    default:
        return true;
    }
}

bool Stack::canPlay(Sprite* card)
{
    // A stack needs a condition to accept cards: a missing one refuses the play here, whereas a
    // missing condition on an effect lets it pass.
    if (!enabled || !condition || !condition->evaluate(game, card, this))
        return false;
    // Either mode set to always skips the attributes, but only after the stack's own condition has
    // held.
    if (actionCondition == kConditionAlways || attributeCondition == kConditionAlways)
        return true;
    std::size_t attributes = 0;
    std::size_t allowing = 0;
    // A null card is walked as an empty list, so it ends with 0 of 0 attributes and is allowed.
    for (const AttachedObject* record : card ? card->attached : std::vector<AttachedObject*>()) {
        const resourceItems::CardAttribute* attribute = attributeOf(record);
        if (!attribute)
            continue;
        ++attributes;
        if (attributeAllows(*attribute, actionCondition, game, card, this))
            ++allowing;
    }
    // The two modes work on different levels: actionCondition joins the effects within one
    // attribute, attributeCondition joins the attributes. With two attributes of which one allows
    // the play, the card is accepted only if attributeCondition is kConditionAny.
    return allowing == attributes || (attributeCondition == kConditionAny && allowing > 0);
}

} // namespace kesto::cards
