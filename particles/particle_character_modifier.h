#pragma once

#include "particles/particle_modifier.h"
#include "script/watched.h"

#include <string>
#include <vector>

namespace kesto {

class Character;

namespace particleModifiers {

// "particle_character": couples a character with the physics particles of
// the bound emitters, both ways. While the character's particle-driven flag
// is set the particles move its body (the first one met is launched from
// the body once, with the character's velocity); while it is clear the body
// carries every particle along. Positions pass through display pixels when
// the character is not the modifier's container.
class ParticleCharacter : public ParticleModifier {
public:
    ParticleCharacter(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                      const XmlElement& element);

    void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) override;
    void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float stepFactor) override;
    void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float stepFactor) override;
    void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float stepFactor) override;

    // The coupled character; null when it did not resolve or has gone.
    Character* coupled() const;

    // Watched as its container: characters come and go with their documents.
    Watched<SpriteContainer> character;
    // Once set, never cleared: only one particle is ever launched.
    bool started = false;
    bool followAngle = true;

private:
    // The body's location (the origin without a body) in the modifier's
    // container.
    KestoPoint bodyInContainer(const Character& coupledCharacter) const;
    // A point of the modifier's container in the character's space.
    KestoPoint inCharacter(const Character& coupledCharacter, KestoPoint point) const;
    void launch(Character& coupledCharacter, EmitterParticle3& record);
};

} // namespace particleModifiers

// Registers "particle_character".
void registerParticleCharacterModifier();

} // namespace kesto
