/*
 * Holds the table of game levels and decides which of them are open to a player. Three
 * function-local lists, handed out by reference, carry the levels, the placeholders and the
 * inherited requirements; a level is identified by its position in the first. A lock test walks
 * one level's requirements and checks them against the profile sections it is given, looking level
 * names up in that same list. The shutdown hook empties the three lists.
 */
#include "state/level_record.h"

#include "core/app_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "state/flags_section.h"
#include "state/inventory_section.h"
#include "state/levels_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"

namespace kesto {
namespace {

// A null section fails the tests that read it, except kFlagCleared: with no flags section no flag
// counts as set, so that requirement is met.
bool requirementMet(const LevelRequirement& requirement, const profileSections::Levels* levels,
                    const profileSections::Flags* flags, const profileSections::Inventory* inventory,
                    const profileSections::Tokens* tokens)
{
    switch (requirement.kind) {
    case LevelRequirementKind::kInventoryItem:
        return inventory && inventory->count(requirement.name) >= 1;
    case LevelRequirementKind::kInventoryGroup:
        return inventory && inventory->hasGroup(requirement.name, 1);
    case LevelRequirementKind::kFlagSet:
        return flags && flags->isSet(requirement.name);
    case LevelRequirementKind::kFlagCleared:
        return !(flags && flags->isSet(requirement.name));
    case LevelRequirementKind::kTokens:
        return tokens && tokens->available() >= requirement.amount;
    case LevelRequirementKind::kLevelPassed: {
        // A name that is not in the list gives -1 and so an unmet requirement, as does a level
        // without a result. Expert and master count as passed too, since the ranks are ordered.
        std::int32_t index = findLevel(requirement.name);
        const LevelResult* result = levels && index >= 0 ? levels->findResult(index) : nullptr;
        return result && result->rank >= kRankPass;
    }
    case LevelRequirementKind::kLevelsPassedCount:
        return levels && levels->countAtLeast(kRankPass) >= requirement.amount;
    }
    return false;
}

} // namespace

std::vector<LevelRecord>& levelList()
{
    // Built on the first call, so code running during static initialization can use it. Pointers
    // to its records may dangle once the list grows or is cleared.
    static std::vector<LevelRecord> levels;
    return levels;
}

std::vector<LevelRecord>& placeholderLevelList()
{
    static std::vector<LevelRecord> placeholders;
    return placeholders;
}

std::vector<LevelRequirement>& inheritedRequirements()
{
    static std::vector<LevelRequirement> requirements;
    return requirements;
}

std::int32_t findLevel(const std::string& name)
{
    const std::vector<LevelRecord>& levels = levelList();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::uint32_t levelCount()
{
    return static_cast<std::uint32_t>(levelList().size());
}

const LevelRecord* currentLevelRecord(const profileSections::Levels* levels)
{
    // With an empty list even the default currentLevel of 0 is out of range and gives null.
    if (!levels || levels->currentLevel < 0 || static_cast<std::uint32_t>(levels->currentLevel) >= levelCount())
        return nullptr;
    return &levelList()[static_cast<std::size_t>(levels->currentLevel)];
}

bool isLevelLocked(std::uint32_t index, const profileSections::Levels* levels, const profileSections::Flags* flags,
                   const profileSections::Inventory* inventory, const profileSections::Tokens* tokens)
{
    // The first unmet requirement locks the level; a level without requirements is open.
    for (const LevelRequirement& requirement : levelList()[index].requirements)
        if (!requirementMet(requirement, levels, flags, inventory, tokens))
            return true;
    return false;
}

bool isLevelLockedForActiveProfile(std::uint32_t index)
{
    return isLevelLocked(index, activeSection<profileSections::Levels>(), activeSection<profileSections::Flags>(),
                         activeSection<profileSections::Inventory>(), activeSection<profileSections::Tokens>());
}

std::int32_t parseRankLetter(const char* text, std::int32_t defaultRank)
{
    // Null text is treated as an empty string and takes the default. Only the first letter counts,
    // so "pass" and "P" both give kRankPass.
    switch (text ? text[0] : '\0') {
    case 'e':
    case 'E':
        return kRankExpert;
    case 'f':
    case 'F':
        return kRankFail;
    case 'm':
    case 'M':
        return kRankMaster;
    case 'p':
    case 'P':
        return kRankPass;
    default:
        return defaultRank;
    }
}

void connectLevelHooks()
{
    connectForProcess<EventShutdownArgListType>([](const EventShutdownArgListType&) {
        // The static vectors outlive this event, so without the clears their references to the
        // action lists would last until the process exits. Afterwards levelCount gives 0 and
        // findLevel gives -1.
        levelList().clear();
        placeholderLevelList().clear();
        inheritedRequirements().clear();
    });
}

} // namespace kesto
