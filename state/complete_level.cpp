#include "core/app_lifetime.h"
#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/xml_element.h"
#include "script/action_runs.h"
#include "state/level_actions.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"

namespace kesto {
namespace {

// The best rank whose goal the gains reach; a goal of 0 is no goal, so a
// level without any judges every finish a fail.
std::int32_t rankOfGains(const LevelRecord& level, std::uint32_t gained)
{
    auto reached = [&](RewardTierIndex tier) {
        std::uint32_t goal = level.tiers[tier].threshold;
        return goal != 0 && gained >= goal;
    };
    if (reached(kMasterTier))
        return kRankMaster;
    if (reached(kExpertTier))
        return kRankExpert;
    if (reached(kNormalTier))
        return kRankPass;
    return kRankFail;
}

void payTier(profileSections::Tokens& tokens, const RewardTier& tier)
{
    tokens.add(tier.reward, tier.type);
}

// Every tier the finish earns pays, even a reward of 0. A fast time of 0
// never pays: no time is below it.
void payRewards(profileSections::Tokens& tokens, const LevelRecord& level, std::int32_t rank, std::uint32_t time)
{
    if (time < level.fastTime())
        payTier(tokens, level.tiers[kFastTier]);
    payTier(tokens, level.tiers[kNormalTier]);
    if (rank >= kRankExpert)
        payTier(tokens, level.tiers[kExpertTier]);
    if (rank >= kRankMaster)
        payTier(tokens, level.tiers[kMasterTier]);
}

std::int32_t givenRank(const XmlElement* element)
{
    if (getBoolAttribute(element, "expert", false))
        return kRankExpert;
    if (getBoolAttribute(element, "passed", false))
        return kRankPass;
    return parseRankLetter(element->findAttribute("rank"), kRankNone);
}

} // namespace
} // namespace kesto

namespace kesto::actions {

CompleteLevel::CompleteLevel(const XmlElement* element) : rank(givenRank(element)) {}

int CompleteLevel::run(Context* context, void**)
{
    auto* levels = activeSection<profileSections::Levels>();
    auto* tokens = activeSection<profileSections::Tokens>();
    const LevelRecord* level = currentLevelRecord(levels);
    if (!level || !tokens)
        return kActionDone;
    std::int32_t judged = rank != kRankNone ? rank : rankOfGains(*level, tokens->gainedSinceMark());
    const Timer* clock = App::gameClock();
    std::uint32_t time = clock ? clock->elapsed() : 0;
    if (judged >= kRankPass)
        payRewards(*tokens, *level, judged, time);
    levels->recordResult(LevelResult{levels->currentLevel, judged, time, tokens->gainedSinceMark()});
    const SharedPtr<ActionList>& list = judged >= kRankPass ? level->passActions : level->failActions;
    // Nothing of the record is read once the list has started: a list that
    // reads more level data may move the records.
    if (list)
        runActionList(*context, nullptr, nullptr, list, nullptr);
    levelInProgress = false;
    return kActionDone;
}

} // namespace kesto::actions
