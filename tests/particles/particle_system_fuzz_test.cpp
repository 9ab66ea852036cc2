// Particle system documents on damaged data: every truncation of a valid
// document and seeded mutations of it, read from disk as the engine reads
// them, by a definition and an instance that refreshes and draws. Nothing may
// read outside a buffer (the sanitizer build runs this too), hang, or keep
// the definition loading.

#include "tests/particles/particle_system_scene.h"
#include "tests/support/document_fuzz.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

const char kValidDocument[] = R"(<particle_system system_lifetime="0.3">
  <particles lifetime="0.2" variance="50" max="30" generate_rate="100" orient_to_velocity="0"/>
  <restart time="0.1"/>
  <fade_in time="0.05"/><fade_out time="0.05"/>
  <attractor direction="30" weight="20" behavior="rotate" behavior_amount="45"/>
  <velocity direction="10" start_speed="40" end_speed="5" random_tolerance="90"/>
  <start_color red="255" green="200" blue="0"/><end_color red="0" alpha="0"/>
  <start_scale amount="0.5"/><end_scale amount="2"/>
  <roll rate="180" random_start="1"/>
  <emitter_ring inner="2" outer="9"/>
  <sprite><particle_picture/></sprite>
</particle_system>)";

class ParticleSystemFuzz : public ParticleSystemTest {
protected:
    void readRunAndDraw(const std::string& stored)
    {
        std::string name = "fuzz" + std::to_string(++cases_);
        folder.write("kesto_win/particlesystems/" + name + ".kps", stored);
        ParticleSystemDefinition definition(name);
        definition.requestDocument();
        int polls = 0;
        while (definition.poll())
            ASSERT_LT(++polls, 50) << "a damaged document must not keep the definition loading";
        ParticleSys::ParticleSystemInstance* instance = createParticleSystem("fuzz", &definition, host.get());
        for (int frame = 0; frame < 6; ++frame) {
            pass(70);
            host->draw();
        }
        host->detach(instance->attachment);
        device.quads.clear();
    }

    RecordingRenderer device;

private:
    int cases_ = 0;
};

TEST_F(ParticleSystemFuzz, TruncatedAndDamagedDocumentsAreReadAndRunSafely)
{
    readRunAndDraw(scrambledDocument(kValidDocument));
    test::forEachDamagedDocument(kValidDocument, 48, [this](const std::string& stored) { readRunAndDraw(stored); });
}

} // namespace
} // namespace kesto::test
