/*
 * Answers two script conditions: whether a level is locked for the active profile, and whether
 * levels have reached a rank. Both find their level anew at each test, so a name expression
 * follows the context. What leads to no level tests false, so a false if_level_locked does not
 * prove that the level exists.
 */
#include "core/xml_element.h"
#include "state/level_actions.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/profile.h"

namespace kesto {
namespace {

// The level a condition names: by "name" when it has one, else by "index";
// -1 for a name no level has, as for the index written -1.
std::int32_t namedLevel(const NameExpression& name, bool hasName, std::uint32_t index, const Context& context)
{
    return hasName ? findLevel(name.evaluate(context)) : static_cast<std::int32_t>(index);
}

} // namespace
} // namespace kesto

namespace kesto::actions {

IfLevelLocked::IfLevelLocked(const XmlElement* element)
    : ConditionalAction(element), name(element->readText("name")),
      hasName(element->findAttribute("name") != nullptr)
{
    element->readUnsigned("index", index, 0);
}

bool IfLevelLocked::test(Context* context)
{
    std::int32_t level = namedLevel(name, hasName, index, *context);
    // The range is checked before the lock is asked, so only valid indices get through. Any other
    // negative number fails too: -2 becomes 4294967294 when cast.
    return level != -1 && static_cast<std::uint32_t>(level) < levelCount() &&
           isLevelLockedForActiveProfile(static_cast<std::uint32_t>(level));
}

IfLevelComplete::IfLevelComplete(const XmlElement* element)
    : ConditionalAction(element), name(element->readText("name")),
      hasName(element->findAttribute("name") != nullptr),
      rank(parseRankLetter(element->findAttribute("rank"), kRankPass))
{
    element->readUnsigned("index", index, 0);
    element->readUnsigned("count", count, 0);
}

bool IfLevelComplete::test(Context* context)
{
    const auto* levels = activeSection<profileSections::Levels>();
    if (!levels)
        return false;
    // A count overrides name and index: with 3, any three levels at the rank or better will do.
    if (count != 0)
        return levels->countAtLeast(rank) >= count;
    std::int32_t level = namedLevel(name, hasName, index, *context);
    if (level == -1)
        return false;
    const LevelResult* result = levels->findResult(level);
    // A level without a result has reached no rank, not even the lowest.
    return result && result->rank >= rank;
}

} // namespace kesto::actions
