/*
 * Turns the children of a "level_data" element into level records and appends them to the shared
 * lists. Each child is read whole by readLevel, which starts from the requirements gathered so far
 * and may add to them for the levels that follow. The order of elements and of documents therefore
 * decides what a level requires. Children named "level" go to the level list, those of other names
 * to the placeholder list.
 */
#include "core/bool_attribute.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "state/level_record.h"

#include <cstring>

namespace kesto {
namespace {

// The attributes of one reward tier, in the order of RewardTierIndex.
struct TierAttributes {
    const char* threshold;
    const char* reward;
    const char* type;
    // Chooses how the threshold is read: as a time in milliseconds or as a plain count.
    bool thresholdIsTime;
};

// readLevel uses one index for this table and for the record's tiers, so a row out of order would
// put its values into another tier.
constexpr TierAttributes kTierAttributes[kTierCount] = {
    {"goal", "reward", "reward_type", false},
    {"fast_time", "fast_reward", "fast_type", true},
    {"expert_goal", "expert_reward", "expert_type", false},
    {"master_goal", "master_reward", "master_type", false},
};

LevelRequirementKind requirementKind(const XmlElement* element)
{
    struct Named {
        const char* element;
        LevelRequirementKind kind;
    };
    static constexpr Named kNamedKinds[] = {
        {"inventory_item", LevelRequirementKind::kInventoryItem},
        {"inventory_group", LevelRequirementKind::kInventoryGroup},
        {"flag_set", LevelRequirementKind::kFlagSet},
        {"flag_cleared", LevelRequirementKind::kFlagCleared},
        {"tokens", LevelRequirementKind::kTokens},
    };
    // The element's name is tried first, and a name not in the table is no error: with a "name"
    // attribute it requires that one level passed, without it a number of passed levels. A
    // "flag_set" that also has a "name" stays a flag test.
    for (const Named& named : kNamedKinds)
        if (std::strcmp(element->name, named.element) == 0)
            return named.kind;
    return element->findAttribute("name") ? LevelRequirementKind::kLevelPassed
                                          : LevelRequirementKind::kLevelsPassedCount;
}

// The attribute that names what the requirement tests, by its kind.
const char* requirementNameAttribute(LevelRequirementKind kind)
{
    switch (kind) {
    case LevelRequirementKind::kInventoryItem:
        return "item";
    case LevelRequirementKind::kInventoryGroup:
        return "group";
    case LevelRequirementKind::kFlagSet:
    case LevelRequirementKind::kFlagCleared:
        return "flag";
    case LevelRequirementKind::kLevelPassed:
        return "name";
    default:
        // The kinds that compare an amount have no name to read, and their requirement's name
        // stays empty.
        return nullptr;
    }
}

LevelRequirement readRequirement(const XmlElement* element)
{
    LevelRequirement requirement;
    requirement.kind = requirementKind(element);
    if (const char* attribute = requirementNameAttribute(requirement.kind))
        requirement.name = element->readText(attribute);
    // Written signed; a negative amount wraps to one no count reaches.
    std::int32_t amount = 0;
    if (requirement.kind == LevelRequirementKind::kTokens)
        element->readInt("amount", amount, 0);
    else if (requirement.kind == LevelRequirementKind::kLevelsPassedCount)
        element->readInt("count", amount, 0);
    // An amount written as -1 becomes 4294967295. Kinds that read no amount keep 0.
    requirement.amount = static_cast<std::uint32_t>(amount);
    return requirement;
}

// A requirement without "this_level_only" also binds every level read after
// this one, in this and in every later level data.
void readRequirements(const XmlElement* element, LevelRecord& record)
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        LevelRequirement requirement = readRequirement(child);
        // Say the first level lists A and, with "this_level_only", B, and the second lists C. The
        // first then requires A and B, the second A and C, and a third without a list of its own
        // also A and C.
        record.requirements.push_back(requirement);
        if (!getBoolAttribute(child, "this_level_only", false))
            inheritedRequirements().push_back(requirement);
    }
}

SharedPtr<ActionList> listOf(const XmlElement* element)
{
    // A missing element gives a null list, not an empty one.
    return element ? makeActionList(element, true) : SharedPtr<ActionList>();
}

LevelRecord readLevel(const XmlElement* element)
{
    LevelRecord record;
    record.name = element->readText("name");
    record.display = element->readText("display");
    record.description = element->readText("description");
    element->readMilliseconds("time_limit", record.timeLimit, 0);
    for (std::size_t i = 0; i < kTierCount; ++i) {
        const TierAttributes& names = kTierAttributes[i];
        RewardTier& tier = record.tiers[i];
        if (names.thresholdIsTime)
            element->readMilliseconds(names.threshold, tier.threshold, 0);
        else
            element->readUnsigned(names.threshold, tier.threshold, 0);
        element->readUnsigned(names.reward, tier.reward, 0);
        tier.type = element->readText(names.type);
    }
    // Copied before the level's own requirements are read. readRequirements appends to both lists,
    // so a later copy would enter the lasting ones twice.
    record.requirements = inheritedRequirements();
    const XmlElement* requirements = element->findChild("requirements");
    if (requirements)
        readRequirements(requirements, record);
    // These pointers are kept for the test at the end, where presence counts and not content: even
    // an empty "pass_actions" stops the level's children from being taken as its select actions.
    const XmlElement* select = element->findChild("select_actions");
    const XmlElement* pass = element->findChild("pass_actions");
    const XmlElement* fail = element->findChild("fail_actions");
    record.selectActions = listOf(select);
    record.passActions = listOf(pass);
    record.failActions = listOf(fail);
    // A level that holds its actions directly runs them when selected.
    if (!requirements && !select && !pass && !fail && element->firstChild)
        record.selectActions = listOf(element);
    return record;
}

// Keeps nothing in the slot: every call reads the element again and appends
// its levels once more.
bool beginLevelData(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    std::size_t children = 0;
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        ++children;
    // Placeholders are counted too, so the room may exceed the need, but the level list does not
    // have to grow again during the loop.
    levelList().reserve(levelList().size() + children);
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        // Read before the name is looked at, so a placeholder inherits requirements and hands its
        // own on just as a level does.
        LevelRecord record = readLevel(child);
        if (std::strcmp(child->name, "level") == 0)
            levelList().push_back(std::move(record));
        else
            placeholderLevelList().push_back(std::move(record));
    }
    return false;
}

} // namespace

void registerLevelDataItem()
{
    ElementRegistry::registerElement("level_data", resourceItemRegistry(), beginLevelData, nullptr, false);
}

} // namespace kesto
