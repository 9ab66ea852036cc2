/*
 * Suspends a script list until a clock has advanced by a given length. The first run picks the
 * clock and the length, stores them with the start time in a pooled DelayState and puts that in
 * the slot. Later runs see the filled slot and only compare times; the one that finds the time
 * over gives the state back and clears the slot. cancel does the same for a delay cut short.
 */
#include "actions/delay_action.h"

#include "core/clock.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "script/record_pool.h"

#include <cmath>
#include <string>

namespace kesto::actions {
namespace {

struct DelayState {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    Clock* clock = nullptr;
};

RecordPool<DelayState>& delayStatePool()
{
    static RecordPool<DelayState> pool;
    return pool;
}

// Seconds as whole milliseconds truncated toward zero in 64 bits, of which
// the low 32 are kept; a value that is not a number counts as 0 and one
// beyond the 64-bit range is held to it.
std::uint32_t delayMilliseconds(float seconds)
{
    double milliseconds = std::trunc(static_cast<double>(seconds) * 1000.0);
    // The limit lies just under 2 to the power 63, so the cast below stays in range even for
    // infinity.
    constexpr double kLimit = 9.0e18;
    if (std::isnan(milliseconds))
        milliseconds = 0.0;
    else if (!(std::fabs(milliseconds) < kLimit))
        milliseconds = std::copysign(kLimit, milliseconds);
    // Negative lengths wrap to very long ones: -1 second becomes -1000 and is kept as 4294966296.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(milliseconds));
}

} // namespace

Delay::Delay(const XmlElement* element)
    : sprite(element->readText("sprite")), clock(element->readText("clock")),
      attribute(element->readText("attribute")), hasSprite(element->findAttribute("sprite") != nullptr),
      hasAttribute(element->findAttribute("attribute") != nullptr)
{
    element->readMilliseconds("amount", length, 0);
    modifier.parse(element->findAttribute("modifier"));
    int inverted = 0;
    element->readInt("invert", inverted, 0);
    invert = inverted != 0;
}

std::size_t Delay::stateCount()
{
    return delayStatePool().takenCount();
}

std::uint32_t Delay::attributeLength(Sprite* target, const Context& context) const
{
    float value = target->attribute(attribute.evaluate(context));
    // The small addend lets a value of 0 give about 10000 seconds instead of a division by zero.
    if (invert)
        value = 1.0f / (value + 0.0001f);
    return delayMilliseconds(modifier.apply(value));
}

int Delay::run(Context* context, void** slot)
{
    if (auto* state = static_cast<DelayState*>(*slot)) {
        // With start 1000 and length 1500 this suspends at 2499 and ends at 2500. A length of 0
        // ends on the second run.
        if (state->clock->now() - state->start < state->length)
            return kActionSuspend;
        delayStatePool().give(state);
        *slot = nullptr;
        return kActionDone;
    }
    Sprite* target = nullptr;
    if (hasSprite || hasAttribute) {
        target = sprite.resolve(*context);
        if (!target)
            return kActionDone;
    }
    // A named sprite without a clock gets the default clock, and "clock" is then ignored.
    Clock* timer = hasSprite && target->clock ? target->clock : Clock::get(hasSprite ? "" : clock.evaluate(*context));
    DelayState* state = delayStatePool().take();
    state->start = timer->now();
    state->length = hasAttribute ? attributeLength(target, *context) : length;
    state->clock = timer;
    *slot = state;
    return kActionSuspend;
}

void Delay::cancel(Context*, void** slot)
{
    delayStatePool().give(static_cast<DelayState*>(*slot));
    *slot = nullptr;
}

} // namespace kesto::actions
