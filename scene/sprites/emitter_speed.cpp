#include "scene/sprites/emitter_speed.h"

namespace kesto {
namespace {

EmitterSpeedLookup& registeredLookup()
{
    static EmitterSpeedLookup lookup = nullptr;
    return lookup;
}

} // namespace

void registerEmitterSpeedLookup(EmitterSpeedLookup lookup)
{
    registeredLookup() = lookup;
}

float* emitterSpeedOf(const AttachedObject* record)
{
    EmitterSpeedLookup lookup = registeredLookup();
    return lookup ? lookup(record) : nullptr;
}

} // namespace kesto
