// Emitter instances on a sprite: their update on the sprite's clock, the
// emission count and the new particles, the modifier pass, the control
// attachment, priming, lifetimes, and display sprites that go away.

#include "core/clock.h"
#include "particles/particle_field.h"
#include "scene/filters/filter.h"
#include "scene/sprites/flipbook_sprite.h"
#include "tests/support/flipbook_pages.h"
#include "tests/particles/emitter_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace kesto::test {
namespace {

using EmitterInstanceTest = EmitterTest;

// An age of 0 marks a free record, and liveCount goes by that alone, so the pool can have its full
// size of 5 and still hold no particle. The document asks for no colour, physics or lifetime
// range, so the records are of kind 0 and the vector of kind 1 stays empty.
TEST_F(EmitterInstanceTest, CreationFillsThePoolOfTheKindWithFreeRecords)
{
    SharedPtr<Emitter> emitter = emitterOf("<particles max=\"5\"/><emit speed=\"30\"/><lifetime emitter=\"2\"/>");
    // The false leaves the instance unstarted, which is why active is false below although the
    // emitter itself is fully loaded.
    AttachedObject* record = instanceOf(emitter, false);
    ASSERT_EQ(host->findAttached("fx"), record);
    EmitterInstance* instance = emitterInstanceOf(record);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->particles0.size(), 5u);
    EXPECT_TRUE(instance->particles1.empty());
    EXPECT_EQ(liveCount(instance->particles0), 0);
    EXPECT_FLOAT_EQ(instance->speed, 30.0f);
    // instanceOf passes a lifetime of 0, so the element's 2 seconds apply, held in milliseconds: 2
    // * 1000 = 2000.
    EXPECT_EQ(instance->lifetime, 2000u) << "the emitter's lifetime when none is given";
    EXPECT_FALSE(instance->active);
    EXPECT_EQ(createEmitterInstance(SharedPtr<Emitter>(), 0, room, host, "", "x", true, spark, 0, "", true, 0.0f),
              nullptr);
}

// The host's clock and the global time are separate: pass moves the global time on, while the
// instance measures the time that passed on the sprite's clock. Pausing that clock therefore gives
// an update of zero length, which must leave ages, positions and modifiers as they were.
TEST_F(EmitterInstanceTest, AnUpdateWithoutTimePassingChangesNothing)
{
    AttachedObject* record = instanceOf(emitterOf("<particles max=\"4\"/><emit speed=\"100\"/>"));
    EmitterInstance* instance = emitterInstanceOf(record);
    CountingModifier* modifier = boundModifier();
    pass(0);
    EXPECT_EQ(liveCount(instance->particles0), 0) << "the first update only records the times";
    EXPECT_EQ(modifier->calls[0], 0);
    pass(16);
    EXPECT_EQ(liveCount(instance->particles0), 4);
    EXPECT_EQ(modifier->calls[0], 1);
    EXPECT_FLOAT_EQ(modifier->lastSeconds, 0.016f);
    // A copy, not a reference, because the record in the pool is what the paused update could
    // change.
    EmitterParticle0 before = instance->particles0[0];

    host->clock->pause();
    pass(100);
    EXPECT_EQ(instance->particles0[0].age, before.age) << "no ageing";
    EXPECT_EQ(instance->particles0[0].position.y, before.position.y) << "no motion";
    EXPECT_EQ(instance->age, 16u);
    EXPECT_EQ(modifier->calls[0], 1) << "no modifier pass";
    // The host took this clock from Clock::get, where other sprites get theirs too, so the pause
    // is undone before the test ends.
    host->clock->resume(true);
}

// Emission by interval keeps a remainder between updates. The pool of 10 is larger than the number
// emitted here, so the counts show the interval and not a full pool.
TEST_F(EmitterInstanceTest, AnEmissionIntervalCarriesTheRestOfTheTime)
{
    EmitterInstance* instance =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"10\" emit_time=\"0.1\"/>")));
    pass(0);
    // 250 ms hold two whole intervals of 100 ms, giving two particles, with 50 ms left. The next
    // 40 ms raise the rest to 90, and the last 10 ms complete the third interval.
    pass(250);
    EXPECT_EQ(liveCount(instance->particles0), 2);
    pass(40);
    EXPECT_EQ(liveCount(instance->particles0), 2) << "50 + 40 ms make no interval";
    pass(10);
    EXPECT_EQ(liveCount(instance->particles0), 3) << "the 50 ms carried over";
}

// With burst set, an update emits only when it finds the whole pool free. Freeing happens in the
// walk that follows emission, so one update passes with an empty pool before the refill.
TEST_F(EmitterInstanceTest, ABurstFillsThePoolThenWaitsUntilEveryParticleHasDied)
{
    EmitterInstance* instance =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"3\" burst=\"1\"/><lifetime particle=\"0.2\"/>")));
    pass(0);
    // 50 ms steps: emitted at 50, aged to 200 by 200 and freed by the walk
    // at 250; seen empty and refilled at 300; full again at 350.
    const int expected[] = {3, 3, 3, 3, 0, 3, 3};
    for (int live : expected) {
        pass(50);
        EXPECT_EQ(liveCount(instance->particles0), live);
    }
    // Setting the age to 0 frees this record by hand. The other two were refilled at 300 and are
    // 100 ms old here, so after the next step they stand at 150, below their 200 ms lifetime, and
    // keep the pool from counting as empty.
    instance->particles0[1].age = 0;
    pass(50);
    EXPECT_EQ(liveCount(instance->particles0), 2) << "a pool not yet empty is not refilled";
}

// The walk tests a record's age before adding the new time, so an age can pass the lifetime by up
// to one update. With a lifetime of 1000 ms and steps of 600, the age goes 600, 1200, and the
// third walk then frees the record and fills it again at once.
TEST_F(EmitterInstanceTest, AKindZeroRecordIsFreedAtItsLifetimeAndRefilledInTheSameWalk)
{
    EmitterInstance* instance =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"1\"/><emit speed=\"100\"/>"
                                               "<lifetime particle=\"1\"/>")));
    pass(0);
    pass(600);
    pass(600);
    EXPECT_EQ(instance->particles0[0].age, 1200u);
    // Kept before the third update, since the refill writes a new position into this same record.
    // The update that emits does not move the particle, so two updates give one move: 200 - 100 *
    // 0.6 = 140, with smaller y further up.
    float y = instance->particles0[0].position.y;
    pass(600);
    EXPECT_EQ(instance->particles0[0].age, 600u) << "a new particle, aged by the update that emitted it";
    EXPECT_FLOAT_EQ(instance->particles0[0].position.y, 200.0f) << "at the sprite again";
    EXPECT_FLOAT_EQ(y, 140.0f) << "moved once, for 0.6 s at 100 upward";
}

// A range of particle lifetimes gives records of kind 1, each with a lifetime of its own, while
// records with physics keep ageing past the emitter's particle lifetime.
TEST_F(EmitterInstanceTest, ARecordsOwnLifetimeCountsOnlyWithoutTheEmittersAndPhysicsNeverDiesOfAge)
{
    EmitterInstance* rich = emitterInstanceOf(
        instanceOf(emitterOf("<particles max=\"1\"/><lifetime particle=\"0\" max_particle=\"0.2\"/>")));
    pass(0);
    pass(10);
    ASSERT_EQ(liveCount(rich->particles1), 1);
    // Copied, so that the loop's limit stays that of the first particle when the record is filled
    // again.
    std::uint32_t lifetime = rich->particles1[0].lifetime;
    EXPECT_LT(lifetime, 200u);
    // The limit of 25 steps of 10 ms covers 250 ms, more than the 200 ms a lifetime can reach, so
    // the loop normally ends through the age and cannot run on if ageing fails.
    for (int step = 0; step < 25 && rich->particles1[0].age < lifetime; ++step)
        pass(10);
    EXPECT_LT(rich->particles1[0].age, lifetime + 10) << "freed at its own lifetime and refilled";

    host->detachNamed("fx");
    EmitterInstance* physics = emitterInstanceOf(
        instanceOf(emitterOf("<particles max=\"2\"/><lifetime particle=\"0.1\"/><physics friction=\"0.5\"/>")));
    pass(0);
    for (int step = 0; step < 10; ++step)
        pass(100);
    // Ten updates of 100 ms are ten times the particle lifetime of 0.1 s, and the age still counts
    // from the first emission.
    EXPECT_EQ(physics->particles3[0].age, 1000u);
    // The 3 is the last argument that instanceOf gives to createEmitterInstance.
    EXPECT_FLOAT_EQ(physics->particles3[0].radius, 3.0f);
    // 2 lies beyond a step's range of 0 to 1 and means that no contact is waiting. The contact
    // test below sees the same value put back after an answer.
    EXPECT_FLOAT_EQ(physics->particles3[0].collisionFraction, 2.0f);
}

// The rect's width and height are reaches to either side of the sprite, not full sizes: a width of
// 10 gives x from 90 to 110. For the bounds shape the same limits come from the host's own bounds,
// added to its position.
TEST_F(EmitterInstanceTest, EmissionShapesPlaceParticlesAroundTheSprite)
{
    struct Case {
        const char* particles;
        float minX, maxX, minY, maxY;
    };
    // The host is at (100, 200) with bounds (-10, 10, -20, 20) and is not drawn.
    const Case cases[] = {
        {"type=\"rect\" width=\"10\" height=\"20\"", 90.0f, 110.0f, 180.0f, 220.0f},
        {"type=\"bounds\"", 90.0f, 110.0f, 180.0f, 220.0f},
        {"type=\"edge\"", 100.0f, 100.0f, 200.0f, 200.0f},
        {"type=\"point\"", 100.0f, 100.0f, 200.0f, 200.0f},
    };
    for (const Case& c : cases) {
        // Each round reuses the name "fx", so the previous instance has to go first. Otherwise two
        // of them would run on the host.
        host->detachNamed("fx");
        EmitterInstance* instance =
            emitterInstanceOf(instanceOf(emitterOf(std::string("<particles max=\"40\" ") + c.particles + "/>")));
        pass(0);
        // Without an emission interval the whole pool of 40 is filled by this one update, and new
        // particles are not moved by it, so the positions checked are those chosen by the shape.
        pass(16);
        for (const EmitterParticle0& particle : instance->particles0) {
            EXPECT_GE(particle.position.x, c.minX) << c.particles;
            EXPECT_LE(particle.position.x, c.maxX) << c.particles;
            EXPECT_GE(particle.position.y, c.minY) << c.particles;
            EXPECT_LE(particle.position.y, c.maxY) << c.particles;
        }
    }
    host->detachNamed("fx");
    EmitterInstance* circle = emitterInstanceOf(instanceOf(emitterOf("<particles max=\"200\" type=\"circle\"/>")));
    pass(0);
    pass(16);
    int inner = 0;
    for (const EmitterParticle0& particle : circle->particles0) {
        float distance = std::hypot(particle.position.x - 100.0f, particle.position.y - 200.0f);
        EXPECT_LE(distance, 80.001f);
        inner += distance < 40.0f ? 1 : 0;
    }
    // Even distances put half of the 200 particles, about 100, within half the radius. An even
    // spread over the area would put a quarter there, about 50, so the limit of 70 tells the two
    // apart.
    EXPECT_GT(inner, 70) << "distances spread evenly, not the area";
}

// The attach point's name is looked up in the flipbook's list of names, and its place there
// selects the point on the current page. "hand" has index 1, so x is 50 + 5 = 55. "foot" would
// give 49, which makes a wrong index show. An unknown or empty name falls back to the sprite's
// position.
TEST_F(EmitterInstanceTest, ANamedFlipbookAttachPointIsTheOriginOfThePointShape)
{
    auto* dancer = new FlipbookSprite(Clock::get(""));
    room->addSprite(dancer, nullptr);
    dancer->location = {50.0f, 60.0f};
    SharedPtr<Flipbook> pages = flipbookOfPages(1);
    pages->attachPointNames = {"foot", "hand"};
    pages->pages[0].points = {{-1.0f, -1.0f}, {5.0f, 0.0f}};
    dancer->setFlipbook(pages, 0, 0);
    struct Case {
        const char* shape;
        const char* attachPoint;
        float x;
    };
    for (const Case& c : {Case{"point", "hand", 55.0f}, Case{"edge", "hand", 50.0f}, Case{"point", "knee", 50.0f},
                          Case{"point", "", 50.0f}}) {
        AttachedObject* record = createEmitterInstance(
            emitterOf(std::string("<particles max=\"1\" type=\"") + c.shape + "\"/>"), 0, room, dancer,
            c.attachPoint, "fx", true, spark, 0, "", true, 0.0f);
        // pass refreshes only the host's records, so the dancer is refreshed by hand: once to
        // record the times, and once after the time has moved to emit.
        dancer->refreshAttached();
        pass(16);
        dancer->refreshAttached();
        const EmitterParticle0& particle = emitterInstanceOf(record)->particles0[0];
        EXPECT_FLOAT_EQ(particle.position.x, c.x) << c.shape << " " << c.attachPoint;
        EXPECT_FLOAT_EQ(particle.position.y, 60.0f) << c.shape << " " << c.attachPoint;
        dancer->detach(record);
    }
    EmitterInstance* plain = emitterInstanceOf(createEmitterInstance(
        emitterOf("<particles max=\"1\"/>"), 0, room, host, "hand", "fx", true, spark, 0, "", true, 0.0f));
    pass(0);
    pass(16);
    EXPECT_FLOAT_EQ(plain->particles0[0].position.x, 100.0f) << "a sprite without a flipbook has no attach points";
}

// A host whose pixels are never hit, counting the tests.
class UnhitSprite : public TestSprite {
public:
    using TestSprite::TestSprite;
    // Failing each test makes the search for a point use up its tries, so the counter shows the
    // search's limit.
    bool hitTest(const float[2], int) const override
    {
        ++tests;
        return false;
    }
    // Mutable because hitTest is const in the base class.
    mutable int tests = 0;
};

// The tightness is the number of points tried, and the last is accepted without a test, so 4 gives
// 3 tests, and 1 or 0 gives none. The count is capped at 64, hence 63 tests for 1e30. With a pool
// of one particle, the tests counted belong to a single emission.
TEST_F(EmitterInstanceTest, HitTestedBoundsTryTightnessPointsAndTakeTheLastUntested)
{
    auto* target = new UnhitSprite("target");
    room->addSprite(target, nullptr);
    struct Case {
        const char* tightness;
        int tests;
    };
    for (const Case& c : {Case{"4", 3}, Case{"1", 0}, Case{"0", 0}, Case{"1e30", 63}}) {
        // The target is shared by the cases, so its counter starts again for each.
        target->tests = 0;
        SharedPtr<Emitter> emitter =
            emitterOf(std::string("<particles max=\"1\" type=\"pixels\" tightness=\"") + c.tightness + "\"/>");
        AttachedObject* record =
            createEmitterInstance(emitter, 0, room, target, "", "fx", true, spark, 0, "", true, 0.0f);
        target->refreshAttached();
        pass(16);
        target->refreshAttached();
        EXPECT_EQ(target->tests, c.tests) << c.tightness;
        EXPECT_EQ(liveCount(emitterInstanceOf(record)->particles0), 1) << "the last point is taken";
        target->detach(record);
    }
}

TEST_F(EmitterInstanceTest, VelocityFollowsSpeedHeadingAndTheSpritesScaleAndAngle)
{
    // A scale of 2 doubles the speed of 50 to 100. The heading of 90 degrees and the sprite's
    // angle of a quarter turn add up to a half turn.
    host->scale = 2.0f;
    host->angle = kPi / 2;
    EmitterInstance* instance =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"1\"/><emit speed=\"50\" heading=\"90\"/>")));
    pass(0);
    pass(16);
    // Up, turned by a half turn: down, at twice the speed.
    EXPECT_NEAR(instance->particles0[0].velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(instance->particles0[0].velocity.y, 100.0f, 1e-3f);
}

// Colour elements give records of kind 2. Start and end colours are drawn between their two limits
// channel by channel, so equal limits fix the result and a difference in one channel leaves the
// others alone.
TEST_F(EmitterInstanceTest, EqualStartColoursGiveEveryParticleThatColour)
{
    EmitterInstance* instance = emitterInstanceOf(instanceOf(emitterOf(R"(<particles max="20"/><color>
        <start_color1 red="10" green="20" blue="30" alpha="40"/><start_color2 red="10" green="20" blue="30" alpha="40"/>
        <end_color1 red="0" green="0" blue="0" alpha="0"/><end_color2 red="255" green="0" blue="0" alpha="0"/>
        </color>)")));
    pass(0);
    pass(16);
    for (const EmitterParticle2& particle : instance->particles2) {
        // The bytes are alpha, red, green, blue: 40, 10, 20, 30 are 0x28, 0x0A, 0x14, 0x1E.
        EXPECT_EQ(particle.startColor, 0x280A141Eu);
        // The mask leaves out the red byte, the one channel whose two end limits differ.
        EXPECT_EQ(particle.endColor & 0xFF00FFFFu, 0u) << "only red spreads";
        EXPECT_EQ(particle.display, spark);
    }
}

TEST_F(EmitterInstanceTest, BoundModifiersActOnEveryUpdateInBindingOrder)
{
    EmitterInstance* instance = emitterInstanceOf(instanceOf(emitterOf("<particles max=\"3\"/>")));
    CountingModifier* first = boundModifier();
    CountingModifier* second = boundModifier();
    pass(0);
    pass(16);
    pass(16);
    EXPECT_EQ(first->calls[0], 2);
    EXPECT_EQ(second->calls[0], 2);
    EXPECT_EQ(first->calls[1] + first->calls[2] + first->calls[3], 0) << "only the emitter's kind";
    // note sets the age of record 1 to 0 in the modifier pass, before the walk. Untouched records
    // are on their third update here and stand at 48, so an age of 16 can only belong to a new
    // particle.
    second->killIndex = 1;
    pass(16);
    EXPECT_EQ(instance->particles0[1].age, 16u) << "killed before the walk, refilled by it";

    // The bindings belong to the host and not to the instance, so the same two modifiers act on
    // the new emitter without being bound again.
    host->detachNamed("fx");
    emitterInstanceOf(instanceOf(emitterOf("<particles max=\"3\"/><physics inertia=\"0.5\"/>")));
    pass(0);
    pass(16);
    EXPECT_EQ(first->calls[3], 1);
    EXPECT_EQ(first->physicsCalls, 1) << "the physics pass follows for kind 3";
}

// The first modifier detaches the very record whose refresh is calling it. After each modifier the
// instance has to find out whether it still exists before it touches its records, calls the next
// binding or starts the physics pass.
TEST_F(EmitterInstanceTest, AModifierThatDetachesTheInstanceEndsItsUpdate)
{
    AttachedObject* record = instanceOf(emitterOf("<particles max=\"3\"/><physics inertia=\"0.5\"/>"));
    CountingModifier* first = boundModifier();
    CountingModifier* second = boundModifier();
    pass(0);
    // Set after the first update, which calls no modifier, so the detachment falls into the next
    // one. note clears detachFrom before detaching, so it happens once.
    first->detachFrom = host;
    first->detachRecord = record;
    pass(16);
    EXPECT_EQ(host->findAttached("fx"), nullptr);
    EXPECT_EQ(first->calls[3], 1);
    EXPECT_EQ(second->calls[3], 0) << "the records went with the instance";
    EXPECT_EQ(first->physicsCalls, 0);
}

// A modifier's action lists may destroy the modifier's own sprite or the
// emitter's: the walk touches neither afterwards.
TEST_F(EmitterInstanceTest, AModifierThatDestroysItsSpriteOrTheEmittersEndsItsPartOfTheWalk)
{
    AttachedObject* record = instanceOf(emitterOf("<particles max=\"3\"/>"));
    CountingModifier* first = boundModifier();
    Sprite* firstOwner = first->owner;
    // A second modifier on the same sprite, behind the one that destroys it. The walk over that
    // sprite's modifiers must stop there instead of going on to this one.
    countingOn(firstOwner);
    CountingModifier* later = boundModifier();
    pass(0);
    // The sprite is captured by value, since the modifier that holds its owner pointer goes away
    // during the call. note moves the function into a local before running it for the same reason.
    first->then = [this, firstOwner] {
        room->removeSprite(firstOwner);
        delete firstOwner;
    };
    pass(16);
    EXPECT_EQ(later->calls[0], 1) << "the next binding still acts";

    later->then = [this] {
        room->removeSprite(host);
        // Cleared so that the check at the end can tell that the function ran, and so that nothing
        // uses the old pointer.
        delete host;
        host = nullptr;
    };
    // The sprite's own walk over its records would outlive it, so the
    // instance's refresh runs alone.
    compat::advanceVirtualTime(16);
    updateGlobalTime();
    // Held in a local, because the function above sets host to null while the refresh is still
    // running.
    Sprite* emitterSprite = host;
    AttachedObject::RefreshHook refresh = record->refresh;
    refresh(emitterSprite, record);
    EXPECT_EQ(host, nullptr);
}

// The contact is written into the record by hand, as a modifier would leave it, so that the answer
// can be computed exactly.
TEST_F(EmitterInstanceTest, AContactIsAnsweredOnceAfterTheModifierPasses)
{
    EmitterInstance* instance = emitterInstanceOf(
        instanceOf(emitterOf("<particles max=\"1\"/><emit speed=\"100\"/><physics inertia=\"1\"/>")));
    pass(0);
    pass(100);
    EmitterParticle3& particle = instance->particles3[0];
    particle.previousPosition = KestoPoint{0.0f, 0.0f};
    particle.position = KestoPoint{0.0f, -10.0f};
    particle.velocity = KestoPoint{0.0f, -100.0f};
    particle.previousVelocity = particle.velocity;
    // The fraction places the contact on the way from the previous position to the current one:
    // half of the way from 0 to -10 is -5.
    particle.collisionFraction = 0.5f;
    particle.collisionNormal = KestoPoint{0.0f, 1.0f};
    particle.normalReboundFactor = 1.0f;
    particle.velocityFactorAfterHit = 0.5f;
    particle.angularVelocity = -1.0f;
    pass(100);
    // Back to y = -5, bounced to +100 at half speed, then moved for 0.1 s
    // and blended by inertia from the previous velocity.
    EXPECT_FLOAT_EQ(particle.collisionFraction, 2.0f);
    // The bounce turns -100 along the normal into +100, and the factor of 0.5 leaves 50. Moving
    // for 0.1 s adds 5, so the particle ends close to y = 0.
    EXPECT_NEAR(particle.position.y, -5.0f + 0.1f * 50.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(particle.angularVelocity)) << "no division by a spin of -1";
}

// The control is named by its binding on the host, "ctl", and not by the sprite's own name. Its
// angle is copied to the host on each update, and its scale multiplies the emission speed: 10 * 3
// = 30.
TEST_F(EmitterInstanceTest, AControlBindingTurnsTheSpriteAndScalesEmission)
{
    TestSprite* control = addSprite(room, "control");
    control->angle = 1.25f;
    control->scale = 3.0f;
    host->bindSprite(room, control, "ctl");
    AttachedObject* record = createEmitterInstance(emitterOf("<particles max=\"1\"/><emit speed=\"10\"/>"), 0, room,
                                                   host, "", "fx", true, spark, 0, "ctl", true, 0.0f);
    pass(0);
    pass(16);
    EXPECT_FLOAT_EQ(host->angle, 1.25f);
    control->angle = 2.5f;
    pass(16);
    EXPECT_FLOAT_EQ(host->angle, 2.5f) << "on every update";
    const EmitterParticle0& particle = emitterInstanceOf(record)->particles0[0];
    // Only the length is compared, since the control's angle also turns the direction of the
    // velocity.
    EXPECT_NEAR(std::hypot(particle.velocity.x, particle.velocity.y), 30.0f, 1e-3f);

    host->detach(record);
    host->angle = 0.5f;
    record = createEmitterInstance(emitterOf("<particles max=\"1\"/>"), 0, room, host, "", "fx", true, spark, 0,
                                   "missing", true, 0.0f);
    pass(16);
    EXPECT_FLOAT_EQ(host->angle, 0.5f) << "a missing control leaves the sprite's own angle";
}

// Priming runs updates at past times on the fixed clock. Of the 62 updates in the first case 61
// add 16 ms each, giving 976. A period of 0 runs no update, and neither does a duration shorter
// than one period.
TEST_F(EmitterInstanceTest, PrimingRunsWholeFramesOfThePastAndClearsTheFixedClock)
{
    SharedPtr<Emitter> emitter = emitterOf("<particles max=\"4\"/><emit speed=\"10\"/>");
    struct Case {
        std::uint32_t prime;
        std::uint32_t period;
        std::uint32_t age;
    };
    // 1000 / 16 gives 62 updates, the first of which only records the times.
    for (const Case& c : {Case{1000, 16, 976}, Case{1000, 0, 0}, Case{10, 16, 0}}) {
        host->detachNamed("fx");
        AttachedObject* record = instanceOf(emitter, false);
        // The clock is fixed beforehand to show that activation leaves it running again, even in
        // the two cases that prime no frame.
        host->clock->setFixedTime(host->clock->now());
        activateEmitterInstance(c.prime, c.period, host, record);
        EmitterInstance* instance = emitterInstanceOf(record);
        EXPECT_TRUE(instance->active);
        EXPECT_EQ(instance->age, c.age) << c.prime << " / " << c.period;
        EXPECT_FALSE(host->clock->isFixed()) << "cleared even when it was fixed before";
        activateEmitterInstance(1000, 16, host, record);
        EXPECT_EQ(instance->age, c.age) << "an active instance is left alone";
    }
    host->detachNamed("fx");
    AttachedObject* longPrime = instanceOf(emitter, false);
    // With a period of 1 ms each update after the first adds 1 to the age, so the age shows how
    // many frames ran. The lower limit below makes sure that a long duration is shortened and not
    // refused.
    activateEmitterInstance(4000000000u, 1, host, longPrime);
    EXPECT_LE(emitterInstanceOf(longPrime)->age, 65535u) << "a damaged duration primes a bounded number of frames";
    EXPECT_GT(emitterInstanceOf(longPrime)->age, 60000u);
    deactivateEmitterInstance(host->findAttached("fx"));
    EXPECT_FALSE(emitterInstanceOf(host->findAttached("fx"))->active);

    host->detachNamed("fx");
    // The lifetime of 100 ms ends long before the 1000 ms of priming do, so the instance is
    // detached from inside activateEmitterInstance. The record pointer must not be used after that
    // call, which is why the check goes by name.
    AttachedObject* shortLived = instanceOf(emitter, false, 100);
    activateEmitterInstance(1000, 16, host, shortLived);
    EXPECT_EQ(host->findAttached("fx"), nullptr) << "its lifetime ended during the priming";
    EXPECT_FALSE(host->clock->isFixed());
}

// Two limits that act differently: the active time, 300 here, stops emission but leaves the
// instance and its particles in place, while the lifetime removes the whole record from the host.
TEST_F(EmitterInstanceTest, LifetimeDetachesTheInstanceAndActiveTimeEndsEmission)
{
    EmitterInstance* instance =
        emitterInstanceOf(createEmitterInstance(emitterOf("<particles max=\"50\" emit_time=\"0.1\"/>"), 0, room,
                                                host, "", "fx", true, spark, 300, "", true, 0.0f));
    pass(0);
    for (int step = 0; step < 6; ++step)
        pass(100);
    // One particle per 100 ms gives three within 300 ms. The pool of 50 would have had room for
    // those of the other three steps too.
    EXPECT_EQ(liveCount(instance->particles0), 3) << "three tenths of a second of emission, then none";
    EXPECT_FALSE(instance->active);
    host->detachNamed("fx");

    AttachedObject* record = instanceOf(emitterOf("<particles max=\"1\"/>"), true, 250);
    pass(0);
    pass(200);
    pass(100);
    // The lifetime is compared before the age grows: 200 is below 250, the next update raises it
    // to 300, and the one after that detaches.
    EXPECT_EQ(host->findAttached("fx"), record) << "the age of 300 is seen by the next update";
    pass(100);
    EXPECT_EQ(host->findAttached("fx"), nullptr);
    EXPECT_TRUE(host->attached.empty());
}

// A layer with a field of its own.
class FieldContainer : public TestContainer {
public:
    // The container owns the field that read returns, and keeps it after the parsed element is
    // gone.
    FieldContainer() : TestContainer(baseElementRegistry(), "field", false)
    {
        ParsedDocument element("<particle_field width=\"4\" height=\"4\" decay_rate=\"1\"/>");
        field.reset(ParticleField::read(element.get()));
        width = 400;
        height = 400;
    }
    ParticleField* particleField() override { return field.get(); }
    std::unique_ptr<ParticleField> field;
};

TEST_F(EmitterInstanceTest, ParticlesPushOrFollowTheirLayersField)
{
    auto* layer = new FieldContainer;
    LayerStack::state().stack.push_back(layer);
    // Two updates 100 ms apart give the field a known last duration, on which both the sample and
    // the push depend.
    layer->field->update();
    pass(100);
    layer->field->update();
    // Equal nodes make the sample independent of where the particle is. The flow is along x and
    // the push below along y, so the two effects can be checked apart.
    for (KestoPoint& node : layer->field->grid)
        node = KestoPoint{50.0f, 0.0f};

    // Following or pushing a field alone leaves the records at kind 0, unlike the inertia or
    // friction used in other tests.
    EmitterInstance* follower = emitterInstanceOf(createEmitterInstance(
        emitterOf("<particles max=\"1\"/><physics follow_field=\"1\" field_scale=\"2\"/>"), 0, layer, host, "",
        "follow", true, spark, 0, "", true, 0.0f));
    EmitterInstance* pusher = emitterInstanceOf(createEmitterInstance(
        emitterOf("<particles max=\"1\"/><emit speed=\"100\"/><physics push_field=\"1\" field_scale=\"1\"/>"), 0,
        layer, host, "", "push", true, spark, 0, "", true, 0.0f));
    pass(0);
    pass(16);
    pass(16);
    // The field's last update lasted 100 ms: a sample is 5 across, doubled.
    EXPECT_FLOAT_EQ(follower->particles0[0].velocity.x, 10.0f);
    EXPECT_FLOAT_EQ(pusher->particles0[0].velocity.y, -100.0f) << "a pushing particle keeps its velocity";
    float pushed = 0.0f;
    // A push may be spread over several nodes, so the sum is compared: -100 * 0.1 = -10. It is a
    // single push, because the update that emits the particle does not move it.
    for (const KestoPoint& node : layer->field->grid)
        pushed += node.y;
    EXPECT_NEAR(pushed, -10.0f, 1e-3f) << "100 up for the field's 100 ms";
}

TEST_F(EmitterInstanceTest, ADestroyedDisplaySpriteIsDroppedFromTheInstanceAndItsParticles)
{
    EmitterInstance* instance =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"3\"/><emit change_display=\"1\"/>")));
    pass(0);
    pass(16);
    ASSERT_EQ(instance->particles2[0].display, spark);
    // The previous display is a second pointer to the sprite, set by hand here so that clearing it
    // is checked as well.
    instance->particles2[1].previousDisplay = spark;
    room->removeSprite(spark);
    delete spark;
    spark = nullptr;
    EXPECT_EQ(instance->display.get(), nullptr);
    for (const EmitterParticle2& particle : instance->particles2) {
        EXPECT_EQ(particle.display, nullptr);
        EXPECT_EQ(particle.previousDisplay, nullptr);
    }
    RecordingRenderer device;
    // The particles stay alive without a display, so this update and the drawing have to cope with
    // null pointers, and such particles add no quad.
    pass(16);
    host->draw();
    EXPECT_EQ(device.quads.size(), 1u) << "only the host itself";
}

TEST_F(EmitterInstanceTest, TheLerpFilterDrivesTheSpeedOfACreatedInstance)
{
    registerFilters();
    ParsedDocument element("<f attribute=\"t\" min_emit_speed=\"*0.5\" max_emit_speed=\"*2\"/>");
    AttachedObject* record = instanceOf(emitterOf("<particles max=\"1\"/><emit speed=\"10\"/>"));
    ASSERT_NE(attachFilter(host, "lerp", element.get(), Context{room, host}, "lerp"), nullptr);
    host->attributes["t"] = 0.5f;
    host->runPreDrawHooks(true);
    // The starred limits multiply the instance's speed of 10, giving 5 and 20. An attribute of 0.5
    // lies halfway: 5 + 0.5 * 15 = 12.5.
    EXPECT_FLOAT_EQ(emitterInstanceOf(record)->speed, 12.5f) << "from 5 to 20";
}

} // namespace
} // namespace kesto::test
