// The block modifier: an owner's outline is solid from its normal's side for
// physics particles, and the earliest contact of a step is the one noted.

#include "particles/block_modifier.h"
#include "tests/particles/modifier_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

// The owner "floor" at (100, 300), with bounds wide enough for every
// outline below.
class BlockTest : public ModifierTest {
protected:
    BlockTest() { floor->bounds = {-200, 200, -200, 200}; }

    ParticleModifier* blockWith(std::vector<IntPoint> points, const std::string& element = "<block/>")
    {
        floor->points = std::move(points);
        ParticleModifier* block = attached(floor, element);
        EXPECT_NE(block, nullptr);
        return block;
    }
    // One physics record of radius 0 stepping from one point to another.
    static std::vector<EmitterParticle3> stepping(KestoPoint from, KestoPoint to, float radius = 0.0f)
    {
        std::vector<EmitterParticle3> records(1);
        records[0].age = 1;
        records[0].previousPosition = from;
        records[0].position = to;
        records[0].radius = radius;
        records[0].collisionFraction = 2.0f;
        return records;
    }

    TestSprite* floor = placed(room, "floor", 100.0f, 300.0f);
};

TEST_F(BlockTest, ASegmentIsSolidFromItsNormalsSideOnly)
{
    ParticleModifier* block = blockWith({{-50, 0}, {50, 0}});
    std::vector<EmitterParticle3> falling = stepping({100.0f, 280.0f}, {100.0f, 305.0f}, 3.0f);
    block->updatePhysicsParticles(falling, 0.016f, 0.9f);
    // The rim reaches the line after (20 - 3) of the 25 pixels.
    EXPECT_FLOAT_EQ(falling[0].collisionFraction, 17.0f / 25.0f);
    EXPECT_FLOAT_EQ(falling[0].collisionNormal.x, 0.0f);
    EXPECT_FLOAT_EQ(falling[0].collisionNormal.y, -1.0f);
    EXPECT_FLOAT_EQ(falling[0].velocityFactorAfterHit, 0.95f);
    EXPECT_FLOAT_EQ(falling[0].normalReboundFactor, 1.0f);

    std::vector<EmitterParticle3> rising = stepping({100.0f, 320.0f}, {100.0f, 290.0f});
    block->updatePhysicsParticles(rising, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(rising[0].collisionFraction, 2.0f);

    // A particle already sunk into the line is still caught, from before
    // its step began.
    std::vector<EmitterParticle3> sunk = stepping({100.0f, 302.0f}, {100.0f, 310.0f}, 3.0f);
    block->updatePhysicsParticles(sunk, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(sunk[0].collisionFraction, -5.0f / 8.0f);

    // Beside the segment's box nothing is tested.
    std::vector<EmitterParticle3> beside = stepping({200.0f, 280.0f}, {200.0f, 305.0f});
    block->updatePhysicsParticles(beside, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(beside[0].collisionFraction, 2.0f);
}

TEST_F(BlockTest, TheEarlierOfTwoCrossingsWinsAndPolylinesCloseOnlyOnTheirStart)
{
    // A closed polyline along y = 10 (back and forth), then the segment
    // along y = 0, which is crossed first.
    ParticleModifier* block = blockWith({{-50, 10}, {50, 10}, {-50, 10}, {-50, 0}, {50, 0}});
    std::vector<EmitterParticle3> falling = stepping({100.0f, 280.0f}, {100.0f, 330.0f});
    block->updatePhysicsParticles(falling, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(falling[0].collisionFraction, 0.4f);

    // The closing point ends the first polyline: the next starts unjoined,
    // so nothing runs from (-50, 10) to (-50, 0) here.
    std::vector<EmitterParticle3> across = stepping({40.0f, 305.0f}, {60.0f, 305.0f});
    block->updatePhysicsParticles(across, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(across[0].collisionFraction, 2.0f);

    // An open polyline: its last point is not joined back to the first.
    ParticleModifier* open = blockWith({{-50, 0}, {50, 0}, {50, -100}});
    std::vector<EmitterParticle3> diagonal = stepping({120.0f, 280.0f}, {80.0f, 240.0f});
    open->updatePhysicsParticles(diagonal, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(diagonal[0].collisionFraction, 2.0f);
    floor->detach(floor->attached.back());
    ParticleModifier* closed = blockWith({{-50, 0}, {50, 0}, {50, -100}, {-50, 0}});
    closed->updatePhysicsParticles(diagonal, 0.016f, 0.9f);
    EXPECT_LT(diagonal[0].collisionFraction, 1.0f);
}

TEST_F(BlockTest, TheEmitterBouncesOffTheFloorByTheDecays)
{
    struct Row {
        const char* element;
        float expectedVx;
        float expectedVy;
    };
    const Row rows[] = {
        {"<block/>", 38.0f, -95.0f},
        {"<block vertical_decay=\"0\" decay=\"0.5\"/>", 20.0f, 0.0f},
    };
    for (const Row& row : rows) {
        blockWith({{-50, 0}, {50, 0}}, row.element);
        bindModifier(floor, "binding", host);
        AttachedObject* record = instanceOf(emitterOf("<particles max=\"1\"/><physics inertia=\"1\"/>"));
        EmitterInstance* instance = emitterInstanceOf(record);
        pass(0);
        pass(16);
        EmitterParticle3& particle = instance->particles3[0];
        ASSERT_NE(particle.age, 0u);
        particle.previousPosition = {100.0f, 280.0f};
        particle.position = {100.0f, 305.0f};
        particle.velocity = {40.0f, 100.0f};
        particle.previousVelocity = particle.velocity;
        pass(1);
        // The velocity blends with the one before the hit by 0.95^0.001.
        EXPECT_NEAR(particle.velocity.x, row.expectedVx, 0.1f) << row.element;
        EXPECT_NEAR(particle.velocity.y, row.expectedVy, 0.1f) << row.element;
        EXPECT_LT(particle.position.y, 300.0f) << row.element << ": stopped at the rim";
        host->detach(record);
        host->detachNamed("binding");
        floor->detach(floor->attached.back());
    }
}

TEST_F(BlockTest, OnlyPhysicsParticlesCollide)
{
    ParticleModifier* block = blockWith({{-50, 0}, {50, 0}});
    std::vector<EmitterParticle0> points = particlesAt({{100.0f, 305.0f}}, {0.0f, 100.0f});
    points[0].previousPosition = {100.0f, 280.0f};
    block->updateParticlesKind0(points, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(points[0].position.y, 305.0f);
    EXPECT_FLOAT_EQ(points[0].velocity.y, 100.0f);
    std::vector<EmitterParticle3> falling = stepping({100.0f, 280.0f}, {100.0f, 305.0f});
    block->updateParticlesKind3(falling, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(falling[0].collisionFraction, 2.0f) << "contacts belong to the physics pass";

    ParticleModifier* empty = blockWith({});
    empty->updatePhysicsParticles(falling, 0.016f, 0.9f);
    EXPECT_FLOAT_EQ(falling[0].collisionFraction, 2.0f);
}

} // namespace
} // namespace kesto::test
