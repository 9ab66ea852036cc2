/*
 * Couples a character with kind 3 particles, in a direction chosen by the character's
 * particleDriven flag. When it is set, the first live particle is launched from the character's
 * place with its velocity, and from then on live particles place the character's body. When it is
 * clear, every live particle is carried along with the body. Positions pass between the
 * container's space and the character's through screen coordinates.
 */
#include "particles/particle_character_modifier.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "particles/particle_modifier_registry.h"
#include "platform/render/display.h"
#include "scene/characters/character.h"
#include "scene/script/scene_object_refs.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/name_expression.h"

namespace kesto {
namespace particleModifiers {

ParticleCharacter::ParticleCharacter(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                                     const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    // The character is looked up once, here; if none is found, coupled() gives null and every
    // update returns without touching a record.
    Character* found = resolveCharacter(NameExpression(element.readText("character")), context());
    character = found;
    followAngle = getBoolAttribute(&element, "follow_angle", true);
    // The flag lives in the character, shared by every modifier coupled to it.
    if (found)
        found->particleDriven = getBoolAttribute(&element, "active", true);
}

Character* ParticleCharacter::coupled() const
{
    return static_cast<Character*>(character.get());
}

KestoPoint ParticleCharacter::bodyInContainer(const Character& coupledCharacter) const
{
    const KestoPoint point = coupledCharacter.getLocation();
    SpriteContainer* space = container.get();
    // With no container, or with the character itself as the container, the location is used
    // unconverted. inCharacter makes the same exception, so the two stay inverse to each other.
    if (!space || space == &coupledCharacter)
        return point;
    return space->fromScreen(coupledCharacter.toScreen(point));
}

KestoPoint ParticleCharacter::inCharacter(const Character& coupledCharacter, KestoPoint point) const
{
    SpriteContainer* space = container.get();
    if (!space || space == &coupledCharacter)
        return point;
    return coupledCharacter.fromScreen(space->toScreen(point));
}

void ParticleCharacter::launch(Character& coupledCharacter, EmitterParticle3& record)
{
    started = true;
    record.position = bodyInContainer(coupledCharacter);
    // Equal places keep the motion the record had before the launch from showing up as a
    // displacement.
    record.previousPosition = record.position;
    // The character's velocity is per frame; the rate (in hertz) makes it
    // per second.
    const float rate = static_cast<float>(displayRefreshRate());
    // A character moving 2 per frame at 60 hertz gives a particle velocity of 120 per second.
    record.velocity = KestoPoint{coupledCharacter.velocity.x * rate, coupledCharacter.velocity.y * rate};
    record.previousVelocity = record.velocity;
    coupledCharacter.interruptMoves();
}

void ParticleCharacter::updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float)
{
    Character* coupledCharacter = coupled();
    if (!coupledCharacter)
        return;
    for (EmitterParticle3& record : records) {
        if (record.age == 0)
            continue;
        // The flag is read for each record, so the direction can change between updates. Nothing
        // here clears started, so a return to the driven state does not launch again.
        if (coupledCharacter->particleDriven) {
            if (!started)
                launch(*coupledCharacter, record);
            // The last live particle in vector order has the final say.
            if (Sprite* body = coupledCharacter->body) {
                body->location = inCharacter(*coupledCharacter, record.position);
                if (followAngle)
                    body->angle = record.angle;
            }
            continue;
        }
        const KestoPoint carried = bodyInContainer(*coupledCharacter);
        record.previousVelocity = record.velocity;
        // Times the seconds, not over them: the place follows the body
        // exactly, and the velocity only hints at its motion.
        record.velocity = KestoPoint{(carried.x - record.previousPosition.x) * seconds,
                                     (carried.y - record.previousPosition.y) * seconds};
        // This has to follow the velocity, which is measured from the older place. With previous x
        // 10, current x 14, carried x 18 and 0.5 seconds, the velocity is (18 - 10) * 0.5 = 4;
        // then 14 becomes the previous place and 18 the current one.
        record.previousPosition = record.position;
        record.position = carried;
    }
}

// Only physics particles are coupled.
void ParticleCharacter::updateParticlesKind2(std::vector<EmitterParticle2>&, float, float) {}

void ParticleCharacter::updateParticlesKind1(std::vector<EmitterParticle1>&, float, float) {}

void ParticleCharacter::updateParticlesKind0(std::vector<EmitterParticle0>&, float, float) {}

} // namespace particleModifiers

void registerParticleCharacterModifier()
{
    registerParticleModifier("particle_character", createModifier<particleModifiers::ParticleCharacter>);
}

} // namespace kesto
