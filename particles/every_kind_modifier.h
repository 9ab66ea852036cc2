#pragma once

#include "particles/particle_modifier.h"

#include <vector>

namespace kesto {

// A modifier that treats the particles of every emitter kind alike: the four
// per-kind operations all run Derived's
//   template <class Record> void apply(std::vector<Record>&, float seconds, float stepFactor)
// so each loop is still compiled for its record type. The operations are
// defined in every_kind_modifier_definitions.h, which only the modifier's own
// source includes, next to an explicit instantiation for the modifier: other
// sources then call them without needing apply's definition.
template <class Derived, class Base = ParticleModifier>
class EveryKindModifier : public Base {
public:
    using Base::Base;

    void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) override;
    void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float stepFactor) override;
    void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float stepFactor) override;
    void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float stepFactor) override;
};

} // namespace kesto
