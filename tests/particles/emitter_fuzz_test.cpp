// Emitter documents on damaged data: every truncation of a valid document
// and seeded mutations of it, read from disk as the engine reads them, by an
// emitter and an instance that primes, updates and draws. Nothing may read
// outside a buffer (the sanitizer build runs this too), hang, allocate
// without bound or keep the emitter loading.

#include "tests/particles/emitter_scene.h"
#include "tests/support/document_fuzz.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

// The physics element comes last, so that truncations give every kind.
const char kValidDocument[] = R"(<emitter>
  <particles draw_on_top="0" max="24" burst="0" emit_time="0.02" type="pixel" tightness="3" sprite_can_change="0"/>
  <emit heading="-30" max_heading="30" speed="40" max_speed="90" change_display="0"/>
  <rotation angle="10" max_angle="50" speed="2" max_speed="8" orient_to_velocity="0"/>
  <scale start="1" end="0.2" min_modify="0.5" max_modify="1.5"/>
  <lifetime particle="0.3" max_particle="0.5" fade_in="0.05" fade="0.1" emitter="2" max_emitter="3"/>
  <color><start_color1 red="255" green="200"/><start_color2 red="10" alpha="128"/><end_color1 alpha="0"/></color>
  <physics move_threshold="2" field_scale="0.5" follow_field="1" inertia="0.9" friction="0.2"/>
</emitter>)";

class EmitterFuzz : public EmitterTest {
protected:
    void readRunAndDraw(const std::string& stored)
    {
        std::string name = "fuzz" + std::to_string(++cases_);
        folder.write("kesto_win/emitters/" + name + ".kem", stored);
        SharedPtr<Emitter> emitter(new Emitter(name));
        int polls = 0;
        while (emitter->poll())
            ASSERT_LT(++polls, 50) << "a damaged document must not keep the emitter loading";
        ASSERT_LE(emitter->max, 65536u);
        AttachedObject* record = createEmitterInstance(emitter, 0, room, host, "", "fuzz", false, spark, 0, "",
                                                       true, 2.0f);
        activateEmitterInstance(200, 16, host, record);
        for (int frame = 0; frame < 6; ++frame) {
            pass(40);
            host->draw();
        }
        host->detachNamed("fuzz");
        device.quads.clear();
    }

    RecordingRenderer device;

private:
    int cases_ = 0;
};

TEST_F(EmitterFuzz, TruncatedAndDamagedDocumentsAreReadAndRunSafely)
{
    readRunAndDraw(scrambledDocument(kValidDocument));
    test::forEachDamagedDocument(kValidDocument, 20261218,
                                 [this](const std::string& stored) { readRunAndDraw(stored); });
}

} // namespace
} // namespace kesto::test
