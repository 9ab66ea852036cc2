/*
 * Connects the particle code to the rest of the program by handing over functions, so that callers
 * reach particle fields, emitter speeds and definitions through hooks. One entry point fills the
 * lookups and registers the modifiers and actions by name; the other subscribes to the shutdown
 * and sprite destruction events.
 */
#include "particles/particle_registration.h"

#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "particles/block_modifier.h"
#include "particles/emitter_instance.h"
#include "particles/emitter_templates.h"
#include "particles/entry_counting_modifiers.h"
#include "particles/particle_actions.h"
#include "particles/particle_character_modifier.h"
#include "particles/particle_field.h"
#include "particles/particle_system_definition.h"
#include "particles/removal_modifiers.h"
#include "particles/steering_modifiers.h"
#include "particles/water_pool_modifier.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/script/existence_kinds.h"
#include "scene/sprites/emitter_speed.h"
#include "script/scene_events.h"

#include <string>

namespace kesto {
namespace {

void registerFieldHooks()
{
    ParticleFieldHooks hooks;
    // The field is allocated by read and released by deleteField, so the two hooks must be
    // replaced together.
    hooks.read = ParticleField::read;
    hooks.update = [](ParticleField* field) { field->update(); };
    hooks.sample = [](const ParticleField* field, KestoPoint fraction) { return field->sample(fraction); };
    hooks.deleteField = [](ParticleField* field) { delete field; };
    registerParticleFieldHooks(hooks);
}

} // namespace

void registerParticleNames()
{
    // A definition is found from the moment it is created, so a system whose document is still
    // loading already counts as existing.
    registerExistenceKind(ExistenceKind::kParticleSystem, [](const std::string& name) {
        return findParticleSystemDefinition(name) != nullptr;
    });
    registerFieldHooks();
    registerEmitterSpeedLookup([](const AttachedObject* record) -> float* {
        EmitterInstance* emitter = emitterInstanceOf(record);
        // Hands out the address of the instance's own speed, so a write through it changes the
        // emitter; it is valid only as long as the instance lives.
        return emitter ? &emitter->speed : nullptr;
    });
    registerEmitterTemplateResource();
    registerArrowModifier();
    registerAttractModifier();
    registerBlockModifier();
    registerCollectIfModifier();
    registerCollectorModifier();
    registerContainerModifier();
    registerForceModifier();
    registerSpeedModifier();
    registerParticleCharacterModifier();
    registerRepelModifier();
    registerTransitionDisplayModifier();
    registerTriggerModifier();
    registerWaterPoolModifier();
    registerParticleActions();
}

void connectParticleHooks()
{
    // By shutdown the layers and their sprites, with every instance, are gone.
    connectForProcess<EventShutdownArgListType>(
        [](const EventShutdownArgListType&) { clearParticleSystemDefinitions(); });
    connectEmitterTemplateHooks();
    // Instances may still refer to the sprite as a display, and have to let go of it as it is
    // destroyed.
    connectForProcess<EventDestroyingSpriteArgListType>(
        [](const EventDestroyingSpriteArgListType& args) { dropEmitterDisplays(args.sprite); });
}

} // namespace kesto
