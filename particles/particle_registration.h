#pragma once

namespace kesto {

// Registers what the scene asks of the particle systems: whether a system
// of a name is loaded.
void registerParticleNames();

} // namespace kesto
