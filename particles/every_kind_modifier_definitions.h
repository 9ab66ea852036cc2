/*
 * Routes the four per-kind update operations into the single apply template of the derived
 * modifier, passing records, seconds and step factor through unchanged.
 */
#pragma once

// Included by the source of each modifier built on EveryKindModifier, which
// then instantiates it: template class EveryKindModifier<TheModifier>;

#include "particles/every_kind_modifier.h"

namespace kesto {

template <class Derived, class Base>
void EveryKindModifier<Derived, Base>::updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds,
                                                            float stepFactor)
{
    // The cast costs no run-time lookup and compiles only if Derived really inherits from this
    // specialization. Derived's apply must be accessible from here and defined in the source that
    // instantiates the class, or the instantiation leaves an unresolved symbol.
    static_cast<Derived&>(*this).apply(records, seconds, stepFactor);
}

template <class Derived, class Base>
void EveryKindModifier<Derived, Base>::updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds,
                                                            float stepFactor)
{
    static_cast<Derived&>(*this).apply(records, seconds, stepFactor);
}

template <class Derived, class Base>
void EveryKindModifier<Derived, Base>::updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds,
                                                            float stepFactor)
{
    static_cast<Derived&>(*this).apply(records, seconds, stepFactor);
}

template <class Derived, class Base>
void EveryKindModifier<Derived, Base>::updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds,
                                                            float stepFactor)
{
    static_cast<Derived&>(*this).apply(records, seconds, stepFactor);
}

} // namespace kesto
