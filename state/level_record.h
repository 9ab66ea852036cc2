#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

namespace profileSections {
class Flags;
class Inventory;
class Levels;
class Tokens;
} // namespace profileSections

// The ranks a level result can reach, worst first.
enum LevelRank : std::int32_t {
    kRankNone = 0,
    kRankFail = 1,
    kRankPass = 2,
    kRankExpert = 3,
    kRankMaster = 4,
};

// What a requirement tests, by the name of its element.
enum class LevelRequirementKind : std::int32_t {
    kInventoryItem = 0,
    kInventoryGroup = 1,
    kFlagSet = 2,
    kFlagCleared = 3,
    kTokens = 4,
    // An element of another name that names a level: that level passed.
    kLevelPassed = 5,
    // An element of another name without one: that many levels passed.
    kLevelsPassedCount = 6,
};

struct LevelRequirement {
    LevelRequirementKind kind = LevelRequirementKind::kInventoryItem;
    std::uint32_t amount = 0;
    std::string name;
};

// One of a level's four goals with the tokens it pays.
struct RewardTier {
    std::uint32_t threshold = 0;
    std::uint32_t reward = 0;
    std::string type;
};

// The tiers in the order a record keeps them; the fast tier's threshold is a
// time in ms, the others are token counts.
enum RewardTierIndex : std::size_t {
    kNormalTier,
    kFastTier,
    kExpertTier,
    kMasterTier,
    kTierCount,
};

// One level of the game data. Times are whole milliseconds.
struct LevelRecord {
    std::string name;
    // The object reference of the picture a level display shows.
    std::string display;
    // A string-table key.
    std::string description;
    std::uint32_t timeLimit = 0;
    std::array<RewardTier, kTierCount> tiers;
    // All must be met for the level to be unlocked.
    std::vector<LevelRequirement> requirements;
    SharedPtr<ActionList> selectActions;
    SharedPtr<ActionList> passActions;
    SharedPtr<ActionList> failActions;

    std::uint32_t fastTime() const { return tiers[kFastTier].threshold; }
};

// The levels in document order; a level's position is its index.
std::vector<LevelRecord>& levelList();
// Records of the other children of the level data, shown by level displays in
// slots that have no level.
std::vector<LevelRecord>& placeholderLevelList();
// The requirements every record read later starts from.
std::vector<LevelRequirement>& inheritedRequirements();

// The first level of exactly that name; -1 when none has it.
std::int32_t findLevel(const std::string& name);
std::uint32_t levelCount();
// The level at the section's current level; null when that is no index of
// the list.
const LevelRecord* currentLevelRecord(const profileSections::Levels* levels);
// Whether a requirement of the level is not met; sections that are missing
// meet nothing that needs them. The index must be below levelCount().
bool isLevelLocked(std::uint32_t index, const profileSections::Levels* levels, const profileSections::Flags* flags,
                   const profileSections::Inventory* inventory, const profileSections::Tokens* tokens);
// isLevelLocked with the active profile's sections.
bool isLevelLockedForActiveProfile(std::uint32_t index);
// A rank by the first letter of its name; the default for any other text.
std::int32_t parseRankLetter(const char* text, std::int32_t defaultRank);

// The resource item "level_data".
void registerLevelDataItem();
// Lets the levels' action lists go at shutdown, while the script still runs.
void connectLevelHooks();

} // namespace kesto
