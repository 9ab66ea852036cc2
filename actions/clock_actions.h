#pragma once

#include "script/action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions on the named clocks and random streams, and the commands to
// the credits rolls.
namespace actions {

// "pause": pauses the clock "clock" (the default clock when empty); each
// pause needs its own resume.
class Pause : public Action {
public:
    explicit Pause(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression clock;
};

// "resume": undoes one pause of the clock, or all of them with "force"; the
// paused span does not count in the clock's time.
class Resume : public Action {
public:
    explicit Resume(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression clock;
    bool force;
};

// "reseed": restarts the random stream "generator" (the default stream when
// empty) from a new seed: the default clock's time with "use_clock", else
// "seed". A seed of 0 keeps the old one, so the stream repeats its numbers.
class Reseed : public Action {
public:
    explicit Reseed(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression generator;
    bool useClock;
    std::uint32_t seed = 0;
};

// "start_credits": every credits roll goes back to its first line.
class StartCredits : public Action {
public:
    explicit StartCredits(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "next_credit": every credits roll shows its next line.
class NextCredit : public Action {
public:
    explicit NextCredit(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "stop_credits": every credits roll stops.
class StopCredits : public Action {
public:
    explicit StopCredits(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

} // namespace actions

// Registers the clock, random and credits actions.
void registerClockActions();

} // namespace kesto
