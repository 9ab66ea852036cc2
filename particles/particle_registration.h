#pragma once

namespace kesto {

// Registers what the scene asks of the particle systems: whether a system
// of a name is loaded, the layers' particle fields and the speed of an
// emitter instance hung on a sprite.
void registerParticleNames();
// Connects the shutdown clean-up of the particle system definitions.
void connectParticleHooks();

} // namespace kesto
