// The particle character: a character and the physics particles of the
// emitters it is coupled with drive each other, by its particle flag.

#include "particles/particle_character_modifier.h"
#include "particles/particle_modifier_registry.h"
#include "platform/render/display.h"
#include "scene/sprites/flipbook_sprite.h"
#include "tests/support/character_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

// The hero stands free in the room at (50, 60) with a velocity of (2, 3)
// per frame; the coupling hangs on the room's sprite "a".
class ParticleCharacterTest : public CharacterScene {
protected:
    // The modifier is registered first because coupling() finds it by its element name. The hero's
    // place, angle and velocity differ from those in the records, so each check can tell which
    // side a value came from.
    ParticleCharacterTest()
    {
        registerParticleCharacterModifier();
        hero = addHero(nullptr, {"idle"}, 10.0f);
        hero->setLocation({50.0f, 60.0f});
        hero->setAngle(0.25f);
        hero->velocity = {2.0f, 3.0f};
    }
    // Attaches the coupling to "a" without a control. The parsed element ends with this call, so
    // the modifier has to work without it afterwards.
    ParticleModifier* coupling(const std::string& text)
    {
        ParsedDocument element(text);
        return particleModifierOf(attachParticleModifier(room, a, element->name, "coupling", "", *element));
    }
    // Three records: a free one, then live ones at (10, 10) and (20, 20).
    static std::vector<EmitterParticle3> threeRecords()
    {
        // A new record has an age of 0, which marks it as free; the modifier must pass over it.
        // The live ones start with equal current and previous positions, so they carry no
        // displacement.
        std::vector<EmitterParticle3> records(3);
        records[1].age = 1;
        records[1].position = records[1].previousPosition = {10.0f, 10.0f};
        records[1].angle = 0.5f;
        records[2].age = 1;
        records[2].position = records[2].previousPosition = {20.0f, 20.0f};
        records[2].angle = 0.75f;
        return records;
    }

    Character* hero = nullptr;
};

TEST_F(ParticleCharacterTest, TheFirstLiveParticleIsLaunchedFromTheBodyOnceAndMovesIt)
{
    ASSERT_NE(hero->body, nullptr);
    // A walk is queued so that the launch has something to interrupt.
    hero->walkTo(c, {}, {});
    ASSERT_EQ(hero->walkQueue.size(), 1u);
    ParticleModifier* modifier = coupling("<particle_character character=\"hero\"/>");
    ASSERT_NE(modifier, nullptr);
    EXPECT_TRUE(hero->particleDriven) << "\"active\" absent counts as set";

    std::vector<EmitterParticle3> records = threeRecords();
    modifier->updateParticlesKind3(records, 0.02f, 0.9f);
    // The body's velocity is per frame and a particle's is per second, so the launch multiplies by
    // the refresh rate: at 60 Hz, 2 per frame becomes 120 per second.
    const float rate = static_cast<float>(displayRefreshRate());
    EXPECT_FLOAT_EQ(records[1].position.x, 50.0f);
    EXPECT_FLOAT_EQ(records[1].previousPosition.y, 60.0f);
    EXPECT_FLOAT_EQ(records[1].velocity.x, 2.0f * rate);
    EXPECT_FLOAT_EQ(records[1].previousVelocity.y, 3.0f * rate);
    EXPECT_EQ(hero->walkQueue.front().stage, 3) << "the walk is interrupted";
    EXPECT_FLOAT_EQ(records[2].position.x, 20.0f) << "only one particle is launched";
    // Record 1 is launched from the body at (50, 60), then the body follows the live records in
    // order and ends on record 2 at (20, 20).
    EXPECT_FLOAT_EQ(hero->getLocation().x, 20.0f) << "the last live particle has the last word";
    EXPECT_FLOAT_EQ(hero->body->angle, 0.75f);
    EXPECT_EQ(records[0].age, 0u);

    // Cleared and set again, the flag launches nothing more.
    hero->particleDriven = false;
    hero->particleDriven = true;
    // The position is moved by hand so that a second launch would show: it would overwrite the 30
    // with the body's own place.
    records[1].position = {30.0f, 40.0f};
    modifier->updateParticlesKind3(records, 0.02f, 0.9f);
    EXPECT_FLOAT_EQ(records[1].position.x, 30.0f);
}

TEST_F(ParticleCharacterTest, FollowAngleZeroKeepsTheBodysAngle)
{
    ParticleModifier* modifier = coupling("<particle_character character=\"hero\" follow_angle=\"0\"/>");
    std::vector<EmitterParticle3> records = threeRecords();
    modifier->updateParticlesKind3(records, 0.02f, 0.9f);
    // The place still follows the last live particle; only its angle of 0.75 is ignored, and the
    // body keeps its 0.25.
    EXPECT_FLOAT_EQ(hero->getLocation().y, 20.0f);
    EXPECT_FLOAT_EQ(hero->body->angle, 0.25f);
}

TEST_F(ParticleCharacterTest, WithTheFlagClearTheBodyCarriesEveryParticle)
{
    ParticleModifier* modifier = coupling("<particle_character character=\"hero\" active=\"0\"/>");
    EXPECT_FALSE(hero->particleDriven);
    std::vector<EmitterParticle3> records = threeRecords();
    // Current and previous values all differ here, so a mix-up between them shows in the checks.
    records[1].previousPosition = {40.0f, 50.0f};
    records[1].position = {45.0f, 55.0f};
    records[1].velocity = {7.0f, 8.0f};
    modifier->updateParticlesKind3(records, 0.5f, 0.9f);
    // The displacement since the previous position times the seconds.
    EXPECT_FLOAT_EQ(records[1].velocity.x, 5.0f);
    EXPECT_FLOAT_EQ(records[1].previousVelocity.y, 8.0f);
    // The old values move into the previous fields before the new ones are written: 45 was the
    // position and 8, above, the velocity. Written the other way round, both pairs would hold the
    // new values.
    EXPECT_FLOAT_EQ(records[1].previousPosition.x, 45.0f);
    EXPECT_FLOAT_EQ(records[1].position.x, 50.0f);
    EXPECT_FLOAT_EQ(records[2].position.y, 60.0f);
    EXPECT_FLOAT_EQ(hero->getLocation().x, 50.0f) << "the body is not moved";
}

TEST_F(ParticleCharacterTest, AcrossTwoContainersBodyAndParticleCoincideOnScreen)
{
    // Shifts the hero's view against the room's, so that the same numbers mean different points on
    // the screen in the two containers.
    hero->view.centerX += 100.0f;
    hero->view.centerY -= 30.0f;
    ParticleModifier* modifier = coupling("<particle_character character=\"hero\" active=\"0\"/>");
    std::vector<EmitterParticle3> records = threeRecords();
    modifier->updateParticlesKind3(records, 0.5f, 0.9f);
    KestoPoint bodyOnScreen = hero->toScreen(hero->getLocation());
    KestoPoint particleOnScreen = room->toScreen(records[1].position);
    EXPECT_NEAR(particleOnScreen.x, bodyOnScreen.x, 1e-3f);
    EXPECT_NEAR(particleOnScreen.y, bodyOnScreen.y, 1e-3f);
    // The body's x of 50 lies 100 further left once its view centre has moved by 100, which makes
    // it -50 in the room.
    EXPECT_NEAR(records[1].position.x, -50.0f, 1e-3f);

    // The same conversion in the other direction: now the particle moves the body. Record 2 is the
    // one to place because it is the last live record, which decides where the body ends.
    hero->particleDriven = true;
    records[2].position = {200.0f, 150.0f};
    modifier->updateParticlesKind3(records, 0.5f, 0.9f);
    bodyOnScreen = hero->toScreen(hero->getLocation());
    particleOnScreen = room->toScreen(records[2].position);
    EXPECT_NEAR(particleOnScreen.x, bodyOnScreen.x, 1e-3f);
    EXPECT_NEAR(particleOnScreen.y, bodyOnScreen.y, 1e-3f);
}

TEST_F(ParticleCharacterTest, AnUnknownCharacterCouplesNothing)
{
    ParticleModifier* modifier = coupling("<particle_character character=\"nobody\" active=\"1\"/>");
    // The modifier is made even though its character cannot be found. Its updates then leave the
    // records alone, and "active" sets no flag on the hero.
    ASSERT_NE(modifier, nullptr);
    std::vector<EmitterParticle3> records = threeRecords();
    modifier->updateParticlesKind3(records, 0.5f, 0.9f);
    EXPECT_FLOAT_EQ(records[1].position.x, 10.0f);
    EXPECT_FLOAT_EQ(hero->getLocation().x, 50.0f);
    EXPECT_FALSE(hero->particleDriven);
}

} // namespace
} // namespace kesto::test
