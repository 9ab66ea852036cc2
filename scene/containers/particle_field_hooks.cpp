/*
 * Keeps one shared set of particle field hooks; registering overwrites the whole set, and reading
 * and deleting a field look their function up in it at call time.
 */
#include "scene/containers/particle_field_hooks.h"

#include "core/registered_hooks.h"

namespace kesto {

void registerParticleFieldHooks(const ParticleFieldHooks& hooks)
{
    registeredHooks<ParticleFieldHooks>() = hooks;
}

const ParticleFieldHooks& particleFieldHooks()
{
    return registeredHooks<ParticleFieldHooks>();
}

void ParticleFieldDelete::operator()(ParticleField* field) const
{
    // A unique_ptr runs its deleter only for a non-null pointer, so an empty owner never reaches
    // this call.
    registeredHooks<ParticleFieldHooks>().deleteField(field);
}

ParticleFieldPtr readParticleField(const XmlElement* element)
{
    auto read = registeredHooks<ParticleFieldHooks>().read;
    return ParticleFieldPtr(read ? read(element) : nullptr);
}

} // namespace kesto
