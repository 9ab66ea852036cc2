#pragma once

#include "particles/particle_modifier.h"

#include <string>
#include <vector>

namespace kesto {
namespace particleModifiers {

// "block": the owner's outline (its points from the layer's outline
// document, relative to its location) is solid for physics particles. For
// each particle it finds the earliest crossing of an outline segment in the
// particle's last step and notes that contact in the record; the emitter
// answers it. Segments are solid only from their normal's side, which is up
// the screen for a segment drawn left to right.
class Block : public ParticleModifier {
public:
    Block(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element);

    void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) override;
    void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float stepFactor) override;
    void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float stepFactor) override;
    void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float stepFactor) override;
    void updatePhysicsParticles(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) override;

    // The share of the velocity kept after a hit.
    float decay = 0.95f;
    // How much of the approaching normal speed comes back: 1 reflects
    // fully, 0 stops the particle against the surface.
    float verticalDecay = 1.0f;

    // One outline segment placed in the world, with what every particle's
    // test needs of it.
    struct Segment {
        float ax = 0.0f;
        float ay = 0.0f;
        // The normal (b.y - a.y, a.x - b.x) and the same of length 1.
        float nx = 0.0f;
        float ny = 0.0f;
        float unitX = 0.0f;
        float unitY = 0.0f;
        // The end points' box, truncated toward zero.
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
    };

private:
    // What a particle's last step swept, grown by its radius.
    struct SweptBox {
        float minX = 0.0f;
        float maxX = 0.0f;
        float minY = 0.0f;
        float maxY = 0.0f;
    };

    // The owner's outline as segments in the world; reuses its storage, so
    // a steady outline allocates nothing.
    void placeSegments();
    void findContact(EmitterParticle3& record, const SweptBox& box) const;

    std::vector<Segment> segments_;
};

} // namespace particleModifiers

// Registers "block".
void registerBlockModifier();

} // namespace kesto
