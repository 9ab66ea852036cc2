// Particle system definitions: the ".kps" document's elements and their
// defaults, the definitions registry and the existence condition.

#include "particles/particle_registration.h"
#include "scene/script/existence_kinds.h"
#include "tests/particles/particle_system_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kesto::test {
namespace {

using DefinitionTest = ParticleSystemTest;

// Every document is written to a file, loaded through the registry and handed to its own check, so
// a new element needs only a new row. Exact comparisons are used where the value is stored as
// written or is a plain default.
TEST_F(DefinitionTest, DocumentElementsAndTheirDefaults)
{
    struct Case {
        const char* document;
        std::function<void(const ParticleSystemDefinition&)> check;
    };
    const Case cases[] = {
        {"<ps/>",
         [](const ParticleSystemDefinition& d) {
             EXPECT_EQ(d.max, 0u);
             // Zero is the value when there is no particles element at all. A rate written as 0
             // gives infinity instead, as a later case shows, so the two must not be merged.
             EXPECT_EQ(d.msPerParticle, 0.0f);
             EXPECT_EQ(d.startScale, 1.0f);
             EXPECT_EQ(d.endScale, 1.0f);
             EXPECT_EQ(d.startColor, 0xFFFFFFFFu);
             EXPECT_EQ(d.endColor, 0xFFFFFFFFu);
             EXPECT_FALSE(d.ring);
             EXPECT_EQ(d.particleSprite, nullptr);
         }},
        {R"(<ps system_lifetime="2.5"><particles lifetime="1.2345" variance="30" max="40" generate_rate="4"
             orient_to_velocity="1"/><restart time="3"/><fade_in time="0.5" variance="7"/>
             <fade_out time="0.25" variance="8"/></ps>)",
         [](const ParticleSystemDefinition& d) {
             EXPECT_EQ(d.systemLifetime, 2500u);
             EXPECT_EQ(d.lifetime, 1234u) << "seconds truncated to whole milliseconds";
             // Variances are taken as written, already in milliseconds, while the times beside
             // them are given in seconds and multiplied by 1000. The fades below mix the two units
             // in the same way: 0.5 becomes 500 but 7 stays 7.
             EXPECT_EQ(d.lifetimeVariance, 30u);
             EXPECT_EQ(d.max, 40u);
             // The rate is particles a second and is kept as the gap between two of them: 1000 / 4
             // = 250 ms.
             EXPECT_FLOAT_EQ(d.msPerParticle, 250.0f);
             EXPECT_TRUE(d.orientToVelocity);
             EXPECT_EQ(d.restartTime, 3000u);
             EXPECT_EQ(d.fadeInTime, 500u);
             EXPECT_EQ(d.fadeInVariance, 7u);
             EXPECT_EQ(d.fadeOutTime, 250u);
             EXPECT_EQ(d.fadeOutVariance, 8u);
         }},
        {R"(<ps><particles generate_rate="0"/></ps>)",
         [](const ParticleSystemDefinition& d) { EXPECT_TRUE(std::isinf(d.msPerParticle)) << "nothing emitted"; }},
        {R"(<ps><attractor direction="90" weight="5" behavior="rotate" behavior_amount="10"/>
             <attractor_point x="1" y="2" weight="3" behavior="flipflop" behavior_amount="4"/>
             <velocity direction="45" start_speed="10" end_speed="20" random_tolerance="30" speed_variance="9"/></ps>)",
         [](const ParticleSystemDefinition& d) {
             // Directions are kept in the unit of the document, with no conversion while loading.
             EXPECT_EQ(d.attractorDirection, 90.0f);
             EXPECT_EQ(d.attractorWeight, 5.0f);
             EXPECT_EQ(d.attractorBehaviour, AttractorBehaviour::kRotate);
             EXPECT_EQ(d.attractorBehaviourAmount, 10.0f);
             EXPECT_EQ(d.attractorPointX, 1.0f);
             EXPECT_EQ(d.attractorPointY, 2.0f);
             EXPECT_EQ(d.attractorPointWeight, 3.0f);
             // The attractor and the attractor point each keep a behaviour and an amount of their
             // own, so different values are used to catch one being stored in the other's field.
             EXPECT_EQ(d.attractorPointBehaviour, AttractorBehaviour::kFlipflop);
             EXPECT_EQ(d.attractorPointBehaviourAmount, 4.0f);
             EXPECT_EQ(d.velocityDirection, 45.0f);
             EXPECT_EQ(d.startSpeed, 10.0f);
             EXPECT_EQ(d.endSpeed, 20.0f);
             EXPECT_EQ(d.randomTolerance, 30.0f);
             EXPECT_EQ(d.speedVariance, 9u);
         }},
        {R"(<ps><attractor behavior="Rotate" behavior_amount="10"/><attractor_point behavior="modulate"/></ps>)",
         [](const ParticleSystemDefinition& d) {
             EXPECT_EQ(d.attractorBehaviour, AttractorBehaviour::kNone) << "exact case only";
             // The document does give an amount of 10, but the capital R left the behaviour
             // unrecognised, and then the amount stays at its default.
             EXPECT_EQ(d.attractorBehaviourAmount, 0.0f) << "not read without a behaviour";
             EXPECT_EQ(d.attractorPointBehaviour, AttractorBehaviour::kModulate);
         }},
        {R"(<ps><start_color red="255" green="128" blue="0" alpha="64" variance="5"/><end_color/></ps>)",
         [](const ParticleSystemDefinition& d) {
             // The colour is packed as alpha, red, green, blue from the top byte down: 64 is 40,
             // 255 is FF, 128 is 80 and 0 is 00.
             EXPECT_EQ(d.startColor, 0x40FF8000u);
             EXPECT_EQ(d.startColorVariance, 5u);
             // An end_color element that is present but bare gives 0, which is transparent black.
             // It neither keeps the white default nor copies the start colour.
             EXPECT_EQ(d.endColor, 0u) << "an end colour without colour attributes";
         }},
        {R"(<ps><start_color blue="255"/></ps>)",
         [](const ParticleSystemDefinition& d) {
             // Here the missing alpha counts as 255 and the missing red and green as 0, so naming
             // one channel gives that pure colour, opaque.
             EXPECT_EQ(d.startColor, 0xFF0000FFu);
             EXPECT_EQ(d.endColor, 0xFF0000FFu) << "no end colour: the start colour";
         }},
        {R"(<ps><start_scale amount="0.5" variance="3"/><end_scale amount="2" variance="4"/>
             <roll rate="90" random_start="1"/><emitter_size width="8" height="6"/></ps>)",
         [](const ParticleSystemDefinition& d) {
             EXPECT_EQ(d.startScale, 0.5f);
             EXPECT_EQ(d.startScaleVariance, 3u);
             EXPECT_EQ(d.endScale, 2.0f);
             EXPECT_EQ(d.endScaleVariance, 4u);
             EXPECT_EQ(d.rollRate, 90.0f);
             EXPECT_TRUE(d.rollRandomStart);
             EXPECT_EQ(d.emitterWidth, 8.0f);
             EXPECT_EQ(d.emitterHeight, 6.0f);
             EXPECT_FALSE(d.ring);
         }},
        {R"(<ps><emitter_ring/><emitter_size width="8" height="6"/></ps>)",
         [](const ParticleSystemDefinition& d) {
             EXPECT_TRUE(d.ring);
             // The size element comes after the ring in the document and is still dropped, so the
             // last element does not simply win.
             EXPECT_EQ(d.emitterWidth, 0.0f) << "the ring wins over the box";
             EXPECT_EQ(d.emitterHeight, 0.0f);
         }},
        {R"(<ps><sprite><particle_picture/><ignored/></sprite></ps>)",
         [](const ParticleSystemDefinition& d) {
             // An assertion that stops the check, because the next lines dereference the sprite.
             ASSERT_NE(d.particleSprite, nullptr);
             EXPECT_TRUE(d.particleSprite->name.empty());
             EXPECT_EQ(d.particleSprite->clock, Clock::get(""));
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The registry keeps one definition per name, so each document needs a fresh one: case0,
        // case1 and so on. With a shared name the second case would get the first definition back.
        std::string name = "case" + std::to_string(index++);
        writeSystem(name, c.document);
        // The checks are lambdas apart from this loop, so the trace adds the document to a failure
        // inside them.
        SCOPED_TRACE(c.document);
        c.check(*loaded(name));
    }
}

TEST_F(DefinitionTest, OneDefinitionPerNameAndAMissingFileIsReadyWithItsDefaults)
{
    ParticleSystemDefinition* missing = createParticleSystemDefinition("absent");
    // With no file to wait for, the definition is finished at once, and poll reports nothing left
    // to do.
    EXPECT_FALSE(missing->pending);
    EXPECT_FALSE(missing->poll());
    EXPECT_EQ(missing->max, 0u);
    // A second create returns the first object, even for a name without a file. Finding, unlike
    // creating, makes nothing and gives null for an unknown name.
    EXPECT_EQ(createParticleSystemDefinition("absent"), missing);
    EXPECT_EQ(findParticleSystemDefinition("absent"), missing);
    EXPECT_EQ(findParticleSystemDefinition("Absent"), nullptr) << "names compare exactly";
}

TEST_F(DefinitionTest, TheExistenceConditionFindsALoadedDefinition)
{
    // Connects the particle system kind, which the condition below is asked about.
    registerParticleNames();
    writeSystem("spark", "<ps/>");
    // The file is already written at this point, so the condition depends on the definition having
    // been loaded, not on a document being there.
    EXPECT_FALSE(existsOfKind(ExistenceKind::kParticleSystem, "spark"));
    loaded("spark");
    EXPECT_TRUE(existsOfKind(ExistenceKind::kParticleSystem, "spark"));
}

} // namespace
} // namespace kesto::test
