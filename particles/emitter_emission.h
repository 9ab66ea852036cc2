#pragma once

#include "particles/emitter_particles.h"

#include <cstdint>

namespace kesto {

class RandomStream;
class Sprite;
struct Emitter;
struct EmitterInstance;

// How many free records may take a particle in the update at `now`: none
// while inactive or while a burst waits for its pool to empty, every free
// one without an emission interval, else the whole intervals passed since
// the last counted one (the rest carries over).
std::uint32_t emissionCount(const Emitter& emitter, EmitterInstance& instance, std::uint32_t now);

// The new particle of a free record whose age is already set: its position
// from the emitter's shape around the sprite, its velocity from the speed
// and heading at emission scale s, and what its kind adds. Draws from the
// default stream, in this order: the shape's values (rectangle, circle and
// bounds two; hit-tested bounds two per try), the speed's, the heading's;
// then for kinds 1 and 2 the scale factor's, the angle's (unless oriented to
// the velocity), the spin's, four for the start colour and four for the end
// colour (red, green, blue, alpha) and the lifetime's; for kind 3 the
// angle's (unless oriented) and the spin's.
void emitParticle(EmitterParticle0& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random);
void emitParticle(EmitterParticle1& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random);
void emitParticle(EmitterParticle2& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random);
void emitParticle(EmitterParticle3& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random);

} // namespace kesto
