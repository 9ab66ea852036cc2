#pragma once

namespace kesto {

// Registers what the scene asks of the particle systems: whether a system
// of a name is loaded, the layers' particle fields, the speed of an emitter
// instance hung on a sprite, and the resource "emitter_template"; then the
// particle modifiers and the particle actions.
void registerParticleNames();
// Connects the shutdown clean-ups of the particle system definitions and the
// emitter templates, the teardown of a layer's templates, and the dropping
// of display sprites that go away from the emitter instances.
void connectParticleHooks();

} // namespace kesto
