// An emitter replayed exactly: a fountain of turning, recolouring, fading
// sparks from a circle, on the null host in 16 ms frames with the default
// random stream reseeded with 5 just before the instance is made. After 30
// frames the first eight particles stand where a first run recorded them,
// and the frame through the software renderer matches its golden hash.

#include "core/clock.h"
#include "core/random_stream.h"
#include "particles/emitter.h"
#include "particles/emitter_instance.h"
#include "scene/sprites/sprite_drawing.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_picture.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kesto::test {
namespace {

// Replays one emitter from a fixed seed on virtual time and compares both the particle records and
// the rendered picture with stored results. SetUp writes the document and picture, starts the
// renderer and loads the spark; the test then loads the emitter, reseeds, creates the instance and
// steps it frame by frame. The stored values depend on the order and number of random draws as
// well as on the arithmetic, so a change to either in the emission code can shift them.
const char kFountain[] = R"(<emitter>
  <particles max="40" emit_time="0.02" type="circle" radius="6"/>
  <emit heading="-40" max_heading="40" speed="60" max_speed="110"/>
  <rotation angle="0" max_angle="90" speed="3" max_speed="9"/>
  <scale start="1.5" end="0.5" min_modify="0.8" max_modify="1.2"/>
  <lifetime particle="0.4" fade_in="0.05" fade_out="0.15"/>
  <color><start_color1 red="255" green="230" blue="80"/><start_color2 red="255" green="120" blue="40"/>
    <end_color1 red="200" green="40" blue="0"/></color>
</emitter>)";

class EmitterFramesTest : public RendererFixture {
protected:
    void SetUp() override
    {
        // The folder is entered and filled before the renderer starts and before the picture is
        // created, since both files are named by relative paths.
        folder.enter();
        folder.write("kesto_win/emitters/fountain.kem", scrambledDocument(kFountain));
        folder.write("kesto_win/emitters/spark.dds", patternedDxt5Picture(0xF81F));
        ASSERT_TRUE(start(160, 120));
        useClientView();
        compat::advanceVirtualTime(1000);
        updateGlobalTime();
        host.location = {80.0f, 90.0f};
        host.drawResult = 0;
        host.clock = Clock::get("");
        ParsedDocument element("<test_picture image=\"spark.dds\" right=\"7\" bottom=\"7\"/>");
        spark = std::make_unique<TestPicture>(nullptr, "emitters", element.get(), Clock::get(""));
        // The loop has no body because the isLoading calls are its whole work; 50 is an upper
        // limit so that a stuck load cannot hang the test.
        for (int poll = 0; poll < 50 && spark->isLoading(); ++poll) {
        }
    }

    TempFolder folder;
    TestSprite host{"host"};
    std::unique_ptr<TestPicture> spark;
};

TEST_F(EmitterFramesTest, ThirtyFramesReplayExactly)
{
    SharedPtr<Emitter> fountain(new Emitter("fountain"));
    for (int poll = 0; poll < 50 && fountain->poll(); ++poll) {
    }
    // The start colours differ in green and blue, so each particle needs its own colour and the
    // records land in particles2, the list read below.
    ASSERT_EQ(fountain->kind, EmitterKind::kDisplays);
    RandomStream::get("")->reseed(5);
    AttachedObject* record =
        createEmitterInstance(fountain, 0, nullptr, &host, "", "fountain", true, spark.get(), 0, "", true, 0.0f);
    const compat::Frame* shown = nullptr;
    // Thirty frames of 16 ms make 480 ms, more than the 400 ms particle lifetime, so the replay
    // covers particles expiring as well as appearing.
    for (int frame = 0; frame < 30; ++frame) {
        compat::advanceVirtualTime(16);
        updateGlobalTime();
        host.refreshAttached();
        // Repainting the whole 160 by 120 target, with inclusive edges, keeps earlier frames from
        // leaving trails; the hash is taken from the last frame shown.
        fillRect(IntRect{0, 159, 0, 119}, 0xFF102030u);
        host.draw();
        shown = &present();
    }
    const std::vector<EmitterParticle2>& particles = emitterInstanceOf(record)->particles2;
    const KestoPoint recorded[8] = {
        {82.619812f, 80.9050827f}, {80.6607361f, 86.0051651f}, {75.2731628f, 87.9282837f},
        {80.9680634f, 90.4368896f}, {65.3049774f, 55.6510735f}, {72.1426773f, 63.8705063f},
        {92.2588501f, 59.4691429f}, {82.237381f, 66.607338f},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(particles[i].position.x, recorded[i].x) << i;
        EXPECT_FLOAT_EQ(particles[i].position.y, recorded[i].y) << i;
    }
    expectHash(*shown, 0xc75aa6f899014477ull, "emitter_fountain");
}

} // namespace
} // namespace kesto::test
