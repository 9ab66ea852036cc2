// The particle actions: particle system instances by name, emitter instances
// on sprites, and modifiers attached to sprites and bound to emitters, all
// from action elements run in the room.

#include "particles/emitter_templates.h"
#include "particles/particle_actions.h"
#include "particles/particle_system_instance.h"
#include "particles/steering_modifiers.h"
#include "platform/render/display.h"
#include "script/action_registry.h"
#include "tests/particles/modifier_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto::test {
namespace {

// The emitter template "fall" names a kind-1 emitter of up to 20 particles
// falling at 100 pixels per second, one every 10 ms, living 3 to 4 seconds;
// its instances live 4 to 6 seconds of their own.
class ParticleActionsTest : public ModifierTest {
protected:
    // Makes "fall" known before each test: the emitter file is written first, because the template
    // element refers to it by name.
    ParticleActionsTest()
    {
        writeEmitter("fall", "<emitter><particles max=\"20\" emit_time=\"0.01\"/><emit speed=\"100\" "
                             "heading=\"180\"/><lifetime particle=\"3\" max_particle=\"4\" emitter=\"4\" "
                             "max_emitter=\"6\"/></emitter>");
        ParsedDocument element("<emitter_template name=\"fall\" file=\"fall\"/>");
        // Loading may take several calls. The slot carries the progress from one call to the next,
        // begin() answers true while there is more to do, and the limit of 100 calls keeps a load
        // that never finishes from hanging the tests.
        void* slot = nullptr;
        for (int calls = 0; calls < 100 && baseElementRegistry().begin(element.get(), room, nullptr, &slot);
             ++calls) {
        }
    }
    // Runs the action element in the room; what the run answered.
    int run(const std::string& text)
    {
        ParsedDocument element(text);
        std::unique_ptr<Action> action(createAction(element.get()));
        EXPECT_NE(action, nullptr) << text;
        if (!action)
            return -1;
        // The action gets a single call with an empty state, so a test sees what the first call
        // does. The parsed element lives until the return and so outlasts the action made from it.
        Context context{room, nullptr, nullptr};
        void* state = nullptr;
        return action->run(&context, &state);
    }
    // Looks the instance up afresh by its name on the host; null as long as no emitter has been
    // attached as "fx".
    EmitterInstance* fx() const { return emitterInstanceOf(host->findAttached("fx")); }
};

TEST_F(ParticleActionsTest, AttachEmitterNeedsADisplayASpriteAndATemplate)
{
    // Without the template the failing runs below would pass for the wrong reason. Each of them
    // lacks just one of the three things: the display, the sprite or the template.
    ASSERT_TRUE(findEmitterTemplate("fall"));
    EXPECT_EQ(run("<attach_emitter attach_to=\"host\" display=\"nothing\" emitter=\"fall\" name=\"fx\"/>"), 0);
    EXPECT_EQ(fx(), nullptr);
    run("<attach_emitter attach_to=\"nothing\" display=\"spark\" emitter=\"fall\" name=\"fx\"/>");
    run("<attach_emitter attach_to=\"host\" display=\"spark\" emitter=\"nothing\" name=\"fx\"/>");
    EXPECT_EQ(fx(), nullptr);

    run("<attach_emitter attach_to=\"host\" display=\"spark\" emitter=\"fall\" name=\"fx\" radius=\"2.5\" "
        "visible=\"0\" control=\"knob\"/>");
    EmitterInstance* instance = fx();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->active) << "\"start\" defaults to set";
    EXPECT_FALSE(instance->visible);
    EXPECT_FLOAT_EQ(instance->radius, 2.5f);
    EXPECT_EQ(instance->control, "knob");
    EXPECT_EQ(instance->display.get(), spark);
    EXPECT_EQ(instance->container.get(), room);
    // The template's 4 to 6 seconds are drawn in milliseconds, with 4000 included and 6000 left
    // out.
    EXPECT_GE(instance->lifetime, 4000u) << "an absent lifetime takes the emitter's range";
    EXPECT_LT(instance->lifetime, 6000u);
}

TEST_F(ParticleActionsTest, ActiveTimeEndsEmissionWhileTheParticlesLiveOn)
{
    // The instance's own life of 9 s is longer than the test, so only the active time can end the
    // emission.
    run("<attach_emitter attach_to=\"host\" display=\"spark\" emitter=\"fall\" name=\"fx\" lifetime=\"9\" "
        "active_time=\"3\"/>");
    EmitterInstance* instance = fx();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->lifetime, 9000u);
    // A pass of no length lets the instance note its start time, so that the frames after it are
    // counted in full: 190 x 16 ms = 3040 ms, just beyond the 3 s.
    pass(0);
    for (int frame = 0; frame < 190; ++frame)
        pass(16);
    EXPECT_FALSE(instance->active) << "3 s have passed";
    // At one particle every 10 ms the 20 places fill within about 0.2 s, and a particle lives at
    // least 3 s, so live records remain at 3.04 s.
    EXPECT_GT(liveCount(instance->particles1), 0) << "emitted particles live on";
}

TEST_F(ParticleActionsTest, ActivateEmitterPrimesOnceAndDeactivateStops)
{
    run("<attach_emitter attach_to=\"host\" display=\"spark\" emitter=\"fall\" name=\"fx\" start=\"0\"/>");
    EmitterInstance* instance = fx();
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->active);
    // A wrong sprite and a wrong name are both passed over without touching the instance.
    run("<activate_emitter sprite=\"nothing\" name=\"fx\" prime_duration=\"2\"/>");
    run("<activate_emitter sprite=\"host\" name=\"other\" prime_duration=\"2\"/>");
    EXPECT_FALSE(instance->active);

    run("<activate_emitter sprite=\"host\" name=\"fx\" prime_duration=\"2\"/>");
    // Priming runs whole display frames. With a period of 16 ms, 2000 / 16 gives 125 updates, of
    // which 124 add to the age: 1984 ms. A period of 0 would divide by zero, hence the check that
    // follows.
    const std::uint32_t period = displayFramePeriod();
    ASSERT_GT(period, 0u);
    // The first primed update only records the times: one frame short.
    EXPECT_EQ(instance->age, (2000u / period - 1u) * period);
    EXPECT_TRUE(instance->active);
    EXPECT_GT(liveCount(instance->particles1), 0);
    // Kept to show that priming belongs to the change from inactive to active: repeating the
    // action must not age the instance by another two seconds.
    const std::uint32_t primed = instance->age;
    run("<activate_emitter sprite=\"host\" name=\"fx\" prime_duration=\"2\"/>");
    EXPECT_EQ(instance->age, primed) << "a second activation does nothing";

    // The prime duration is given here too, but stopping does not prime: the age stays as it was.
    run("<deactivate_emitter sprite=\"host\" name=\"fx\" prime_duration=\"2\"/>");
    EXPECT_FALSE(instance->active);
    EXPECT_EQ(instance->age, primed);
}

TEST_F(ParticleActionsTest, ModifiersAttachFromTheElementAndActOncePerBinding)
{
    TestSprite* box = placed(room, "box", 100.0f, 200.0f);
    run("<attach_modifier attach_to=\"nothing\" modifier=\"force\" name=\"push\"/>");
    run("<attach_modifier attach_to=\"box\" modifier=\"unknown\" name=\"push\"/>");
    EXPECT_TRUE(box->attached.empty());
    run("<attach_modifier attach_to=\"box\" modifier=\"force\" name=\"push\" acceleration=\"1000\"/>");
    ASSERT_EQ(box->attached.size(), 1u);
    // The cast proves which class the name "force" produced; the acceleration then proves that the
    // attributes reached it.
    auto* force = dynamic_cast<particleModifiers::Force*>(particleModifierOf(box->findAttached("push")));
    ASSERT_NE(force, nullptr) << "made from the kept copy of the element";
    EXPECT_FLOAT_EQ(force->acceleration, 1000.0f);

    run("<attach_emitter attach_to=\"host\" display=\"spark\" emitter=\"fall\" name=\"fx\" lifetime=\"9\"/>");
    // A binding needs both sprites. With either one missing nothing is attached to the host.
    run("<bind_modifier emitter=\"host\" modifier=\"nothing\" name=\"b\"/>");
    run("<bind_modifier emitter=\"nothing\" modifier=\"box\" name=\"b\"/>");
    EXPECT_EQ(host->findAttached("b"), nullptr);
    run("<bind_modifier emitter=\"host\" modifier=\"box\" name=\"b\"/>");
    // The same binding under the same name is not merged with the first. Both stay, and the one
    // force then acts twice per update.
    run("<bind_modifier emitter=\"host\" modifier=\"box\" name=\"b\"/>");
    EmitterInstance* instance = fx();
    pass(0);
    pass(100);
    pass(100);
    // Twice 1000 px/s^2 up for 0.1 s against a fall of 100 px/s.
    const EmitterParticle1& first = instance->particles1[0];
    // An age of 0 marks a free record, whose velocity would say nothing.
    ASSERT_NE(first.age, 0u);
    // Downward is positive y, so 100 - 2 x 1000 x 0.1 = -100: the particle now rises. The force
    // counts for 0.1 s, which is one of the two passes of 100 ms.
    EXPECT_NEAR(first.velocity.y, 100.0f - 2.0f * 100.0f, 1.0f);
}

TEST_F(ParticleActionsTest, ParticleSystemsByName)
{
    folder.write("kesto_win/particlesystems/glow.kps", scrambledDocument("<particle_system/>"));
    run("<add_particlesystem template=\"glow\" name=\"\" sprite=\"host\"/>");
    EXPECT_EQ(findParticleSystem(""), nullptr) << "an empty name only loads the definition";
    EXPECT_TRUE(host->attached.empty());
    run("<add_particlesystem template=\"glow\" name=\"sparkle\" sprite=\"nothing\"/>");
    EXPECT_EQ(findParticleSystem("sparkle"), nullptr);

    run("<add_particlesystem template=\"glow\" name=\"sparkle\" sprite=\"host\" draw_in_front=\"1\"/>");
    ParticleSys::ParticleSystemInstance* first = findParticleSystem("sparkle");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->drawInFront);
    // Reusing a name moves only the name. The first instance stays attached to the host but can no
    // longer be found by "sparkle", so the actions below reach the second one.
    run("<add_particlesystem template=\"glow\" name=\"sparkle\" sprite=\"spark\"/>");
    ParticleSys::ParticleSystemInstance* second = findParticleSystem("sparkle");
    EXPECT_NE(second, first) << "the name now finds the new instance";
    EXPECT_FALSE(second->drawInFront);
    EXPECT_EQ(host->attached.size(), 1u) << "the old one keeps running on its sprite";

    run("<deactivate_particlesystem name=\"sparkle\"/>");
    EXPECT_FALSE(second->active);
    // Stopping clears the start time and starting stamps the current one. The virtual clock stands
    // still between the two actions, so the times can be compared exactly.
    EXPECT_EQ(second->startTime, 0u);
    run("<activate_particlesystem name=\"sparkle\"/>");
    EXPECT_TRUE(second->active);
    EXPECT_EQ(second->startTime, globalTime());
    // The rectangle is stored as edges, not as a size: right is 10 + 30 = 40 and bottom is 20 + 40
    // = 60.
    run("<set_particlesystem_pos name=\"sparkle\" x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>");
    EXPECT_EQ(second->emitterRect.left, 10);
    EXPECT_EQ(second->emitterRect.right, 40);
    EXPECT_EQ(second->emitterRect.top, 20);
    EXPECT_EQ(second->emitterRect.bottom, 60);
    // An unknown name is no error: the action answers 0 like the other actions that find no
    // target.
    EXPECT_EQ(run("<set_particlesystem_pos name=\"nothing\"/>"), 0);
    EXPECT_EQ(run("<activate_particlesystem name=\"nothing\"/>"), 0);
}

TEST_F(ParticleActionsTest, AttachControlReadsItsAttributesAndDoesNothing)
{
    const std::string text = "<attach_control attach_to=\"host\" control=\"spark\" name=\"c\" min=\"1\" "
                             "max=\"2\" offset=\"90\"/>";
    ParsedDocument element(text);
    std::unique_ptr<Action> action(createAction(element.get()));
    // Running the action leaves nothing to observe, so the attributes are read from the object
    // itself.
    auto* control = dynamic_cast<actions::AttachControl*>(action.get());
    ASSERT_NE(control, nullptr);
    EXPECT_FLOAT_EQ(control->max, 2.0f);
    // The element gives degrees and the action keeps radians: 90 becomes pi / 2.
    EXPECT_NEAR(control->offset, kPi / 2.0f, 1e-5f);
    EXPECT_EQ(run(text), 0);
    EXPECT_TRUE(host->attached.empty());
}

} // namespace
} // namespace kesto::test
