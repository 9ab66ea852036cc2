// collector, collect_if and transition_display: particles removed by place or
// by velocity, and display sprites switched once in a particle's life.

#include "particles/removal_modifiers.h"
#include "tests/particles/modifier_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

// Calls the modifiers' update methods directly on vectors of records, without an emitter, so each
// rule is seen alone; the last test goes through an emitter.
class RemovalTest : public ModifierTest {
protected:
    // Attaches the modifier to the bin and refreshes once, so it has taken up its owner's state
    // before a test calls it. The null check is an EXPECT because the ASSERT macros cannot be used
    // in a function that returns a value.
    ParticleModifier* on(const std::string& element)
    {
        ParticleModifier* modifier = attached(bin, element);
        EXPECT_NE(modifier, nullptr) << element;
        bin->refreshAttached();
        return modifier;
    }

    // The initializer uses the base fixture's room, which exists by then because base classes are
    // constructed before members.
    TestSprite* bin = placed(room, "bin", 100.0f, 100.0f);
};

// Removal means setting the age to 0, the mark of a free record. The bin stands at (100, 100): x =
// 179 is 79 away and inside the circle of 80, x = 180 is exactly 80 away and stays.
TEST_F(RemovalTest, TheCollectorKillsLiveParticlesInsideItsShapeOnly)
{
    ParticleModifier* collector = on("<collector/>");
    std::vector<EmitterParticle1> rich(3);
    rich[0].age = 5;
    rich[0].position = {179.0f, 100.0f};
    rich[1].age = 5;
    rich[1].position = {180.0f, 100.0f};
    rich[1].velocity = {1.0f, 2.0f};
    collector->updateParticlesKind1(rich, 0.016f, 0.9f);
    EXPECT_EQ(rich[0].age, 0u) << "inside the default circle of 80";
    EXPECT_EQ(rich[1].age, 5u) << "on the rim is outside";
    EXPECT_FLOAT_EQ(rich[1].velocity.y, 2.0f);
}

// Y grows downward, so the upward velocity is -y. One failing axis is enough for removal, and the
// values are signed: with max 50, (-500, -50) stays because -500 and 50 do not exceed it, while
// -51 is 51 upward and goes. With min 10, (5, -20) goes for its 5 alone.
TEST_F(RemovalTest, CollectIfTestsTheHorizontalAndTheUpwardVelocityEachOnItsOwn)
{
    struct Row {
        const char* element;
        KestoPoint velocity;
        bool removed;
    };
    const Row rows[] = {
        {"<collect_if min_velocity=\"10\"/>", {0.0f, 30.0f}, true},
        {"<collect_if min_velocity=\"10\"/>", {15.0f, -20.0f}, false},
        {"<collect_if min_velocity=\"10\"/>", {5.0f, -20.0f}, true},
        {"<collect_if max_velocity=\"50\"/>", {-500.0f, -50.0f}, false},
        {"<collect_if max_velocity=\"50\"/>", {-500.0f, -51.0f}, true},
        {"<collect_if max_velocity=\"50\"/>", {51.0f, 0.0f}, true},
        {"<collect_if/>", {-1e6f, 1e6f}, false},
    };
    for (const Row& row : rows) {
        // Collectors of earlier rows stay attached to the bin, but each row updates through its
        // own pointer, so they do not touch its particle.
        ParticleModifier* collect = on(row.element);
        // Far outside any shape: collect_if tests none.
        std::vector<EmitterParticle0> points = particlesAt({{5000.0f, 5000.0f}}, row.velocity);
        collect->updateParticlesKind0(points, 0.016f, 0.9f);
        EXPECT_EQ(points[0].age == 0, row.removed) << row.element << " " << row.velocity.x << ", " << row.velocity.y;
    }
}

TEST_F(RemovalTest, TransitionDisplaySwitchesEachParticleWithADisplayOnce)
{
    TestSprite* ember = addSprite(room, "ember");
    ParticleModifier* transition = on("<transition_display sprite=\"ember\" duration=\"0.5\"/>");
    std::vector<EmitterParticle2> rich(2);
    rich[0].display = spark;
    rich[1].display = spark;
    // A transition duration other than 0 marks a particle whose switch has already begun.
    rich[1].transitionDuration = 100;
    transition->updateParticlesKind2(rich, 0.016f, 0.9f);
    EXPECT_EQ(rich[0].previousDisplay, spark);
    EXPECT_EQ(rich[0].display, ember);
    // The element gives seconds, the record holds milliseconds: 0.5 becomes 500.
    EXPECT_EQ(rich[0].transitionDuration, 500u);
    EXPECT_EQ(rich[1].display, spark) << "a transition already started is left alone";
    // Clears the previous display while the duration stays at 500, which shows that the duration,
    // not the previous display, prevents a second switch.
    rich[0].previousDisplay = nullptr;
    transition->updateParticlesKind2(rich, 0.016f, 0.9f);
    EXPECT_EQ(rich[0].previousDisplay, nullptr) << "once in the particle's life";

    std::vector<EmitterParticle3> physics(1);
    physics[0].display = spark;
    transition->updateParticlesKind3(physics, 0.016f, 0.9f);
    EXPECT_EQ(physics[0].display, ember);

    ParticleModifier* unresolved = on("<transition_display sprite=\"nowhere\"/>");
    std::vector<EmitterParticle2> more(1);
    more[0].display = spark;
    unresolved->updateParticlesKind2(more, 0.016f, 0.9f);
    // A sprite name that finds nothing must leave the display as it was, not replace it with null.
    EXPECT_EQ(more[0].display, spark);
}

// Through the emitter: a particle spawned after binding switches in its
// first update.
TEST_F(RemovalTest, ANewParticleSwitchesInItsFirstUpdate)
{
    TestSprite* ember = addSprite(room, "ember");
    ParticleModifier* transition = attached(bin, "<transition_display sprite=\"ember\" duration=\"1\"/>");
    bindModifier(bin, "binding", host);
    bin->refreshAttached();
    // Kinds 0 and 1 have no display sprite: nothing of theirs changes.
    std::vector<EmitterParticle1> rich(1);
    // Values other than zero, so that any write to these fields would show.
    rich[0].age = 3;
    rich[0].velocity = {1.0f, 2.0f};
    rich[0].startColor = 7;
    transition->updateParticlesKind1(rich, 0.016f, 0.9f);
    EXPECT_EQ(rich[0].age, 3u);
    EXPECT_FLOAT_EQ(rich[0].velocity.y, 2.0f);
    EXPECT_EQ(rich[0].startColor, 7u);

    EmitterInstance* displays =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"2\"/><emit change_display=\"1\"/>")));
    pass(0);
    pass(16);
    // The modifier has not reached the particle in the update that spawns it; the switch comes in
    // the following one.
    ASSERT_EQ(displays->particles2[0].display, spark) << "spawned in this update";
    pass(16);
    EXPECT_EQ(displays->particles2[0].display, ember);
    EXPECT_EQ(displays->particles2[0].previousDisplay, spark);
    // The update that switches the display also counts its own 16 ms toward the transition.
    EXPECT_EQ(displays->particles2[0].transitionElapsed, 16u);
}

} // namespace
} // namespace kesto::test
