#include "particles/particle_modifier.h"

#include "scene/sprites/attached_object.h"

namespace kesto {

void ParticleModifier::adjustDrawData(Sprite*, const AttachedObject*, SpriteDrawData&) {}

void ParticleModifier::postDraw(Sprite*, const AttachedObject*, SpriteDrawData&) {}

ParticleModifier::~ParticleModifier() = default;

void ParticleModifier::updatePhysicsParticles(std::vector<EmitterParticle3>&, float, float) {}

void ParticleModifier::refresh() {}

void ParticleModifier::preDraw() {}

int particleModifierTypeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

ParticleModifier* particleModifierOf(const AttachedObject* record)
{
    if (!record || record->typeId != particleModifierTypeId())
        return nullptr;
    return static_cast<ParticleModifier*>(record->data);
}

} // namespace kesto
