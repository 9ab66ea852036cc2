/*
 * Carries out the script actions that start a level, show its numbers and move the level displays.
 * Constructors read the XML attributes once, while run() looks up the active profile and resolves
 * names and sprites each time, so one action follows a change of profile or context. Starting a
 * level changes the clock, the token mark and the shared levelInProgress flag directly; the
 * displays are reached only through events. The registration at the end ties the script names to
 * these classes and to the completing and testing ones.
 */
#include "state/level_actions.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_registry.h"
#include "state/game_clock_actions.h"
#include "state/level_events.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"

namespace kesto {

bool levelInProgress = false;

namespace {

using profileSections::Levels;

// The flags of set_level_string in the order they are asked; the first that
// is on decides.
struct LevelStringFlag {
    const char* attribute;
    actions::LevelStringValue value;
};

constexpr LevelStringFlag kLevelStringFlags[] = {
    {"goal_tokens", actions::LevelStringValue::kGoalTokens},
    {"goal_reward", actions::LevelStringValue::kGoalReward},
    {"expert_tokens", actions::LevelStringValue::kExpertTokens},
    {"expert_reward", actions::LevelStringValue::kExpertReward},
    {"master_tokens", actions::LevelStringValue::kMasterTokens},
    {"master_reward", actions::LevelStringValue::kMasterReward},
};

// Turns the choice made when the action was read into a number of the given level. The fast-time
// tier has no choice here. kNone, which stays when no flag was on, yields 0.
std::uint32_t levelNumber(const LevelRecord& level, actions::LevelStringValue value)
{
    using actions::LevelStringValue;
    switch (value) {
    case LevelStringValue::kGoalTokens:
        return level.tiers[kNormalTier].threshold;
    case LevelStringValue::kGoalReward:
        return level.tiers[kNormalTier].reward;
    case LevelStringValue::kExpertTokens:
        return level.tiers[kExpertTier].threshold;
    case LevelStringValue::kExpertReward:
        return level.tiers[kExpertTier].reward;
    case LevelStringValue::kMasterTokens:
        return level.tiers[kMasterTier].threshold;
    case LevelStringValue::kMasterReward:
        return level.tiers[kMasterTier].reward;
    case LevelStringValue::kNone:
        break;
    }
    return 0;
}

// The first level that is open and not yet passed; 0 when there is none.
std::int32_t firstLevelToPlay()
{
    // Without a levels section no result is found for any level, so the first unlocked one is
    // returned.
    const Levels* levels = activeSection<Levels>();
    for (std::uint32_t i = 0; i < levelCount(); ++i) {
        if (isLevelLockedForActiveProfile(i))
            continue;
        // A level without a result counts as not passed, just like one with a rank below
        // kRankPass. With levels 0 and 1 passed, 2 locked and 3 open but never played, the answer
        // is 3.
        const LevelResult* result = levels ? levels->findResult(static_cast<std::int32_t>(i)) : nullptr;
        if (!result || result->rank < kRankPass)
            return static_cast<std::int32_t>(i);
    }
    // The same value as for the first level itself, so a caller cannot tell "none left" from
    // "level 0".
    return 0;
}

} // namespace
} // namespace kesto

namespace kesto::actions {

int StartLevel::run(Context*, void**)
{
    // Looked up before anything is touched: without a level the running clock, the token mark and
    // levelInProgress stay as they were.
    const LevelRecord* level = currentLevelRecord(activeSection<Levels>());
    if (!level)
        return kActionDone;
    replaceGameClock(static_cast<int>(level->timeLimit), static_cast<int>(level->fastTime()), nullptr, true);
    // A profile without a token section still starts the level, only without a mark.
    if (auto* tokens = activeSection<profileSections::Tokens>())
        tokens->mark();
    levelInProgress = true;
    return kActionDone;
}

SetLevelString::SetLevelString(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId())
{
    // The table's order settles conflicts, not the order in the XML: with both expert_tokens and
    // goal_reward on, goal_reward wins because it stands earlier.
    for (const LevelStringFlag& flag : kLevelStringFlags) {
        if (getBoolAttribute(element, flag.attribute, false)) {
            value = flag.value;
            break;
        }
    }
}

int SetLevelString::run(Context* context, void**)
{
    const LevelRecord* level = currentLevelRecord(activeSection<Levels>());
    // The cast gives null both for an object that was not found and for one that is no string
    // sprite, so the check below covers the two cases.
    auto* sprite = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    if (!level || !sprite)
        return kActionDone;
    setNumberText(3, sprite, levelNumber(*level, value), u",", 0);
    sprite->showEntryText = true;
    return kActionDone;
}

SetLevelDisplay::SetLevelDisplay(const XmlElement* element)
    : name(element->readText("name")), current(getBoolAttribute(element, "current", false))
{
    // Levels count from 1 in the XML and from 0 in the code: "3" is kept as 2, and an absent
    // attribute reads as 0 and ends as -1.
    std::int32_t number = 0;
    element->readInt("level", number, 0);
    level = number - 1;
    element->readUnsigned("page_size", pageSize, 0);
}

int SetLevelDisplay::run(Context* context, void**)
{
    // The first level to play is worked out at each run, not when the action is read, so it
    // reflects the progress made by then. With "current" on, a "level" given beside it is ignored.
    fireEvent<EventSetLevelDisplayArgListType>(name.evaluate(*context), current ? firstLevelToPlay() : level,
                                               static_cast<std::int32_t>(pageSize));
    return kActionDone;
}

SelectLevel::SelectLevel(const XmlElement* element) : sprite(element->readText("sprite")) {}

int SelectLevel::run(Context* context, void**)
{
    // The sprite is resolved now, in this run's context, although the event itself waits for the
    // next dispatch.
    postEvent<EventSelectLevelArgListType>(sprite.resolve(*context));
    return kActionDone;
}

NextPreviousLevelDisplayPage::NextPreviousLevelDisplayPage(const XmlElement* element, bool forwardPage)
    : name(element->readText("name")), forward(forwardPage)
{
    element->readUnsigned("amount", amount, 0);
}

int NextPreviousLevelDisplayPage::run(Context* context, void**)
{
    // The amount carries no direction; the flag alone tells forward from back.
    fireEvent<EventLevelDisplayPageArgListType>(name.evaluate(*context), static_cast<std::int32_t>(amount),
                                                forward);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerLevelActions()
{
    using namespace actions;
    registerAction("start_level", createFromElement<StartLevel>);
    registerAction("set_level_string", createFromElement<SetLevelString>);
    registerAction("set_level_display", createFromElement<SetLevelDisplay>);
    registerAction("select_level", createFromElement<SelectLevel>);
    // Both page actions share one class and differ in a constructor argument that the XML does not
    // hold, so each needs a factory of its own in place of createFromElement.
    registerAction("next_level_display_page", [](const XmlElement* element) -> Action* {
        return new NextPreviousLevelDisplayPage(element, true);
    });
    registerAction("previous_level_display_page", [](const XmlElement* element) -> Action* {
        return new NextPreviousLevelDisplayPage(element, false);
    });
    registerAction("complete_level", createFromElement<CompleteLevel>);
    // Conditions are registered through the same call as plain actions.
    registerAction("if_level_locked", createFromElement<IfLevelLocked>);
    registerAction("if_level_complete", createFromElement<IfLevelComplete>);
}

} // namespace kesto
