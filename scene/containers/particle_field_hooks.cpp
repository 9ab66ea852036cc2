#include "scene/containers/particle_field_hooks.h"

namespace kesto {
namespace {

ParticleFieldHooks& registeredHooks()
{
    static ParticleFieldHooks hooks;
    return hooks;
}

} // namespace

void registerParticleFieldHooks(const ParticleFieldHooks& hooks)
{
    registeredHooks() = hooks;
}

const ParticleFieldHooks& particleFieldHooks()
{
    return registeredHooks();
}

void ParticleFieldDelete::operator()(ParticleField* field) const
{
    registeredHooks().deleteField(field);
}

ParticleFieldPtr readParticleField(const XmlElement* element)
{
    auto read = registeredHooks().read;
    return ParticleFieldPtr(read ? read(element) : nullptr);
}

} // namespace kesto
