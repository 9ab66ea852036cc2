// Golden frames of a small particle system: a ring of rolling, fading,
// recolouring sparks drawn from an 8 x 8 picture through the software
// renderer on the null host, with the particle systems' own random sequence
// reseeded, over ten fixed frames of 50 ms.

#include "core/clock.h"
#include "core/random_stream.h"
#include "particles/particle_system_definition.h"
#include "particles/particle_system_instance.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_picture.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kesto::test {
namespace {

// A rate of 40 a second is one spark every 25 ms, and a life of 0.3 s spans 12 of those gaps,
// which is the max given here. The picture's right and bottom of 7 are inclusive, hence 8 pixels.
const char kSparks[] = R"(<particle_system>
  <particles lifetime="0.3" max="12" generate_rate="40"/>
  <fade_out time="0.1"/>
  <velocity direction="200" start_speed="120" end_speed="20" random_tolerance="140"/>
  <start_color red="255" green="230" blue="90"/><end_color red="255" green="40" blue="0"/>
  <start_scale amount="1.5"/><end_scale amount="0.5"/>
  <roll rate="360" random_start="1"/>
  <emitter_ring inner="4" outer="12"/>
  <sprite><test_picture image="spark" right="7" bottom="7"/></sprite>
</particle_system>)";

class ParticleSystemFramesTest : public RendererFixture {
protected:
    void SetUp() override
    {
        folder.enter();
        TestPicture::registerKind();
        folder.write("kesto_win/particlesystems/sparks.kps", scrambledDocument(kSparks));
        folder.write("kesto_win/particlesystems/spark.dds", patternedDxt5Picture(0xF81F));
        ASSERT_TRUE(start(160, 120));
        useClientView();
        updateGlobalTime();
        host.location = {80.0f, 60.0f};
        host.bounds = {-10, 10, -10, 10};
        host.drawResult = 0;
        // The spread of directions and the random starting roll depend on random draws, so the
        // seed has to be set before the system is made, or the hashes would change from run to
        // run.
        particleRandomStream().reseed(4242);
    }

    TempFolder folder;
    TestSprite host{"host"};
};

TEST_F(ParticleSystemFramesTest, TenFramesOfASmallSystem)
{
    ParticleSys::ParticleSystemInstance* instance = getOrCreateParticleSystem("sparks", "sparks", &host);
    ASSERT_NE(instance, nullptr);
    // The particle picture may need several polls to load, and the frames must not start before it
    // is there. The limit of 50 keeps a picture that never loads from hanging the test.
    for (int poll = 0; poll < 50 && instance->definition->particleSprite &&
                       instance->definition->particleSprite->isLoading();
         ++poll) {
        instance->definition->poll();
    }
    std::uint64_t frames = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // The clock moves first, then the global time takes it over, and only then does the
        // refresh run, so each refresh sees a step of 50 ms.
        compat::advanceVirtualTime(50);
        updateGlobalTime();
        host.refreshAttached();
        // Covers the whole 160 x 120 view, as the edges are inclusive. Without it sparks of
        // earlier frames would stay in the picture.
        fillRect(IntRect{0, 159, 0, 119}, 0xFF102030u);
        host.draw();
        const compat::Frame& shown = present();
        // Multiplying before mixing in the new hash makes the order of the frames count, and the
        // unsigned product simply wraps at 64 bits. A change in any of the ten frames shows here,
        // even if the last one still matches.
        frames = frames * 1099511628211ull ^ shown.hash();
        if (frame == 9)
            expectHash(shown, 0xd8a02507a680e7c4ull, "particles_last");
    }
    EXPECT_EQ(instance->liveCount(), 11) << "40 a second, each for 0.3 s";
    EXPECT_EQ(frames, 0x0e67568cd527c54cull) << std::hex << frames;
}

} // namespace
} // namespace kesto::test
