#include "particles/particle_registration.h"

#include "particles/particle_system_template.h"
#include "scene/script/existence_kinds.h"

#include <string>

namespace kesto {

void registerParticleNames()
{
    registerExistenceKind(ExistenceKind::kParticleSystem, [](const std::string& name) {
        return findParticleSystemTemplate(name) != nullptr;
    });
}

} // namespace kesto
