#pragma once

#include "core/easing.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite_set.h"
#include "script/watched.h"

#include <cstdint>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct Context;
struct XmlElement;

// What the timed actions (moves, fades, turns) share: their time runs on the
// clock of the sprite they act on, their progress follows an easing curve,
// and the members of an optional sprite set go along with the main sprite.
namespace actions {

// The sprite's clock now; a sprite without a clock of its own runs on the
// default clock.
std::uint32_t spriteClockNow(const Sprite* sprite);

// The eased progress after `elapsed` milliseconds of a run whose inverse
// duration is `inverse`. A zero duration held as an infinite inverse is
// complete at once, even before any time has passed (0 x infinity is not a
// number and counts as the end).
float timedProgress(EasingFunction easing, std::uint32_t elapsed, float inverse);

// from + t x (to - from), in single precision.
inline float fadeValue(float from, float to, float t)
{
    return from + t * (to - from);
}

// "duration" in seconds as an inverse duration: 1 / duration, or for a zero
// duration `zeroInverse` (-1 for the actions that finish a zero duration at
// their start, infinity for those that finish it at their first step).
float readInverseDuration(const XmlElement& element, float zeroInverse);
// The inverse that marks a zero duration finished at the first step.
float infiniteInverse();

// "sprite_set"; with `acceptsSet`, a "set" that is present and not empty
// takes its place.
SpriteSetRef readMembers(const XmlElement& element, bool acceptsSet);

// "easing", linear when absent.
EasingFunction readTimedEasing(const XmlElement& element);

// One member of a timed action's sprite set. A member destroyed while the
// action runs drops out: its watch becomes null and it is skipped.
struct TimedMember {
    Watched<Sprite> sprite;
};

// Enters every sprite of the set the reference names in the context (none
// when it is empty or names no set), each made by fill(entry, sprite). The
// vector is sized once, so that the steps allocate nothing.
template <class Entry, class Fill>
void enterMembers(const SpriteSetRef& members, const Context& context, std::vector<Entry>& out, Fill fill)
{
    SpriteSet* set = members.isEmpty() ? nullptr : members.resolve(context);
    if (!set)
        return;
    out.reserve(set->entries.size());
    for (const SpriteSet::Entry& entry : set->entries) {
        if (!entry.sprite)
            continue;
        out.emplace_back();
        out.back().sprite = entry.sprite;
        fill(out.back(), entry.sprite);
    }
}

// Whether the sprite (null: none) lies in the container.
bool spriteIn(const Sprite* sprite, const SpriteContainer* container);

// Whether a member still there lies in the container.
template <class Entry>
bool membersIn(const std::vector<Entry>& members, const SpriteContainer* container)
{
    for (const Entry& member : members)
        if (spriteIn(member.sprite, container))
            return true;
    return false;
}

} // namespace actions
} // namespace kesto
