/*
 * Turns effect elements into shared records and applies them to a game. getEffect puts each new
 * record into the effect table. execute tests the condition, lets applyType change the numbers,
 * the plays left, the turn or an attribute, and then starts the two referenced lists, so that they
 * see the changed state. Numbers are reached through slots that pair a score or stack value with
 * its side's modifiers: Modify adds to those modifiers and Score applies them.
 */
#include "games/card_effects.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "games/card_attributes.h"
#include "games/card_game.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "games/card_tables.h"
#include "scene/script/action_list_ref.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace kesto::cards {
namespace {

constexpr std::uint32_t kMaxValue = std::numeric_limits<std::uint32_t>::max();

// One side's number and the modifiers of the current play.
struct EffectSlot {
    // Both pointers are set together or both stay null, so testing one is enough. They borrow from
    // the game or the stack.
    std::uint32_t* value = nullptr;
    std::vector<IntValueModifier>* modifiers = nullptr;
};

EffectType effectType(const std::string& text)
{
    // A name's position is its EffectType number, so the order must match the enum: "modify" at
    // index 4 becomes EffectType::Modify.
    static constexpr const char* kNames[] = {"nothing", "score",    "swap",    "match", "modify",
                                             "cards",   "transfer", "replace", "end"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (text == kNames[i])
            return static_cast<EffectType>(i);
    return EffectType::Nothing;
}

EffectSide effectSide(const std::string& text)
{
    // Only the first letter counts, in either case, and empty text ends at Both. The cast matters
    // because tolower is undefined for most negative char values.
    switch (std::tolower(static_cast<unsigned char>(text.empty() ? '\0' : text[0]))) {
    case 'c':
        return EffectSide::Computer;
    case 'p':
        return EffectSide::Player;
    case 'm':
        return EffectSide::Owner;
    case 'o':
        return EffectSide::Opponent;
    default:
        return EffectSide::Both;
    }
}

// Swap, replace and end act on both sides or none; the empty type does
// nothing at all.
bool readsSide(const std::string& typeText)
{
    return !typeText.empty() && typeText != "nothing" && typeText != "swap" && typeText != "replace" &&
           typeText != "end";
}

bool targetsPlayer(const CardEffect& effect, const Game& game, const Sprite* card)
{
    // Owner and Opponent depend on the game's side lists; through them, a card found in neither
    // list targets nobody.
    switch (effect.side) {
    case EffectSide::Player:
    case EffectSide::Both:
        return true;
    case EffectSide::Owner:
        return game.isPlayerCard(card);
    case EffectSide::Opponent:
        return game.isComputerCard(card);
    default:
        return false;
    }
}

bool targetsComputer(const CardEffect& effect, const Game& game, const Sprite* card)
{
    switch (effect.side) {
    case EffectSide::Computer:
    case EffectSide::Both:
        return true;
    case EffectSide::Owner:
        return game.isComputerCard(card);
    case EffectSide::Opponent:
        return game.isPlayerCard(card);
    default:
        return false;
    }
}

// Match and transfer move toward the player only when the side names the
// player, directly or through the card; Both and Computer move toward the
// computer.
bool playerReceives(const CardEffect& effect, const Game& game, const Sprite* card)
{
    return effect.side != EffectSide::Both && targetsPlayer(effect, game, card);
}

// With no stack the values of a stack are out of reach: both slots stay empty.
EffectSlot slotOf(const CardEffect& effect, Game& game, Stack* stack, bool player)
{
    if (effect.score)
        return player ? EffectSlot{&game.playerScore, &game.playerModifiers}
                      : EffectSlot{&game.computerScore, &game.computerModifiers};
    if (!stack)
        return {};
    return player ? EffectSlot{&stack->playerValue, &stack->playerModifiers}
                  : EffectSlot{&stack->computerValue, &stack->computerModifiers};
}

void changeScore(const IntValueModifier& modifier, EffectSlot slot)
{
    if (!slot.value)
        return;
    // The modifiers work on the change, not on the total: when 10 is raised to 15 and one modifier
    // doubles, the change of 5 becomes 10 and the slot ends at 20.
    std::uint32_t old = *slot.value;
    *slot.value = applyModifiers(modifier.applyUnsigned(old), *slot.modifiers, old);
}

// The giving slot pays for what the receiving slot gained and takes what it
// lost, never below 0.
void transfer(const IntValueModifier& modifier, EffectSlot receiving, EffectSlot giving)
{
    if (!receiving.value || !giving.value)
        return;
    std::uint32_t before = *receiving.value;
    std::uint32_t after = modifier.applyUnsigned(before);
    std::uint32_t given = *giving.value;
    *receiving.value = after;
    // The 64-bit sum stops at the maximum instead of wrapping. If the receiver falls from 8 to 5,
    // a giver at 4 rises to 7. If it climbs from 3 to 8, the gain of 5 exceeds the giver's 4,
    // which drops to 0 while the receiver keeps 8.
    if (after < before)
        *giving.value = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{given} + (before - after), kMaxValue));
    else if (after - before < given)
        *giving.value = given - (after - before);
    else if (after != before)
        *giving.value = 0;
}

void replaceAttribute(AttachedObject* attachment, const std::string& name)
{
    resourceItems::CardAttribute* replacement = resourceItems::findAttribute(name);
    // The kind is checked before the write because data means a card attribute only in attachments
    // of that kind. An unknown name leaves the old attribute in place.
    if (attachment && attachment->typeId == attributeAttachmentTypeId() && replacement)
        attachment->data = replacement;
}

void applyType(const CardEffect& effect, Game& game, AttachedObject* attachment, Sprite* card, Stack* stack)
{
    IntValueModifier modifier;
    // For Replace the value is an attribute name, not a number, so it is kept from the parser.
    if (effect.type != EffectType::Replace)
        modifier.parse(effect.value.c_str());
    bool commonCard = game.isCommonCard(card);
    switch (effect.type) {
    case EffectType::Score:
        if (targetsPlayer(effect, game, card))
            changeScore(modifier, slotOf(effect, game, stack, true));
        if (targetsComputer(effect, game, card))
            changeScore(modifier, slotOf(effect, game, stack, false));
        break;
    case EffectType::Swap: {
        EffectSlot player = slotOf(effect, game, stack, true);
        EffectSlot computer = slotOf(effect, game, stack, false);
        // Both slots are filled or empty together, so one test covers the two. The modifiers stay
        // with their sides.
        if (player.value)
            std::swap(*player.value, *computer.value);
        break;
    }
    case EffectType::Match: {
        bool toPlayer = playerReceives(effect, game, card);
        EffectSlot receiving = slotOf(effect, game, stack, toPlayer);
        EffectSlot giving = slotOf(effect, game, stack, !toPlayer);
        if (!commonCard && receiving.value)
            *receiving.value = *giving.value;
        break;
    }
    // Storing the modifier changes no value by itself; it bends later Score changes of the same
    // slot.
    case EffectType::Modify:
        if (targetsPlayer(effect, game, card))
            if (EffectSlot slot = slotOf(effect, game, stack, true); slot.modifiers)
                slot.modifiers->push_back(modifier);
        if (targetsComputer(effect, game, card))
            if (EffectSlot slot = slotOf(effect, game, stack, false); slot.modifiers)
                slot.modifiers->push_back(modifier);
        break;
    case EffectType::Cards: {
        // A negative count enters as 0. The result is held between 1 and the largest int, so even
        // an operation that gives 0 leaves one play.
        std::uint32_t plays = modifier.applyUnsigned(static_cast<std::uint32_t>(std::max(game.playsLeft, 0)));
        game.playsLeft = static_cast<int>(std::clamp<std::uint32_t>(plays, 1, std::numeric_limits<int>::max()));
        break;
    }
    case EffectType::Transfer: {
        bool toPlayer = playerReceives(effect, game, card);
        if (!commonCard)
            transfer(modifier, slotOf(effect, game, stack, toPlayer), slotOf(effect, game, stack, !toPlayer));
        break;
    }
    case EffectType::Replace:
        replaceAttribute(attachment, effect.value);
        break;
    case EffectType::End:
        game.turn = TurnState::Ended;
        break;
    default:
        break;
    }
}

// The list is started through the game so that one that waits is counted in pendingRuns.
void runReferenced(Game& game, const std::string& reference, const Context& context)
{
    if (reference.empty())
        return;
    const SharedPtr<ActionList>& list = ActionListRef(reference, true).resolveUnlessEmpty(context);
    if (list)
        game.runResolutionList(context, list);
}

} // namespace

std::uint32_t applyModifiers(std::uint32_t changed, const std::vector<IntValueModifier>& modifiers,
                             std::uint32_t old)
{
    // Wrapping arithmetic on the unsigned image is the signed arithmetic of
    // the delta.
    auto delta = static_cast<std::uint32_t>(changed - old);
    // Each modifier takes the result of the one before, so their order in the list matters.
    for (const IntValueModifier& modifier : modifiers)
        delta = modifier.apply(delta);
    auto signedDelta = static_cast<std::int64_t>(static_cast<std::int32_t>(delta));
    // A fall from 10 to 7 is a delta of -3; doubled to -6 it gives 4. From an old value of 5 the
    // same -6 gives -1, which the clamp turns into 0.
    std::int64_t result = std::int64_t{old} + signedDelta;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(result, 0, kMaxValue));
}

void CardEffect::execute(Game* game, AttachedObject* attachment, Sprite* card, Stack* stack) const
{
    // A condition that fails stops the change and both lists.
    if (!game || (condition && !condition->evaluate(game, card, stack)))
        return;
    applyType(*this, *game, attachment, card, stack);
    runReferenced(*game, cardActions, Context{game->container, card, nullptr});
    if (stack)
        runReferenced(*game, stackActions, Context{stack->spriteContainer, stack->sprite, nullptr});
}

CardEffect* getEffect(const XmlElement* element)
{
    std::string name = element->readText("name");
    CardTable<CardEffect>& table = cardTable<CardEffect>();
    // A hit returns the shared record at once; the other settings of this element are then
    // ignored.
    if (!name.empty())
        if (CardEffect* registered = table.find(name))
            return registered;
    auto effect = std::make_unique<CardEffect>();
    effect->score = getBoolAttribute(element, "score", false);
    effect->value = element->readText("value");
    effect->cardActions = element->readText("card_actions");
    effect->stackActions = element->readText("stack_actions");
    // The move leaves the local pointer empty, so the remaining fields must be set through the
    // returned one.
    CardEffect* entered = name.empty() ? table.add(std::move(effect)) : table.enter(name, std::move(effect));
    std::string typeText = element->readText("type");
    entered->type = effectType(typeText);
    if (readsSide(typeText))
        entered->side = effectSide(element->readText("effect"));
    // A child element wins over the condition text, and just the first child is read. With
    // neither, the condition stays null and execute runs the effect untested.
    if (element->firstChild)
        entered->condition = readCondition(element->firstChild);
    else if (std::string conditionName = element->readText("condition"); !conditionName.empty())
        entered->condition = findCondition(conditionName);
    return entered;
}

} // namespace kesto::cards
