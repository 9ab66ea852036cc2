// Particle system instances: emission, the particle step (lifetime, fades,
// colour, motion, the attractor), the emitter's box and ring, drawing, the
// loading and restart states, the instance registry and the random sequence.

#include "core/lerp_unsigned.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/particles/particle_system_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

using ParticleSys::Particle;
using ParticleSys::ParticleSystemInstance;

using InstanceTest = ParticleSystemTest;

// Follows the next links from the head of the live list, so the result keeps the list's order,
// newest first, which the drawing test matches against the quads. The pointers refer to the
// instance's own particles, so take a new list after a refresh that may end or re-emit them.
std::vector<const Particle*> liveOf(const ParticleSystemInstance* instance)
{
    std::vector<const Particle*> particles;
    for (const Particle* particle = instance->liveParticles(); particle; particle = particle->next)
        particles.push_back(particle);
    return particles;
}

// The lifetime of 10 s outlasts the few steps of a case, so no death disturbs the counts and they
// show emission alone.
TEST_F(InstanceTest, EmissionFollowsTheRate)
{
    struct Case {
        const char* particles;
        std::vector<int> liveAfterSteps; // after refreshes of 100 ms each
    };
    // A missing rate and a rate of 0 differ: the first fills the pool in one refresh, the second
    // emits nothing. At 15 a second a step of 100 ms owes 1.5 particles, so running totals of 1.5,
    // 3, 4.5 and 6 show as 1, 3, 4 and 6. At 1000 a second 100 are owed, but two slots cap the
    // count.
    const Case cases[] = {
        {R"(<particles max="5" lifetime="10"/>)", {5, 5}}, // no rate: every free slot at once
        {R"(<particles max="5" lifetime="10" generate_rate="0"/>)", {0, 0, 0}},
        {R"(<particles max="50" lifetime="10" generate_rate="15"/>)", {1, 3, 4, 6}}, // the fractions carry
        {R"(<particles max="2" lifetime="10" generate_rate="1000"/>)", {2, 2}},
        {R"(<particles max="4294967295" lifetime="10"/>)", {65536}}, // the pool's bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.particles);
        ParticleSystemInstance* instance = running(c.particles);
        ASSERT_TRUE(instance->active);
        for (int expected : c.liveAfterSteps) {
            pass(100);
            EXPECT_EQ(instance->liveCount(), expected);
        }
        // The next case uses the same host and the same instance name, so this instance must go
        // first or pass() would keep refreshing it too.
        host->detach(instance->attachment);
    }
}

// A particle dies when the step is longer than its remaining time, not when the two are equal. The
// lifetime of 0.2 s is 200 ms: a step of 200 leaves 0, a step of 0 is still not longer, and a step
// of 1 ends it.
TEST_F(InstanceTest, ARemainingTimeEqualToTheStepKeepsTheParticleForOneMoreStep)
{
    ParticleSystemInstance* instance = running(R"(<particles max="1" lifetime="0.2"/>)");
    // The particle is emitted in this refresh with age 0 and is not aged by these 10 ms, which is
    // why the next step of 200 brings it to exactly 200.
    pass(10);
    const Particle* particle = instance->liveParticles();
    ASSERT_NE(particle, nullptr);
    pass(200);
    EXPECT_EQ(instance->liveParticles(), particle);
    EXPECT_EQ(particle->remaining, 0u);
    EXPECT_EQ(particle->age, 200u);
    pass(0);
    EXPECT_EQ(particle->remaining, 0u) << "a step of no time keeps it";
    // With max="1" the new particle takes the only slot, so the old pointer now shows the new
    // particle and its age of 0.
    pass(1);
    // It died; the free slot was emitted again at once.
    EXPECT_EQ(particle->age, 0u);

    // With no lifetime every particle lives one frame: each step finds a new one.
    host->detach(instance->attachment);
    instance = running(R"(<particles max="1" lifetime="0"/>)");
    for (int step = 0; step < 3; ++step) {
        pass(16);
        ASSERT_EQ(instance->liveCount(), 1);
        EXPECT_EQ(instance->liveParticles()->age, 0u);
    }
}

TEST_F(InstanceTest, FadesColoursAndScales)
{
    ParticleSystemInstance* instance =
        running(R"(<particles max="1" lifetime="3" generate_rate="0.001"/><fade_in time="1"/><fade_out time="1"/>
                   <start_color red="255" green="0" blue="0" alpha="255"/>
                   <end_color red="128" green="0" blue="255" alpha="255"/>
                   <start_scale amount="1"/><end_scale amount="3"/>)");
    // The rate owes one particle at once and the next after 1000 s.
    instance->emissionCarry = 1.0f;
    // A refresh of no time emits the owed particle at age 0, so the steps of 500 ms below fall on
    // round ages.
    pass(0);
    const Particle* particle = instance->liveParticles();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->alpha, 0.0f) << "born invisible";
    EXPECT_EQ(particle->scale, 1.0f);
    struct Step {
        float alpha; // from the age before the step
        float t;     // age before / (age before + remaining after)
    };
    // The fade in uses the age before the step, the fade out the time remaining after it. In the
    // fifth step the age before is 2000 and the remaining time after is 500: alpha is 500 / 1000 =
    // 0.5 and t is 2000 / (2000 + 500) = 0.8. In the last step nothing remains, so alpha is 0 and
    // t is 1.
    const Step steps[] = {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.4f}, {1.0f, 0.6f}, {0.5f, 0.8f}, {0.0f, 1.0f}};
    for (const Step& step : steps) {
        pass(500);
        EXPECT_FLOAT_EQ(particle->alpha, step.alpha) << particle->age;
        // The fade lives in the particle's alpha field, apart from the colour, whose own alpha
        // byte stays at 255 from start to end here.
        EXPECT_EQ(particle->color, lerpColor(0xFFFF0000u, 0xFF8000FFu, step.t)) << particle->age;
        EXPECT_FLOAT_EQ(particle->scale, smoothLerp(step.t, 1.0f, 3.0f)) << particle->age;
    }
    EXPECT_EQ(particle->color, 0xFF8000FFu) << "the end colour at the end of its life";
}

// The angle grows by behavior_amount once in each refresh, however much time the refresh covers.
TEST_F(InstanceTest, TheRotateBehaviourTurnsOncePerRefresh)
{
    ParticleSystemInstance* instance = running(R"(<particles max="1" lifetime="100"/>
        <attractor direction="0" weight="10" behavior="rotate" behavior_amount="10"/>)");
    for (int step = 1; step <= 18; ++step) {
        // Steps of 10 and 40 ms alternate; an angle scaled by time would grow unevenly and miss
        // the multiples of 10.
        pass(step % 2 ? 10 : 40);
        EXPECT_FLOAT_EQ(instance->behaviourAngle, 10.0f * static_cast<float>(step));
    }
    pass(10);
    // Past 180 the angle is set to -179.999 and the excess is dropped: 180 + 10 does not become
    // -170. The next refresh adds 10 to that again.
    EXPECT_FLOAT_EQ(instance->behaviourAngle, -179.999f);
    pass(10);
    EXPECT_NEAR(instance->behaviourAngle, -169.999f, 1e-3f);
}

TEST_F(InstanceTest, MotionAlongTheSpeedCurveAndTheAttractor)
{
    // Down the screen at 100 pixels per second.
    ParticleSystemInstance* instance =
        running(R"(<particles max="1" lifetime="100"/><velocity direction="0" start_speed="100" end_speed="100"/>
                   <emitter_ring/>)");
    // A ring without radii emits at the centre of the host, (20, 40), and the new particle has not
    // moved yet.
    pass(0);
    const Particle* particle = instance->liveParticles();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->x, 20.0f);
    EXPECT_EQ(particle->y, 40.0f);
    pass(500);
    EXPECT_NEAR(particle->x, 20.0f, 1e-4f);
    EXPECT_NEAR(particle->y, 90.0f, 1e-3f);
    // The velocity fields hold the pixels moved in the last step, not pixels per second: 100 a
    // second over 500 ms is 50.
    EXPECT_NEAR(particle->vy, 50.0f, 1e-3f) << "the step's displacement";

    // Without a start speed only the attractor moves it, then it keeps the
    // direction it was given.
    host->detach(instance->attachment);
    instance = running(R"(<particles max="1" lifetime="100"/><velocity end_speed="100"/><emitter_ring/>
                          <attractor direction="90" weight="10"/>)");
    pass(0);
    particle = instance->liveParticles();
    ASSERT_NE(particle, nullptr);
    // The start speed is 0, so the velocity has no direction yet; the next step must cope with a
    // vector of no length.
    EXPECT_EQ(particle->vx, 0.0f);
    pass(100);
    EXPECT_FALSE(std::isnan(particle->x));
    // The attractor's weight acts as pixels per second: 10 over 100 ms is 1 pixel to the left.
    EXPECT_NEAR(particle->x, 20.0f - 1.0f, 1e-3f) << "90 degrees points left: (-sin, cos)";
    EXPECT_NEAR(particle->y, 40.0f, 1e-3f);
    pass(100);
    EXPECT_LT(particle->x, 19.0f);
}

TEST_F(InstanceTest, EmitterBoundsBoxAndRing)
{
    struct Case {
        const char* emitter;
        float left, right, top, bottom; // where every particle must start
    };
    // The host's screen bounds are (10, 30, 20, 60), centre (20, 40).
    const Case cases[] = {
        {"", 10, 29, 20, 59},
        {R"(<emitter_size width="7" height="4"/>)", 17, 22, 38, 41},
        {R"(<emitter_ring/>)", 20, 20, 40, 40},
        {R"(<emitter_ring inner="5" outer="5"/>)", 15, 25, 35, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emitter);
        // Without a rate the 40 particles come in a single refresh, so they are checked where they
        // start, before any step has moved them.
        ParticleSystemInstance* instance = running(std::string(R"(<particles max="40" lifetime="10"/>)") + c.emitter);
        pass(10);
        ASSERT_EQ(instance->liveCount(), 40);
        for (const Particle* particle : liveOf(instance)) {
            EXPECT_GE(particle->x, c.left - 1e-3f);
            EXPECT_LE(particle->x, c.right + 1e-3f);
            EXPECT_GE(particle->y, c.top - 1e-3f);
            EXPECT_LE(particle->y, c.bottom + 1e-3f);
            // The bounds alone would accept points inside the circle, so the ring of equal radii
            // also has its distance from the centre checked.
            if (std::string(c.emitter).find("inner=\"5\"") != std::string::npos) {
                EXPECT_NEAR(std::hypot(particle->x - 20.0f, particle->y - 40.0f), 5.0f, 1e-3f);
            }
        }
        host->detach(instance->attachment);
    }
}

TEST_F(InstanceTest, DrawingGivesOneQuadPerParticleNewestFirstAfterOneSetUp)
{
    RecordingRenderer device;
    host->drawResult = 2;
    // The host's colour differs from the particles' 0xFF090909, so a quad's colour tells who drew
    // it.
    host->color = 0xFF000001u;
    ParticleSystemInstance* instance = running(R"(<particles max="8" lifetime="10" generate_rate="10"/>
        <velocity direction="90" start_speed="100"/><emitter_ring/><start_color red="9" green="9" blue="9"/>
        <sprite><particle_picture/></sprite>)");
    // At 10 a second each step emits one particle, so the five have different ages and, moving
    // left from one point, different x positions.
    for (int step = 0; step < 5; ++step)
        pass(100);
    std::vector<const Particle*> particles = liveOf(instance);
    ASSERT_EQ(particles.size(), 5u);
    resetRenderStateCache();
    host->draw();
    ASSERT_EQ(device.quads.size(), 6u) << "five particles and the host";
    // The order of the quads must be the order of the live list, so the particle at index i is
    // compared with quad i by its x translation.
    for (std::size_t i = 0; i < particles.size(); ++i) {
        EXPECT_EQ(device.quads[i].color, 0xFF090909u);
        EXPECT_FLOAT_EQ(device.quads[i].world.m[3][0], particles[i]->x) << "newest first";
    }
    EXPECT_LT(device.quads[1].world.m[3][0], device.quads[0].world.m[3][0]) << "older ones moved left";
    EXPECT_EQ(device.quads[5].color, 0xFF000001u) << "drawn behind the host";
    // Setting up the state for each particle would count up to five changes; one set-up must serve
    // the whole system.
    EXPECT_LE(device.textureBinds, 1);
    EXPECT_LE(device.blendModeChanges, 1);
    EXPECT_LE(device.textureModeChanges, 1);

    setParticleSystemDrawInFront("sys", true);
    // The renderer keeps adding to its list, so the quads of the first draw have to go before the
    // second is counted.
    device.quads.clear();
    host->draw();
    ASSERT_EQ(device.quads.size(), 6u);
    EXPECT_EQ(device.quads[0].color, 0xFF000001u) << "the host first, then the particles in front";
}

// While its definition is pending an instance is inactive. Once the document is read it stays so
// until setParticleSystemActive starts it, unless a restart time does.
TEST_F(InstanceTest, AnInstanceOfADocumentNotYetReadWaitsToBeStarted)
{
    struct Case {
        const char* document;
        bool startsByItself;
    };
    const Case cases[] = {
        {R"(<ps><particles max="3" lifetime="10"/></ps>)", false},
        {R"(<ps><particles max="3" lifetime="10"/><restart time="0.5"/></ps>)", true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // The instances of earlier cases stay attached, so a repeated name would find the old
        // instance instead of creating one.
        std::string name = "late" + std::to_string(index++);
        writeSystem(name, c.document);
        // Switched after the document is written and set back at the end of the case, since the
        // mode is not part of the fixture and would carry over.
        compat::setFileIoMode(compat::FileIoMode::Deferred, 2);
        ParticleSystemInstance* instance = getOrCreateParticleSystem(name, name, host.get());
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(instance->definition->pending);
        EXPECT_FALSE(instance->active);
        // One second in all leaves room for the deferred read and then for the restart time of 0.5
        // s.
        for (int step = 0; step < 10; ++step)
            pass(100);
        EXPECT_FALSE(instance->definition->pending);
        EXPECT_EQ(instance->active, c.startsByItself);
        EXPECT_EQ(instance->liveCount(), c.startsByItself ? 3 : 0);
        setParticleSystemActive(name, true);
        pass(100);
        EXPECT_EQ(instance->liveCount(), 3);
        compat::setFileIoMode(compat::FileIoMode::Synchronous);
    }
}

TEST_F(InstanceTest, ALifetimeEndsEmissionAndTheRestartTimeStartsItAgain)
{
    // Created long after the process started: the lifetime counts from now.
    compat::advanceVirtualTime(60000);
    // Without this the instance would start from the old time, and its first refresh would find
    // more than 60 s gone and the lifetime of 0.5 s over.
    updateGlobalTime();
    ParticleSystemInstance* instance =
        running(R"(<particles max="1" lifetime="0.45"/><restart time="1"/>)", R"(system_lifetime="0.5")");
    // In ms from creation: the particle is born at 100 with 450 to live, emission ends at 500 with
    // 50 of them left, and the particle dies in the refresh at 600.
    pass(100);
    EXPECT_TRUE(instance->active);
    EXPECT_EQ(instance->liveCount(), 1);
    pass(400);
    EXPECT_FALSE(instance->active) << "half a second of emission";
    EXPECT_EQ(instance->liveCount(), 1) << "dying out";
    pass(100);
    EXPECT_EQ(instance->liveCount(), 0);
    // The refresh at 600 emptied the list, but the timer starts in the one that finds it empty, at
    // 650. The restart time of 1 s therefore ends at 1650: 999 ms are too few, one more is enough.
    pass(50);
    EXPECT_EQ(instance->startTime, globalTime()) << "found empty: the restart timer starts";
    pass(999);
    EXPECT_FALSE(instance->active);
    pass(1);
    EXPECT_TRUE(instance->active);
    EXPECT_EQ(instance->liveCount(), 0) << "emission resumes on the next refresh";
    pass(10);
    EXPECT_EQ(instance->liveCount(), 1);

    // Stopping by hand clears the start time, even though the instance was running.
    setParticleSystemActive(instance, false);
    EXPECT_EQ(instance->startTime, 0u);
}

TEST_F(InstanceTest, TheRegistryKeepsTheNewestInstanceOfAName)
{
    writeSystem("system", R"(<ps><particles max="2" lifetime="10"/></ps>)");
    ParticleSystemDefinition* definition = loaded("system");
    TestSprite other("other");
    ParticleSystemInstance* first = createParticleSystem("sys", definition, host.get());
    ParticleSystemInstance* second = createParticleSystem("sys", definition, &other);
    EXPECT_EQ(findParticleSystem("sys"), second);
    // pass() refreshes the host's records but not those of the other sprite, so only the first
    // instance emits here.
    pass(100);
    EXPECT_EQ(first->liveCount(), 2) << "the replaced instance keeps running";

    // Removing an instance may clear the name only if the name still belongs to it; otherwise the
    // second would be lost here.
    host->detach(first->attachment);
    EXPECT_EQ(findParticleSystem("sys"), second) << "the replacement stays findable";
    other.detach(second->attachment);
    EXPECT_EQ(findParticleSystem("sys"), nullptr);

    // Operations on a name without an instance do nothing.
    setParticleSystemActive("sys", true);
    setParticleSystemDrawInFront("sys", true);
    setParticleSystemRect("sys", IntRect{1, 2, 3, 4});
    EXPECT_EQ(getOrCreateParticleSystem("system", "", host.get()), nullptr) << "the definition only";
    EXPECT_TRUE(host->attached.empty());

    ParticleSystemInstance* placed = getOrCreateParticleSystem("system", "placed", host.get());
    setParticleSystemRect("placed", IntRect{1, 2, 3, 4});
    EXPECT_EQ(placed->emitterRect, (IntRect{1, 2, 3, 4}));
    setParticleSystemDrawInFront("placed", true);
    EXPECT_TRUE(placed->drawInFront);
}

TEST_F(InstanceTest, RunningSystemsLeaveTheDefaultStreamAlone)
{
    // The attributes below (variance, random_tolerance, random_start) make the system draw random
    // numbers. They must come from the particles' own stream, so that running effects do not shift
    // the sequence other users of the shared one see.
    RandomStream* shared = RandomStream::get("");
    std::uint32_t before = shared->state();
    std::uint32_t ownBefore = particleRandomStream().state();
    running(R"(<particles max="20" lifetime="1" variance="50"/><velocity start_speed="5" random_tolerance="90"/>
               <roll random_start="1"/>)");
    // These 1.5 s exceed the nominal lifetime of 1 s, so re-emission is covered as well as the
    // first particles.
    for (int step = 0; step < 5; ++step)
        pass(300);
    EXPECT_EQ(shared->state(), before);
    EXPECT_NE(particleRandomStream().state(), ownBefore);
}

TEST(VectorOperations, LengthsDirectionsAndTheSmoothStep)
{
    Vector2 v{3.0f, 4.0f};
    // Takes the square of the wanted length: 100 means length 10, so (3, 4) of length 5 is
    // doubled.
    v.setLengthSquared(100.0f);
    EXPECT_FLOAT_EQ(v.x, 6.0f);
    EXPECT_FLOAT_EQ(v.y, 8.0f);
    Vector2 zero;
    zero.setLengthSquared(4.0f);
    EXPECT_EQ(zero.x, 0.0f) << "no NaN from a vector of no length";
    EXPECT_EQ(zero.y, 0.0f);
    // Angles are in degrees with 0 pointing down the screen and 90 to the left, as (-sin, cos).
    Vector2 down = directionVector(0.0f);
    EXPECT_NEAR(down.x, 0.0f, 1e-6f);
    EXPECT_NEAR(down.y, 1.0f, 1e-6f);
    Vector2 left = directionVector(90.0f);
    EXPECT_NEAR(left.x, -1.0f, 1e-6f);
    EXPECT_NEAR(left.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(smoothLerp(0.5f, 10.0f, 20.0f), 15.0f);
    // The curve is t * t * (3 - 2t): at 0.25 it gives 0.15625, and 32 times that is 5.
    EXPECT_FLOAT_EQ(smoothLerp(0.25f, 0.0f, 32.0f), 5.0f);
}

} // namespace
} // namespace kesto::test
