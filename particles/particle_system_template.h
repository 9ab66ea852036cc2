#pragma once

#include <string>

namespace kesto {

// A particle system as its ".kps" document describes it, shared by the
// instances that play it.
class ParticleSystemTemplate;

// The particle system loaded under exactly that name; null when none is.
ParticleSystemTemplate* findParticleSystemTemplate(const std::string& name);

} // namespace kesto
