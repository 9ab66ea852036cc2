/*
 * Carries out script commands on named clocks, random streams and credits rolls, each finished
 * within one run. Clock and stream names are evaluated at each run, while flags and the seed are
 * fixed when the action is built. The credits actions hold no data and only fire events.
 */
#include "actions/clock_actions.h"

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "screen_items/credits_roll_events.h"
#include "script/action_registry.h"

namespace kesto::actions {

Pause::Pause(const XmlElement* element) : clock(element->readText("clock")) {}

int Pause::run(Context* context, void**)
{
    Clock::get(clock.evaluate(*context))->pause();
    return kActionDone;
}

Resume::Resume(const XmlElement* element)
    : clock(element->readText("clock")), force(getBoolAttribute(element, "force", false))
{
}

int Resume::run(Context* context, void**)
{
    Clock::get(clock.evaluate(*context))->resume(force);
    return kActionDone;
}

Reseed::Reseed(const XmlElement* element)
    : generator(element->readText("generator")), useClock(getBoolAttribute(element, "use_clock", false))
{
    element->readUnsigned("seed", seed, 0);
}

int Reseed::run(Context* context, void**)
{
    // With "use_clock" a written "seed" is ignored. A clock reading of 0 is passed on just as a
    // written 0 would be.
    std::uint32_t value = useClock ? Clock::get("")->now() : seed;
    RandomStream::get(generator.evaluate(*context))->reseed(value);
    return kActionDone;
}

int StartCredits::run(Context*, void**)
{
    // No roll is named, so the script cannot address a single one.
    fireEvent<EventRollCreditsStartArgListType>(0);
    return kActionDone;
}

int NextCredit::run(Context*, void**)
{
    fireEvent<EventRollCreditsLineArgListType>(0);
    return kActionDone;
}

int StopCredits::run(Context*, void**)
{
    fireEvent<EventRollCreditsStopArgListType>(0);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerClockActions()
{
    using namespace actions;
    // All six classes can be built from the element alone, which lets them share one creator
    // template.
    registerAction("pause", createFromElement<Pause>);
    registerAction("resume", createFromElement<Resume>);
    registerAction("reseed", createFromElement<Reseed>);
    registerAction("start_credits", createFromElement<StartCredits>);
    registerAction("next_credit", createFromElement<NextCredit>);
    registerAction("stop_credits", createFromElement<StopCredits>);
}

} // namespace kesto
