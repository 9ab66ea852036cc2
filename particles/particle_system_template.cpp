#include "particles/particle_system_template.h"

namespace kesto {

// Particle system documents are not read yet, so none is loaded.
ParticleSystemTemplate* findParticleSystemTemplate(const std::string&)
{
    return nullptr;
}

} // namespace kesto
