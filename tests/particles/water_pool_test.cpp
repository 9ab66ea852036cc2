// The water pool: swallowing and filling, the drain after its delay, the
// fade set and the published level, and the buoyancy of physics particles.

#include "particles/water_pool_modifier.h"
#include "scene/sprites/sprite_set.h"
#include "tests/particles/modifier_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::test {
namespace {

using particleModifiers::WaterPool;

// A pool sprite at (200, 200) whose bounds and click mask are 100 x 100
// around its origin; a stream of four particles at its middle.
class WaterPoolTest : public ModifierTest {
protected:
    // The pool sprite is placed by its member initializer, so it already exists when this body
    // fills in its click mode and rectangles. In scene coordinates both rectangles run from 150 to
    // 250.
    WaterPoolTest()
    {
        pool->clickMode = 1;
        pool->maskRect = {-50, 50, -50, 50};
        pool->bounds = {-50, 50, -50, 50};
    }
    // Attaching adds to the same sprite and leaves earlier pools attached, so a test that wants
    // one pool at a time detaches the last one first.
    WaterPool* poolOf(const std::string& attributes)
    {
        return attachedAs<WaterPool>(pool, "<water_pool " + attributes + "/>");
    }
    // One update of 100 ms with `count` particles in the pool (none for 0).
    static void streamStep(WaterPool* modifier, int count)
    {
        // The clock moves before the particles arrive, by the same 100 ms that is passed below as
        // 0.1 s. Keep the two equal, as the fill amounts and the drain delay are both checked
        // against them.
        advance(100);
        std::vector<EmitterParticle0> records =
            particlesAt(std::vector<KestoPoint>(static_cast<std::size_t>(count), KestoPoint{200.0f, 210.0f}));
        // A control particle at (400, 400), 150 beyond the pool's far edges. Its age starts at 1
        // because an age of 0 is how a swallowed particle is recognised below.
        records.push_back(EmitterParticle0{});
        records.back().age = 1;
        records.back().position = {400.0f, 400.0f};
        modifier->updateParticlesKind0(records, 0.1f, 1.0f);
        for (int index = 0; index < count; ++index)
            EXPECT_EQ(records[static_cast<std::size_t>(index)].age, 0u) << "swallowed";
        EXPECT_NE(records.back().age, 0u) << "outside the pool";
    }

    TestSprite* pool = placed(room, "pool", 200.0f, 200.0f);
};

TEST_F(WaterPoolTest, ASteadyStreamFillsInTenSecondsAndTheDefaultPoolNeverDrains)
{
    WaterPool* modifier = poolOf("");
    // A step adds 0.1 per second x 0.1 s = 0.01, so 99 steps give 0.99. The tolerance leaves room
    // for the rounding of 99 float additions.
    for (int step = 0; step < 99; ++step)
        streamStep(modifier, 4);
    EXPECT_NEAR(modifier->level, 0.99f, 1e-4f);
    streamStep(modifier, 1);
    EXPECT_NEAR(modifier->level, 1.0f, 1e-5f) << "the density of the stream does not matter";
    // Another 0.01 would make 1.01, so this step shows the clamp at the top.
    streamStep(modifier, 4);
    EXPECT_EQ(modifier->level, 1.0f) << "held at full";
    for (int refresh = 0; refresh < 5; ++refresh) {
        advance(1000);
        pool->refreshAttached();
    }
    EXPECT_FLOAT_EQ(modifier->level, 1.0f);
}

TEST_F(WaterPoolTest, FillingGoesOnForTheDrainDelayUnlessItIsAdvanced)
{
    WaterPool* advanced = poolOf("advanced_fill=\"1\"");
    // Ten particles raise an advanced pool by 0.03 in one step, where a plain pool gains 0.01 from
    // one particle or from four.
    streamStep(advanced, 10);
    EXPECT_FLOAT_EQ(advanced->level, 0.03f);
    streamStep(advanced, 0);
    EXPECT_FLOAT_EQ(advanced->level, 0.03f) << "advanced filling stops with the stream";

    // The advanced pool is taken off so that the plain one is alone on the sprite.
    pool->detach(pool->attached.back());
    WaterPool* plain = poolOf("drain_delay=\"0.3\"");
    // The attribute is in seconds and the field in milliseconds: 0.3 becomes 300.
    EXPECT_EQ(plain->drainDelay, 300u);
    // The stream step gives 0.01, and the empty steps 100 and 200 ms later add 0.01 each. The step
    // at exactly 300 ms already adds nothing, so the delay's end is exclusive.
    streamStep(plain, 2);
    streamStep(plain, 0);
    streamStep(plain, 0);
    EXPECT_FLOAT_EQ(plain->level, 0.03f) << "200 ms after the last particle";
    streamStep(plain, 0);
    streamStep(plain, 0);
    EXPECT_FLOAT_EQ(plain->level, 0.03f) << "not once the delay is over";
}

TEST_F(WaterPoolTest, ThePoolDrainsAfterItsDelayAndTinyDrainSpeedsDoNot)
{
    struct Row {
        const char* drain;
        float after;
    };
    // 0.1 x drain speed per second, over the 1.5 s after the delay.
    const Row rows[] = {{"drain_speed=\"1\"", 0.5f - 0.15f}, {"drain_speed=\"0.0005\"", 0.5f},
                        {"drain_speed=\"-0.0009\"", 0.5f}, {"drain_speed=\"-1\"", 0.5f + 0.15f},
                        {"drain_speed=\"100\"", 0.0f}};
    // For speed 1 the loss is 0.1 x 1 x 1.5 s = 0.15. Speed 100 would take away 15 and stops at 0,
    // and a negative speed raises the level. Without the cut-off for tiny speeds, 0.0005 would
    // lose 0.000075, which the 1e-5 tolerance below would catch.
    for (const Row& row : rows) {
        WaterPool* modifier = poolOf(row.drain);
        streamStep(modifier, 1);
        // The stream step was needed to set the time of the last particle; the 0.01 it added is
        // overwritten here.
        modifier->level = 0.5f;
        pool->refreshAttached();
        EXPECT_FLOAT_EQ(modifier->level, 0.5f) << "the first refresh only publishes";
        advance(400);
        pool->refreshAttached();
        EXPECT_FLOAT_EQ(modifier->level, 0.5f) << "within the delay after the last particle";
        // The drain matches the full 1500 ms since the previous refresh, not the 1900 ms since the
        // last particle.
        advance(1500);
        pool->refreshAttached();
        EXPECT_NEAR(modifier->level, row.after, 1e-5f) << row.drain;
        pool->detach(pool->attached.back());
    }
}

TEST_F(WaterPoolTest, TheLevelFadesTheSetAndIsPublishedOnEveryRefresh)
{
    // The two sprites start with different alphas, 0x10 and 0xFF, so equal results later show that
    // the fade replaces alpha instead of scaling it.
    TestSprite* first = coloured(room, "first", 0x10203040u);
    TestSprite* second = coloured(room, "second", 0xFFA0B0C0u);
    auto* set = new SpriteSet("fades");
    set->addSprite(first, room);
    set->addSprite(second, room);
    // The set is bound before the pool modifier is attached, because the name has to be resolved
    // by the time attaching returns.
    pool->bindSpriteSet(set, room, "fades");
    WaterPool* modifier = poolOf("fade_set=\"~fades\" attribute=\"water\"");
    ASSERT_EQ(modifier->fadeSet, set);

    modifier->level = 0.25f;
    pool->refreshAttached();
    EXPECT_FLOAT_EQ(pool->attributes["water"], 0.25f) << "published on the first refresh";
    EXPECT_EQ(first->color, 0x10203040u) << "fading starts with the second refresh";

    struct Row {
        float level;
        std::uint32_t alpha;
    };
    // Alpha is level x 255 cut down to a whole number: 0.999 gives 254.7 and so 254, 0.5 gives
    // 127.5 and so 127. Rounding to nearest would give 255 and 128.
    for (Row row : {Row{0.999f, 254u}, Row{1.0f, 255u}, Row{0.0f, 0u}, Row{0.5f, 127u}}) {
        modifier->level = row.level;
        advance(16);
        pool->refreshAttached();
        EXPECT_EQ(first->color, (row.alpha << 24) | 0x203040u) << row.level;
        EXPECT_EQ(second->color, (row.alpha << 24) | 0xA0B0C0u) << row.level;
        EXPECT_FLOAT_EQ(pool->attributes["water"], row.level);
    }

    // A member destroyed leaves the set; the set destroyed leaves the pool,
    // which goes on publishing.
    room->removeSprite(first);
    delete first;
    // This refresh walks the set after one member is gone; a pointer left in the set would be read
    // after its sprite was deleted.
    pool->refreshAttached();
    delete set;
    EXPECT_EQ(modifier->fadeSet, nullptr);
    modifier->level = 0.75f;
    advance(16);
    pool->refreshAttached();
    EXPECT_FLOAT_EQ(pool->attributes["water"], 0.75f);
    // 0x7F is the alpha left by level 0.5. Had the fade still run, 0.75 would have made it 191, or
    // 0xBF.
    EXPECT_EQ(second->color, 0x7FA0B0C0u) << "no longer faded";
}

TEST_F(WaterPoolTest, PhysicsParticlesFloatUpInsideTheBoundsAndAreNeverSwallowed)
{
    WaterPool* modifier = poolOf("buoyancy=\"1\"");
    struct Row {
        KestoPoint position;
        KestoPoint velocity;
        KestoPoint after;
    };
    // Y grows downwards, so the push lowers the vertical speed: 200 - 100 = 100 in the first row.
    // In the third, -50 - 100 = -150 is held at -80, and a sideways speed of exactly 80 loses
    // nothing. The fourth lies 3 below the top edge at 150 and ends at 85 instead of 100.
    const Row rows[] = {
        // 1000 x 0.1 s of upward push; sideways speed beyond 80 loses 3.
        {{200.0f, 220.0f}, {100.0f, 200.0f}, {97.0f, 100.0f}},
        {{200.0f, 220.0f}, {-100.0f, 50.0f}, {-97.0f, -50.0f}},
        {{200.0f, 220.0f}, {80.0f, -50.0f}, {80.0f, -80.0f}},
        // Within 5 of the top the vertical speed is damped.
        {{200.0f, 153.0f}, {0.0f, 200.0f}, {0.0f, 85.0f}},
        // On the edge counts as inside; beyond it nothing changes.
        {{250.0f, 250.0f}, {0.0f, 200.0f}, {0.0f, 100.0f}},
        {{251.0f, 220.0f}, {100.0f, 200.0f}, {100.0f, 200.0f}},
    };
    for (const Row& row : rows) {
        std::vector<EmitterParticle3> records(1);
        records[0].age = 1;
        records[0].position = row.position;
        records[0].velocity = row.velocity;
        modifier->updateParticlesKind3(records, 0.1f, 1.0f);
        EXPECT_FLOAT_EQ(records[0].velocity.x, row.after.x) << row.position.x << ", " << row.position.y;
        EXPECT_FLOAT_EQ(records[0].velocity.y, row.after.y) << row.position.x << ", " << row.position.y;
        EXPECT_EQ(records[0].age, 1u);
    }
    // Physics particles do not count as a stream: six updates leave the pool empty.
    EXPECT_FLOAT_EQ(modifier->level, 0.0f);
}

TEST_F(WaterPoolTest, SurfaceMarksAreAcceptedAndAWildFillSpeedKeepsTheLevelInRange)
{
    WaterPool* marked = poolOf("low_mark=\"nowhere\" high_mark=\"top\" surface_offset=\"+5\"");
    streamStep(marked, 1);
    EXPECT_FLOAT_EQ(marked->level, 0.01f);

    // Arithmetic with a NaN gives NaN, which would then stay in the level, and a float comparison
    // with NaN fails. The level has to come out as a plain 0.
    WaterPool* wild = poolOf("fill_speed=\"nan\" fade_set=\"missing\"");
    EXPECT_EQ(wild->fadeSet, nullptr);
    streamStep(wild, 1);
    EXPECT_FLOAT_EQ(wild->level, 0.0f);
}

} // namespace
} // namespace kesto::test
