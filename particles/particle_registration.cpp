#include "particles/particle_registration.h"

#include "particles/emitter_instance.h"
#include "particles/particle_field.h"
#include "particles/particle_system_template.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/script/existence_kinds.h"
#include "scene/sprites/emitter_speed.h"

#include <string>

namespace kesto {
namespace {

void registerFieldHooks()
{
    ParticleFieldHooks hooks;
    hooks.read = ParticleField::read;
    hooks.update = [](ParticleField* field) { field->update(); };
    hooks.sample = [](const ParticleField* field, KestoPoint fraction) { return field->sample(fraction); };
    hooks.deleteField = [](ParticleField* field) { delete field; };
    registerParticleFieldHooks(hooks);
}

} // namespace

void registerParticleNames()
{
    registerExistenceKind(ExistenceKind::kParticleSystem, [](const std::string& name) {
        return findParticleSystemTemplate(name) != nullptr;
    });
    registerFieldHooks();
    registerEmitterSpeedLookup([](const AttachedObject* record) -> float* {
        EmitterInstance* emitter = emitterInstanceOf(record);
        return emitter ? &emitter->speed : nullptr;
    });
}

} // namespace kesto
