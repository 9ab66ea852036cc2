#include "screen_items/level_display.h"

#include "core/event.h"
#include "script/action_runs.h"
#include "state/game_clock_actions.h"
#include "state/level_events.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/profile.h"

#include <limits>
#include <utility>

namespace kesto::screenItems {

LevelDisplay::LevelDisplay(std::string displayName, SpriteContainer* layer, std::vector<LevelSlot> levelSlots)
    : name(std::move(displayName)), slots(std::move(levelSlots)), layer_(layer)
{
    Event<EventSelectLevelArgListType>::connect(this, &LevelDisplay::onSelectLevel, selectId_);
    Event<EventLevelDisplayPageArgListType>::connect(this, &LevelDisplay::onLevelDisplayPage, pageId_);
    Event<EventSetLevelDisplayArgListType>::connect(this, &LevelDisplay::onSetLevelDisplay, setId_);
    buildPage();
}

LevelDisplay::~LevelDisplay()
{
    Event<EventSelectLevelArgListType>::disconnect(selectId_);
    Event<EventLevelDisplayPageArgListType>::disconnect(pageId_);
    Event<EventSetLevelDisplayArgListType>::disconnect(setId_);
}

void LevelDisplay::buildPage()
{
    std::uint32_t index = pageStart;
    for (LevelSlot& slot : slots) {
        slot.levelIndex = index < levelCount() ? static_cast<std::int32_t>(index) : -1;
        ++index;
    }
}

void LevelDisplay::onSelectLevel(const EventSelectLevelArgListType& args)
{
    LevelSlot* slot = slotShowing(args.sprite);
    auto* levels = activeSection<profileSections::Levels>();
    if (!slot || slot->levelIndex == -1 || !levels)
        return;
    levels->currentLevel = slot->levelIndex;
    const LevelRecord* level = currentLevelRecord(levels);
    if (!level)
        return;
    replaceGameClock(static_cast<int>(level->timeLimit), static_cast<int>(level->fastTime()), nullptr, false);
    if (level->selectActions)
        runActionList(Context{layer_, nullptr, nullptr}, nullptr, nullptr, level->selectActions, nullptr);
}

// Forward stops at the last level; back stops at the first. A move past the
// largest start stops there rather than wrapping round to an earlier page.
void LevelDisplay::onLevelDisplayPage(const EventLevelDisplayPageArgListType& args)
{
    if (!addresses(args.name))
        return;
    std::uint32_t amount = args.amount != 0 ? static_cast<std::uint32_t>(args.amount) : slotCount();
    if (args.forward) {
        constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t moved = amount > kLargest - pageStart ? kLargest : pageStart + amount;
        // With no levels at all, the move stands.
        std::uint32_t last = levelCount() - 1;
        pageStart = moved < last ? moved : last;
    } else {
        pageStart = pageStart < amount ? 0 : pageStart - amount;
    }
    buildPage();
}

void LevelDisplay::onSetLevelDisplay(const EventSetLevelDisplayArgListType& args)
{
    if (!addresses(args.name))
        return;
    std::int32_t level = args.level;
    if (level == -1) {
        const auto* levels = activeSection<profileSections::Levels>();
        level = levels ? levels->currentLevel : -1;
    }
    // No current level, and any other level below the first, is the first.
    if (level < 0)
        level = 0;
    // A page size written negative counts as none given.
    std::uint32_t pageSize = args.pageSize > 0 ? static_cast<std::uint32_t>(args.pageSize) : slotCount();
    if (pageSize != 0)
        pageStart = static_cast<std::uint32_t>(level) / pageSize * pageSize;
    buildPage();
}

bool LevelDisplay::addresses(const std::string& eventName) const
{
    return eventName.empty() || eventName == name;
}

LevelSlot* LevelDisplay::slotShowing(const Sprite* sprite)
{
    if (!sprite)
        return nullptr;
    for (LevelSlot& slot : slots) {
        const Sprite* shown[] = {slot.name,   slot.display,  slot.description, slot.timeLimit,
                                 slot.reward, slot.fastTime, slot.fastReward};
        for (const Sprite* candidate : shown)
            if (candidate == sprite)
                return &slot;
    }
    return nullptr;
}

} // namespace kesto::screenItems
