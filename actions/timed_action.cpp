/*
 * Supplies the timed actions with their clock reading, eased progress, inverse duration, set
 * members and easing curve. Durations are kept as inverses, so that a step multiplies instead of
 * dividing.
 */
#include "actions/timed_action.h"

#include "core/clock.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"

#include <cmath>
#include <limits>
#include <string>

namespace kesto::actions {

std::uint32_t spriteClockNow(const Sprite* sprite)
{
    // A null sprite is accepted and, like one without a clock, is timed by the default clock.
    Clock* clock = sprite && sprite->clock ? sprite->clock : Clock::get("");
    return clock->now();
}

float timedProgress(EasingFunction easing, std::uint32_t elapsed, float inverse)
{
    float t = easing(elapsed, inverse);
    // Only the NaN case is replaced here; any other result of the easing function is passed on
    // unchanged.
    return std::isnan(t) ? 1.0f : t;
}

float infiniteInverse()
{
    return std::numeric_limits<float>::infinity();
}

float readInverseDuration(const XmlElement& element, float zeroInverse)
{
    std::uint32_t milliseconds = 0;
    element.readMilliseconds("duration", milliseconds, 0);
    // Zero is sorted out before the division. A duration of 500 milliseconds gives 0.002, so 250
    // elapsed milliseconds make 0.5, half the way.
    return milliseconds == 0 ? zeroInverse : 1.0f / static_cast<float>(milliseconds);
}

SpriteSetRef readMembers(const XmlElement& element, bool acceptsSet)
{
    std::string text = element.readText("sprite_set");
    if (acceptsSet) {
        std::string set = element.readText("set");
        if (!set.empty())
            text = set;
    }
    return SpriteSetRef(text);
}

EasingFunction readTimedEasing(const XmlElement& element)
{
    EasingFunction easing = easeLinear;
    element.readEasing(easing, easeLinear);
    return easing;
}

bool spriteIn(const Sprite* sprite, const SpriteContainer* container)
{
    return sprite && container && container->containsSprite(sprite);
}

} // namespace kesto::actions
