#include "scene/sprites/string_sprite.h"
#include "screen_items/profile_display.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/profile.h"

namespace kesto {
namespace {

using profileSections::Levels;

// The number of levels passed or better; none, or an empty slot, shows the
// sprite's own text.
void showLevelsPassed(const Profile* profile, Sprite* sprite, void*)
{
    const Levels* levels = sectionOf<Levels>(profile);
    std::uint32_t passed = levels ? levels->countAtLeast(kRankPass) : 0;
    if (passed != 0)
        screenItems::showFieldNumber(sprite, passed);
    else
        screenItems::showFieldOwnText(sprite);
}

// The level after the highest one passed, counted from 1: an empty slot
// starts at level 1, while a profile that has passed nothing shows the
// sprite's own text.
void showCurrentLevel(const Profile* profile, Sprite* sprite, void*)
{
    if (!profile) {
        screenItems::showFieldNumber(sprite, 1);
        return;
    }
    const Levels* levels = sectionOf<Levels>(profile);
    std::int32_t highest = levels ? levels->highestPassedIndex() : -1;
    if (highest < 0)
        screenItems::showFieldOwnText(sprite);
    else
        screenItems::showFieldNumber(sprite, static_cast<std::uint32_t>(highest) + 1);
}

} // namespace

void registerLevelFields()
{
    int stringKind = StringSprite::registeredKindId();
    screenItems::registerProfileField("levels_passed", stringKind, showLevelsPassed);
    screenItems::registerProfileField("current_level", stringKind, showCurrentLevel);
}

} // namespace kesto
