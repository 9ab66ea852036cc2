// Drawing emitter instances: one pass per display sprite, scale, colour,
// display changes and fades per particle kind, the visible flag and the
// place before or after the sprite.

#include "tests/particles/emitter_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

// These tests let an instance emit, overwrite its particle records by hand, and check the quads
// that the recording renderer collects from host->draw(). The opening pass(0) and pass(16) bring
// the particles to life; without a further pass, the edited ages and positions are drawn as they
// stand. An age of 0 marks a record as unused, so setting it hides a particle. The constructor
// sets drawResult to 0 so that the host adds no quad of its own, and the quad list is cleared
// before a draw that is to be counted.
class EmitterDrawTest : public EmitterTest {
protected:
    EmitterDrawTest() { host->drawResult = 0; }

    // The alphas of the quads drawn by one draw of the host.
    std::vector<std::uint32_t> drawnAlphas()
    {
        device.quads.clear();
        host->draw();
        std::vector<std::uint32_t> alphas;
        for (const auto& quad : device.quads)
            alphas.push_back(quad.color >> 24);
        return alphas;
    }

    RecordingRenderer device;
};

TEST_F(EmitterDrawTest, AChangingDisplayShowsInThePassesOfBothSprites)
{
    TestSprite* old = addSprite(room, "old");
    EmitterInstance* instance =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"2\"/><emit change_display=\"1\"/>")));
    pass(0);
    pass(16);
    // Halfway through the transition the particle is drawn twice, once per sprite. The new sprite
    // gets 255 * 50 / 100 = 127, truncated, and the old one the remaining 128, so the two alphas
    // add up to 255. The second record is silenced to leave just these quads.
    EmitterParticle2& changing = instance->particles2[0];
    changing.previousDisplay = old;
    changing.transitionDuration = 100;
    changing.transitionElapsed = 50;
    instance->particles2[1].age = 0;
    EXPECT_EQ(drawnAlphas(), (std::vector<std::uint32_t>{127, 128})) << "the new sprite's pass first";

    changing.transitionElapsed = 0;
    changing.transitionDuration = 0;
    changing.previousDisplay = nullptr;
    // The spark's own alpha is 200, so 255 can only come from the particle record. With no
    // previous display there is a single pass.
    EXPECT_EQ(drawnAlphas(), (std::vector<std::uint32_t>{255})) << "the record's colour, not the sprite's";
}

TEST_F(EmitterDrawTest, EachPassTakesOnlyItsOwnSpritesSize)
{
    TestSprite* wide = addSprite(room, "wide");
    wide->baseAspect = 2.0f;
    EmitterInstance* instance =
        emitterInstanceOf(instanceOf(emitterOf("<particles max=\"2\"/><emit change_display=\"1\"/>")));
    pass(0);
    pass(16);
    instance->particles2[0].display = wide;
    std::uint32_t age = instance->particles2[0].age;
    // Hiding the wide particle gives a reference matrix for the spark's particle alone. Its age is
    // put back before the second draw, and no pass runs in between, so the spark's particle has
    // not moved. A size carried over from the wide pass would show up as a different matrix.
    instance->particles2[0].age = 0;
    device.quads.clear();
    host->draw();
    ASSERT_EQ(device.quads.size(), 1u);
    Matrix4 alone = device.quads[0].world;
    instance->particles2[0].age = age;
    device.quads.clear();
    host->draw();
    ASSERT_EQ(device.quads.size(), 2u) << "the wide sprite's pass, then the spark's";
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(device.quads[1].world.m[row][column], alone.m[row][column]) << row << ", " << column;
}

TEST_F(EmitterDrawTest, FadesScaleTheAlphaAtBothEndsOfTheLifetime)
{
    EmitterInstance* instance = emitterInstanceOf(
        instanceOf(emitterOf("<particles max=\"1\"/><lifetime particle=\"3\" fade_in=\"1\" fade_out=\"1\"/>")));
    pass(0);
    pass(16);
    struct Case {
        std::uint32_t age;
        std::uint32_t alpha;
    };
    // The spark's alpha is 200.
    for (const Case& c : {Case{250, 50}, Case{1500, 200}, Case{2500, 100}, Case{2990, 2}}) {
        instance->particles0[0].age = c.age;
        EXPECT_EQ(drawnAlphas(), (std::vector<std::uint32_t>{c.alpha})) << c.age;
    }
}

TEST_F(EmitterDrawTest, PhysicsParticlesIgnoreScaleColourAndFades)
{
    spark->color = 0xC8102030u;
    SharedPtr<Emitter> scaled = emitterOf(R"(<particles max="1"/><physics inertia="1"/>
        <scale start="3" end="5"/><lifetime fade_in="10"/><color><start_color1 red="1"/></color>)");
    SharedPtr<Emitter> plain = emitterOf("<particles max=\"1\"/><physics inertia=\"1\"/>");
    std::vector<Matrix4> worlds;
    for (const SharedPtr<Emitter>& emitter : {scaled, plain}) {
        // Removes the first emitter's instance on the second round, so that one quad is drawn and
        // "fx" names the new instance.
        host->detachNamed("fx");
        EmitterInstance* instance = emitterInstanceOf(instanceOf(emitter));
        pass(0);
        pass(16);
        // Both runs get the same position and angle, so a difference between the matrices could
        // only come from the scale settings. The sprite's alpha of 0xC8 must also give way to
        // 0xFF.
        instance->particles3[0].position = KestoPoint{40.0f, 50.0f};
        instance->particles3[0].angle = 0.5f;
        device.quads.clear();
        host->draw();
        ASSERT_EQ(device.quads.size(), 1u);
        EXPECT_EQ(device.quads[0].color, 0xFF102030u) << "the sprite's colour at full alpha";
        worlds.push_back(device.quads[0].world);
    }
    EXPECT_EQ(std::memcmp(&worlds[0], &worlds[1], sizeof(Matrix4)), 0) << "the sprite's own size, turned";
}

TEST_F(EmitterDrawTest, KindsZeroAndOneBlendScaleAndColourOverTheLifetime)
{
    SharedPtr<Emitter> growing = emitterOf("<particles max=\"1\"/><scale start=\"1\" end=\"3\"/>"
                                           "<lifetime particle=\"1\"/>");
    EmitterInstance* instance = emitterInstanceOf(instanceOf(growing));
    pass(0);
    pass(16);
    instance->particles0[0].age = 500;
    device.quads.clear();
    host->draw();
    ASSERT_EQ(device.quads.size(), 1u);
    Matrix4 half = device.quads[0].world;
    // Age 1 stands in for the start because 0 would hide the particle. The scale there is 1.002
    // against 1 + 2 * 0.5 = 2 at 500 ms, a ratio of about 1.996, which is within the tolerance.
    instance->particles0[0].age = 1;
    device.quads.clear();
    host->draw();
    Matrix4 start = device.quads[0].world;
    // The root of the summed squares of the upper 2x2 part grows with the scale but does not
    // change with rotation, so the ratio measures size alone.
    auto extent = [](const Matrix4& world) {
        return std::sqrt(world.m[0][0] * world.m[0][0] + world.m[0][1] * world.m[0][1] +
                         world.m[1][0] * world.m[1][0] + world.m[1][1] * world.m[1][1]);
    };
    EXPECT_NEAR(extent(half) / extent(start), 2.0f, 0.01f) << "scale 2 halfway against 1 at the start";

    host->detachNamed("fx");
    EmitterInstance* rich = emitterInstanceOf(instanceOf(emitterOf(R"(<particles max="1"/>
        <lifetime particle="1"/><color><start_color1 red="0" green="0" blue="0"/>
        <end_color1 red="200" green="100" blue="0" alpha="0"/></color>)")));
    pass(0);
    pass(16);
    rich->particles1[0].age = 500;
    device.quads.clear();
    host->draw();
    ASSERT_EQ(device.quads.size(), 1u);
    // Alpha falls from 255 to 0: half the step is -127.5, truncated to -127, which leaves 128 or
    // 0x80. Red reaches 100 (0x64) and green 50 (0x32).
    EXPECT_EQ(device.quads[0].color, 0x80643200u) << "each channel halfway, the step truncated";
}

TEST_F(EmitterDrawTest, AnInvisibleInstanceDrawsNothingWhileItsParticlesMove)
{
    // The instance is created directly so that the visible flag, the false before the last
    // argument, can be set. The move to a smaller y shows that updating does not depend on it.
    AttachedObject* record =
        createEmitterInstance(emitterOf("<particles max=\"3\"/><emit speed=\"100\"/>"), 0, room, host, "", "fx",
                              true, spark, 0, "", false, 0.0f);
    pass(0);
    pass(16);
    float y = emitterInstanceOf(record)->particles0[0].position.y;
    pass(16);
    EXPECT_LT(emitterInstanceOf(record)->particles0[0].position.y, y);
    EXPECT_TRUE(drawnAlphas().empty());
}

TEST_F(EmitterDrawTest, ParticlesDrawBeforeOrAfterTheirSprite)
{
    // The host now draws a quad of its own, in plain green, so that the two quads can be told
    // apart by colour and their order read off.
    host->drawResult = 2;
    host->color = 0xFF00FF00u;
    for (const char* onTop : {"0", "1"}) {
        host->detachNamed("fx");
        instanceOf(emitterOf(std::string("<particles max=\"1\" draw_on_top=\"") + onTop + "\"/>"));
        pass(0);
        pass(16);
        device.quads.clear();
        host->draw();
        ASSERT_EQ(device.quads.size(), 2u);
        bool particleLast = device.quads[1].color != 0xFF00FF00u;
        EXPECT_EQ(particleLast, std::string(onTop) == "1") << onTop;
    }
    device.quads.clear();
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    // The instance from the last round is still attached with a live particle, so the empty list
    // is not for want of something to draw.
    host->buildDrawData(data, anchor);
    EXPECT_TRUE(device.quads.empty()) << "draw data built off screen draws no particles";
}

} // namespace
} // namespace kesto::test
