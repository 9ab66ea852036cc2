#pragma once

namespace kesto {

struct AttachedObject;

// The speed of the emitter instance a record holds, in pixels per second,
// for filters to drive; null for a record of another kind. The particle
// systems own the instances and register the lookup at start-up; until then
// no record holds one.
using EmitterSpeedLookup = float* (*)(const AttachedObject* record);

void registerEmitterSpeedLookup(EmitterSpeedLookup lookup);
float* emitterSpeedOf(const AttachedObject* record);

} // namespace kesto
