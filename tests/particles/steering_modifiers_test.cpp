// The steering modifiers: force, speed, attract, repel and arrow change
// velocities only, each by its own rule, over every particle kind alike.

#include "particles/steering_modifiers.h"
#include "tests/particles/modifier_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

// The owner "vane" at (100, 100); unless an element says otherwise its
// circle of 80 holds the particles below.
class SteeringTest : public ModifierTest {
protected:
    // The refresh lets the modifier read its owner's angle, and its control's if it has one,
    // before a test calls an update; without it the direction would be out of date.
    ParticleModifier* on(const std::string& element, const std::string& control = "")
    {
        ParticleModifier* modifier = attached(vane, element, control);
        EXPECT_NE(modifier, nullptr) << element;
        vane->refreshAttached();
        return modifier;
    }
    static float speedOf(KestoPoint velocity) { return std::hypot(velocity.x, velocity.y); }

    TestSprite* vane = placed(room, "vane", 100.0f, 100.0f);
};

// Force adds acceleration times seconds, 100 * 0.5 = 50, and ignores the step factor of 0.9. It
// tests neither age nor shape, so the free record far away changes as well.
TEST_F(SteeringTest, ForceAcceleratesEveryRecordAlongTheOwnersUpDirection)
{
    ParticleModifier* force = on("<force acceleration=\"100\"/>");
    std::vector<EmitterParticle0> points = particlesAt({{100.0f, 100.0f}, {5000.0f, 5000.0f}});
    points[1].age = 0;
    force->updateParticlesKind0(points, 0.5f, 0.9f);
    for (const EmitterParticle0& record : points) {
        EXPECT_FLOAT_EQ(record.velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(record.velocity.y, -50.0f) << "free and far records too, by the seconds";
        EXPECT_EQ(record.previousPosition.x, 0.0f) << "nothing but the velocity";
    }

    // The owner's rotation sets the direction; kind 3 moves alike.
    vane->angle = kPi / 2.0f;
    // The modifier takes the rotation in a refresh, so a changed angle has no effect until this
    // call. A quarter turn moves up, (0, -1), to the right, (1, 0).
    vane->refreshAttached();
    std::vector<EmitterParticle3> physics(1);
    physics[0].age = 1;
    force->updateParticlesKind3(physics, 1.0f, 0.9f);
    EXPECT_NEAR(physics[0].velocity.x, 100.0f, 1e-3f);
    EXPECT_NEAR(physics[0].velocity.y, 0.0f, 1e-3f);

    // With a control the direction is the control's and the owner shows it.
    TestSprite* knob = placed(room, "knob", 0.0f, 0.0f);
    knob->angle = kPi;
    // The control is looked up by this name, so it must be bound before the modifier is attached
    // and refreshed.
    vane->bindSprite(room, knob, "knob");
    ParticleModifier* controlled = on("<force acceleration=\"10\"/>", "knob");
    // A control angle of 0 means up, while the owner shows up as -pi / 2, hence the quarter turn
    // between them.
    EXPECT_FLOAT_EQ(vane->angle, kPi - 1.5707964f);
    std::vector<EmitterParticle1> rich(1);
    controlled->updateParticlesKind1(rich, 1.0f, 0.9f);
    // The owner now stands at pi / 2, which would push to the right; going down shows that the
    // control's angle is the one used.
    EXPECT_NEAR(rich[0].velocity.y, 10.0f, 1e-3f) << "turned half round: down";
}

TEST_F(SteeringTest, SpeedDrivesTheSquaredSpeedTowardItsTargetOutsideABand)
{
    struct Row {
        const char* element;
        KestoPoint velocity;
        float stepFactor;
        float expectedSquared;
    };
    const Row rows[] = {
        // 50.01 squared is 2501.0, inside 2500 +- 2.5.
        {"<speed speed=\"50\"/>", {50.01f, 0.0f}, 0.9f, 50.01f * 50.01f},
        {"<speed speed=\"50\"/>", {0.0f, 60.0f}, 0.9f, 3600.0f * 0.9f + 0.1f * 2500.0f},
        {"<speed speed=\"50\" intensity=\"2\"/>", {0.0f, 60.0f}, 0.9f, 3600.0f * 0.81f + 0.19f * 2500.0f},
        {"<speed speed=\"0\"/>", {3.0f, 4.0f}, 0.9f, 25.0f * 0.9f},
        // At rest there is no direction to keep: it stays at rest.
        {"<speed speed=\"50\"/>", {0.0f, 0.0f}, 0.9f, 0.0f},
    };
    for (const Row& row : rows) {
        ParticleModifier* speed = on(row.element);
        std::vector<EmitterParticle0> points = particlesAt({{100.0f, 100.0f}}, row.velocity);
        speed->updateParticlesKind0(points, 1.0f, row.stepFactor);
        const KestoPoint after = points[0].velocity;
        EXPECT_NEAR(after.x * after.x + after.y * after.y, row.expectedSquared, 0.5f) << row.element;
        if (row.velocity.x == 0.0f) {
            EXPECT_FLOAT_EQ(after.x, 0.0f) << row.element << ": the direction is kept";
        }
    }
    // The particle is 100 away from an owner of radius 5. Inside the shape the factor of 0.5 would
    // have slowed it to about 55.
    ParticleModifier* outside = on("<speed speed=\"50\" radius=\"5\"/>");
    std::vector<EmitterParticle2> rich(1);
    rich[0].age = 1;
    rich[0].position = {200.0f, 100.0f};
    rich[0].velocity = {60.0f, 0.0f};
    outside->updateParticlesKind2(rich, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(rich[0].velocity.x, 60.0f) << "outside the shape";
}

TEST_F(SteeringTest, AttractPullsHarderFurtherAwayAndRepelKeepsTheSpeed)
{
    // The target velocity is the intensity times the vector to the owner, and the step factor
    // keeps its share of the old velocity. At 10 away the target is -20 and half of it is -10; at
    // 50 away it is -100, giving -50.
    ParticleModifier* attract = on("<attract intensity=\"2\"/>");
    std::vector<EmitterParticle0> points = particlesAt({{110.0f, 100.0f}, {150.0f, 100.0f}});
    attract->updateParticlesKind0(points, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(points[0].velocity.x, -10.0f) << "half of 2 x -10";
    EXPECT_FLOAT_EQ(points[1].velocity.x, -50.0f);

    ParticleModifier* repel = on("<repel/>");
    // Within sqrt(0.01 x 80) of the owner the particle is left alone.
    std::vector<EmitterParticle3> physics(3);
    for (EmitterParticle3& record : physics) {
        record.age = 1;
        record.velocity = {0.0f, 10.0f};
    }
    // 0.8 away is within the limit of about 0.89, where the direction from the owner is too short
    // to use.
    physics[0].position = {100.8f, 100.0f};
    physics[1].position = {100.0f, 120.0f};
    physics[2].position = {90.0f, 100.0f};
    repel->updateParticlesKind3(physics, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(physics[0].velocity.y, 10.0f);
    EXPECT_FLOAT_EQ(physics[1].velocity.y, 10.0f) << "already heading straight away at its speed";
    // The target points away from the owner at the particle's own speed, (-10, 0). Half of it and
    // half of the old (0, 10) make (-5, 5).
    EXPECT_FLOAT_EQ(physics[2].velocity.x, -5.0f);
    EXPECT_FLOAT_EQ(physics[2].velocity.y, 5.0f);

    // A negative intensity attracts at unchanged speed.
    ParticleModifier* inward = on("<repel intensity=\"-1\"/>");
    std::vector<EmitterParticle1> rich(1);
    rich[0].age = 1;
    rich[0].position = {100.0f, 120.0f};
    // Already heading for the owner at its own speed, so target and velocity agree and the blend
    // changes nothing.
    rich[0].velocity = {0.0f, -10.0f};
    inward->updateParticlesKind1(rich, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(rich[0].velocity.y, -10.0f);
}

TEST_F(SteeringTest, ArrowTurnsParticlesToItsDirectionAndHoldsItsOwner)
{
    // An angle other than the arrow's, so the check below proves that the refresh overwrites it.
    vane->angle = 1.0f;
    ParticleModifier* arrow = on("<arrow/>");
    EXPECT_FLOAT_EQ(vane->angle, -1.5707964f) << "without control it points up";
    std::vector<EmitterParticle0> points = particlesAt({{100.0f, 100.0f}, {110.0f, 100.0f}});
    points[1].velocity = {30.0f, 40.0f};
    // A step factor of 0 keeps nothing of the old velocity, so the result is the target itself:
    // straight up at the particle's speed. (30, 40) has speed 50 and becomes (0, -50).
    arrow->updateParticlesKind0(points, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(points[0].velocity.x, 0.0f);
    // The squared speed has a floor of 0.1; without it a particle at rest would have a target of
    // no length and never start.
    EXPECT_FLOAT_EQ(points[0].velocity.y, -std::sqrt(0.1f)) << "a particle at rest gets going";
    EXPECT_FLOAT_EQ(points[1].velocity.y, -50.0f) << "at its own speed";
    EXPECT_NEAR(speedOf(points[1].velocity), 50.0f, 1e-3f);
}

} // namespace
} // namespace kesto::test
