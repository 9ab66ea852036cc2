/*
 * Keeps the one registered lookup and forwards speed queries to it, answering null while none is
 * registered.
 */
#include "scene/sprites/emitter_speed.h"

#include "core/registered_hooks.h"

namespace kesto {

void registerEmitterSpeedLookup(EmitterSpeedLookup lookup)
{
    registeredHooks<EmitterSpeedLookup>() = lookup;
}

float* emitterSpeedOf(const AttachedObject* record)
{
    EmitterSpeedLookup lookup = registeredHooks<EmitterSpeedLookup>();
    return lookup ? lookup(record) : nullptr;
}

} // namespace kesto
