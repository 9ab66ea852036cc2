#pragma once

#include "core/angles.h"

#include <memory>

namespace kesto {

class ParticleField;
struct XmlElement;

// What the scene does with a layer's particle field, which the particle
// systems own and register at start-up. A field exists only once the hooks
// are registered, so the hooks are called only for one; without them a
// layer reads its "particle_field" section into nothing.
struct ParticleFieldHooks {
    // ParticleField::read, the field's update and sample, and its deletion.
    ParticleField* (*read)(const XmlElement* element) = nullptr;
    void (*update)(ParticleField* field) = nullptr;
    KestoPoint (*sample)(const ParticleField* field, KestoPoint fraction) = nullptr;
    void (*deleteField)(ParticleField* field) = nullptr;
};

void registerParticleFieldHooks(const ParticleFieldHooks& hooks);
const ParticleFieldHooks& particleFieldHooks();

// The owner of a layer's field, which goes back through the hooks.
struct ParticleFieldDelete {
    void operator()(ParticleField* field) const;
};
using ParticleFieldPtr = std::unique_ptr<ParticleField, ParticleFieldDelete>;

// Null without registered hooks.
ParticleFieldPtr readParticleField(const XmlElement* element);

} // namespace kesto
