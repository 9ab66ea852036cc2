/*
 * Shows a token count in a string sprite and runs action lists when the count reaches the current
 * level's goals. Construction and each token event lead to refresh, which computes the count,
 * writes the text and then checks the goals. The goals are judged by the very count shown, so the
 * attributes that choose the count also choose what is measured. The display deletes itself when
 * its layer is destroyed.
 */
#include "screen_items/token_display.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/scene_events.h"
#include "state/level_actions.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"

namespace kesto::screenItems {
namespace {

// One type's count; a type the section has no entry for counts 0, and the
// look-up makes no entry.
TokenCount tokenCountOf(const profileSections::Tokens& tokens, const std::string& type)
{
    auto found = tokens.types.find(type);
    return found != tokens.types.end() ? found->second : TokenCount{};
}

// A count that fell below the one taken off shows 0, as the section's own
// differences do, never billions.
std::uint32_t lessButNotBelowZero(std::uint32_t value, std::uint32_t taken)
{
    return value > taken ? value - taken : 0;
}

} // namespace

TokenDisplay::TokenDisplay(SpriteContainer* owner, const XmlElement* element)
    : layer(owner),
      total(getBoolAttribute(element, "total", false)),
      lifetime(getBoolAttribute(element, "lifetime", false)),
      type(element->readText("type")),
      typeGiven(element->findAttribute("type") != nullptr),
      suffix(getBoolAttribute(element, "suffix", false)),
      goalActions(element->readText("goal_actions"), true),
      expertActions(element->readText("expert_actions"), true)
{
    Context inLayer{layer, nullptr, nullptr};
    // A reference that finds no string sprite leaves this null. The display then writes no text
    // but still counts and checks the goals.
    auto* text = dynamic_cast<StringSprite*>(
        ObjectRef(element->readText("string"), StringSprite::registeredKindId()).resolveTyped(inLayer));
    sprite = text;
    if (text)
        text->showEntryText = getBoolAttribute(element, "append", false);
    Event<EventUpdateTokensArgListType>::connect(this, &TokenDisplay::onTokensUpdated, tokensConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &TokenDisplay::onDestroyingLayer, layerConnection_);
    // This comes last because it may already run a goal list, which needs the sprite and the
    // references in place.
    refresh();
}

TokenDisplay::~TokenDisplay()
{
    Event<EventUpdateTokensArgListType>::disconnect(tokensConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

std::uint32_t TokenDisplay::value() const
{
    const auto* tokens = activeSection<profileSections::Tokens>();
    if (!tokens)
        return 0;
    // A given type takes precedence over "total". With a total of 120 and 45 marked it counts 75,
    // or 120 with "lifetime".
    if (typeGiven) {
        TokenCount count = tokenCountOf(*tokens, type);
        return lifetime ? count.total : lessButNotBelowZero(count.total, count.marked);
    }
    // When both are set, "total" wins over "lifetime".
    if (total)
        return tokens->available();
    if (lifetime)
        return tokens->sumTotals();
    return lessButNotBelowZero(tokens->sumTotals(), tokens->sumMarked());
}

void TokenDisplay::refresh()
{
    std::uint32_t count = value();
    // The cast is sound because the constructor stores only a string sprite here; the watch gives
    // null once it is destroyed.
    if (auto* text = static_cast<StringSprite*>(sprite.get())) {
        std::u16string digits;
        // Digits are grouped in threes, so 1234567 becomes 1,234,567.
        appendGroupedNumber(digits, count, u",", 3);
        if (suffix)
            setSuffixText(text, digits);
        else
            setPrefixText(text, digits);
    }
    checkGoals(count);
}

void TokenDisplay::checkGoals(std::uint32_t count)
{
    // Outside a running level, or with neither list given, the level record is not looked up.
    if (!levelInProgress || (goalActions.isEmpty() && expertActions.isEmpty()))
        return;
    const LevelRecord* level = currentLevelRecord(activeSection<profileSections::Levels>());
    if (!level)
        return;
    if (!goalReached && count >= level->tiers[kNormalTier].threshold) {
        // The flag is set before the list runs, so a token update fired from within the list
        // cannot start it a second time.
        goalReached = true;
        runGoalList(goalActions);
    }
    // The expert tier is tested separately, so one jump in the count can run both lists, the goal
    // list first.
    if (!expertReached && count >= level->tiers[kExpertTier].threshold) {
        expertReached = true;
        runGoalList(expertActions);
    }
}

void TokenDisplay::runGoalList(const ActionListRef& list)
{
    Context context{layer, sprite, nullptr};
    runReferencedActionList(list, context, context);
}

void TokenDisplay::onTokensUpdated(const EventUpdateTokensArgListType&)
{
    refresh();
}

void TokenDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer)
        delete this;
}

bool createTokenDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // A filled slot is left as it is. The new display is not freed here; it goes with its layer.
    if (!*userData)
        *userData = new TokenDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
