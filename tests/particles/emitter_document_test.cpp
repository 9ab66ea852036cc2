// Emitter documents (".kem"): the fields and defaults they give, the shape
// reader, the particle kind, and the "emitter_template" resource that names
// them.

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/event.h"
#include "particles/emitter_shape.h"
#include "particles/emitter_templates.h"
#include "script/scene_events.h"
#include "tests/particles/emitter_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

// Tests here hand XML fragments to emitterOf and compare the fields of the Emitter that comes back
// with hand-worked values. The template tests instead drive an "emitter_template" element through
// the base element registry, then look the emitter up by name with findEmitterTemplate. A file has
// to be written before the declaration that reads it. An emitter lives as long as a template name,
// a running instance or a test's own SharedPtr holds it, so the lifetime checks drop their strong
// pointers and watch through a weak one.
constexpr float kDegree = 0.017453292f;

using EmitterDocumentTest = EmitterTest;

TEST_F(EmitterDocumentTest, DefaultsBeforeAndWithoutTheElements)
{
    // No child elements is still a successful load, so loaded is true while max stays 0. The
    // missing file further down gives the same max, and only loaded tells the two apart.
    SharedPtr<Emitter> bare = emitterOf("");
    EXPECT_TRUE(bare->loaded);
    EXPECT_FALSE(bare->drawOnTop) << "without \"particles\" it draws beneath its sprite";
    EXPECT_EQ(bare->max, 0u);
    EXPECT_EQ(bare->shape, EmitterShape::kPoint);
    EXPECT_FLOAT_EQ(bare->startScale, 1.0f);
    EXPECT_FLOAT_EQ(bare->minModify, 1.0f);
    EXPECT_EQ(bare->startColorMin, 0xFFFFFFFFu);
    EXPECT_EQ(bare->kind, EmitterKind::kPoints);

    SharedPtr<Emitter> particles = emitterOf("<particles max=\"12\" emit_time=\"0.25\" burst=\"1\"/>");
    EXPECT_TRUE(particles->drawOnTop) << "\"particles\" without draw_on_top draws on top";
    EXPECT_EQ(particles->max, 12u);
    EXPECT_EQ(particles->emitTime, 250u);
    EXPECT_TRUE(particles->burst);
    EXPECT_FALSE(emitterOf("<particles draw_on_top=\"0\"/>")->drawOnTop);
    // 4000000000 fits an unsigned 32-bit number but not a signed one, so the value has to be read
    // without overflowing before it is cut to 65536.
    EXPECT_EQ(emitterOf("<particles max=\"4000000000\"/>")->max, 65536u) << "a pool is bounded";

    SharedPtr<Emitter> missing = loadedEmitter("nowhere");
    EXPECT_FALSE(missing->loaded);
    EXPECT_FALSE(missing->poll()) << "a missing file ends loading with the defaults";
    EXPECT_EQ(missing->max, 0u);
    // The text breaks off after max="5" has been seen. Expecting 0 shows that fields are not taken
    // from the readable part of a document that fails to parse.
    writeEmitter("broken", "<emitter><particles max=\"5\"");
    SharedPtr<Emitter> broken = loadedEmitter("broken");
    EXPECT_FALSE(broken->poll());
    EXPECT_EQ(broken->max, 0u) << "a document that does not parse leaves the defaults";
}

TEST_F(EmitterDocumentTest, ElementsGiveTheirFieldsInRadiansMillisecondsAndRanges)
{
    // A max_ attribute is stored as its distance above the minimum, not as an upper bound: heading
    // 90 to 120 gives a range of 30 degrees, speed 50 to 80 a range of 30. Angles are then turned
    // into radians and seconds into milliseconds, so a particle lifetime of 1.5 to 2 becomes 1500
    // with a range of 500.
    SharedPtr<Emitter> emitter = emitterOf(R"(
        <emit heading="90" max_heading="120" speed="50" max_speed="80" change_display="0"/>
        <rotation angle="10" max_angle="30" speed="5" orient_to_velocity="0" speed_from_angle="1"/>
        <scale start="2"/>
        <lifetime particle="1.5" max_particle="2" fade="1" fade_out="2" fade_in="0.25" emitter="3" max_emitter="1"/>
        <physics move_threshold="4" field_scale="0.5" push_field="1" follow_field="0"/>
        <unknown max="99"/>)");
    EXPECT_NEAR(emitter->heading, 90 * kDegree, 1e-6f);
    EXPECT_NEAR(emitter->headingRange, 30 * kDegree, 1e-6f);
    EXPECT_FLOAT_EQ(emitter->speed, 50.0f);
    EXPECT_FLOAT_EQ(emitter->speedRange, 30.0f);
    EXPECT_FALSE(emitter->changeDisplay);
    EXPECT_NEAR(emitter->angleRange, 20 * kDegree, 1e-6f);
    EXPECT_NEAR(emitter->spin, 5 * kDegree, 1e-6f);
    EXPECT_FLOAT_EQ(emitter->spinRange, 0.0f) << "no maximum, no range";
    EXPECT_TRUE(emitter->speedFromAngle);
    EXPECT_FLOAT_EQ(emitter->startScale, 2.0f);
    EXPECT_FLOAT_EQ(emitter->endScale, 0.0f) << "\"scale\" with only \"start\"";
    // The default depends on whether "scale" is present: without the element minModify is 1, but
    // an element that leaves min_modify out gives 0.
    EXPECT_FLOAT_EQ(emitter->minModify, 0.0f);
    EXPECT_EQ(emitter->particleLifetime, 1500u);
    EXPECT_EQ(emitter->particleLifetimeRange, 500u);
    EXPECT_EQ(emitter->fadeOut, 2000u) << "fade_out wins over fade";
    EXPECT_EQ(emitter->fadeIn, 250u);
    EXPECT_EQ(emitter->emitterLifetime, 3000u);
    // The plain difference would be 1 - 3 = -2 seconds, so this range is held at 0.
    EXPECT_EQ(emitter->emitterLifetimeRange, 0u) << "a maximum below the minimum spreads nothing";
    EXPECT_FLOAT_EQ(emitter->moveThreshold, 4.0f);
    EXPECT_TRUE(emitter->pushField);
    EXPECT_FALSE(emitter->followField);
    EXPECT_EQ(emitter->max, 0u) << "unknown elements are skipped";

    EXPECT_EQ(emitterOf("<lifetime fade=\"1\"/>")->fadeOut, 1000u);
    // Unlike the emitter lifetime, this range may go negative: max_modify is absent and counts as
    // 0, so 0 - 0.5 = -0.5.
    EXPECT_FLOAT_EQ(emitterOf("<scale min_modify=\"0.5\"/>")->modifyRange, -0.5f);
    EXPECT_EQ(emitterOf("<particles max=\"1\"/><particles max=\"7\"/>")->max, 7u) << "a repeat overrides";
}

TEST_F(EmitterDocumentTest, ColourPairsGiveMinimaAndRangesPerChannel)
{
    SharedPtr<Emitter> emitter = emitterOf(R"(<color>
        <start_color1 alpha="255" red="16" green="32" blue="48"/>
        <start_color2 alpha="128" red="48" green="32" blue="16"/>
        <end_color1 alpha="255" red="1" green="2" blue="3"/></color>)");
    // The two colours are compared channel by channel, so the minimum can mix them: alpha 128 and
    // blue 16 come from the second colour, red 16 from the first. The ranges are 127, 32, 0 and
    // 32. Because each one is taken from the smaller value, no channel goes negative and borrows
    // from its neighbour in the packed number.
    EXPECT_EQ(emitter->startColorMin, 0x80102010u);
    EXPECT_EQ(emitter->startColorRange, 0x7F200020u);
    EXPECT_EQ(emitter->endColorMin, 0xFF010203u);
    EXPECT_EQ(emitter->endColorRange, 0u) << "end_color2 defaults to end_color1";
    EXPECT_EQ(emitter->kind, EmitterKind::kDisplays) << "colours that spread";

    // Red spreads from 16 to 48, which without the "physics" element would need kDisplays as
    // above, so this pins down the order in which the kinds are tested.
    SharedPtr<Emitter> physics = emitterOf(R"(<physics friction="0.5"/><color>
        <start_color1 red="16"/><start_color2 red="48"/></color>)");
    EXPECT_EQ(physics->kind, EmitterKind::kPhysics) << "friction wins over changing colours";
}

TEST_F(EmitterDocumentTest, TheKindIsTheSmallestRecordForWhatTheDocumentUses)
{
    struct Case {
        const char* children;
        EmitterKind kind;
    };
    // Kinds grow from kPoints through kRich and kDisplays to kPhysics, and the instance keeps its
    // records in particles0 to particles3 to match. Speed and a start and end scale still fit the
    // smallest record. An angle spread of 0.01 degrees, about 0.00017 radians, counts as none,
    // while 1 degree needs kRich.
    const Case cases[] = {
        {"<particles max=\"3\"/><emit speed=\"10\"/><scale start=\"1\" end=\"2\"/>", EmitterKind::kPoints},
        {"<rotation max_angle=\"0.01\"/>", EmitterKind::kPoints},
        {"<rotation max_angle=\"1\"/>", EmitterKind::kRich},
        {"<rotation max_speed=\"1\"/>", EmitterKind::kRich},
        {"<rotation orient_to_velocity=\"1\"/>", EmitterKind::kRich},
        {"<lifetime max_particle=\"1\"/>", EmitterKind::kRich},
        {"<scale min_modify=\"1\" max_modify=\"2\"/>", EmitterKind::kRich},
        {"<color><end_color1 red=\"0\"/></color>", EmitterKind::kRich},
        {"<particles sprite_can_change=\"1\"/>", EmitterKind::kDisplays},
        {"<emit change_display=\"1\"/>", EmitterKind::kDisplays},
        {"<physics inertia=\"0.2\"/>", EmitterKind::kPhysics},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emitterOf(c.children)->kind, c.kind) << c.children;
}

TEST_F(EmitterDocumentTest, TheShapeFollowsTheFirstLetter)
{
    struct Case {
        const char* attributes;
        EmitterShape shape;
        float a;
        float b;
    };
    // Case is ignored and the first letter decides, except that "p" also needs the second: "po" is
    // a point, while "pixel" or a lone "P" tests hits. The numbers a and b are width and height
    // for a rectangle; a alone is the radius of a circle, 80 if not given, or the tightness of the
    // hit test, 4 if not given. An unknown word such as "xyz" falls back to a point.
    const Case cases[] = {
        {"type=\"Rectangular\" width=\"10\" height=\"20\"", EmitterShape::kRectangle, 10.0f, 20.0f},
        {"type=\"r\"", EmitterShape::kRectangle, 0.0f, 0.0f},
        {"type=\"circle\"", EmitterShape::kCircle, 80.0f, 0.0f},
        {"type=\"Cloud\" radius=\"12\"", EmitterShape::kCircle, 12.0f, 0.0f},
        {"type=\"bounds\"", EmitterShape::kBounds, 0.0f, 0.0f},
        {"type=\"pixel\"", EmitterShape::kHitTestedBounds, 4.0f, 0.0f},
        {"type=\"P\" tightness=\"2\"", EmitterShape::kHitTestedBounds, 2.0f, 0.0f},
        {"type=\"pOint\"", EmitterShape::kPoint, 0.0f, 0.0f},
        {"type=\"po\"", EmitterShape::kPoint, 0.0f, 0.0f},
        {"type=\"edge\"", EmitterShape::kOrigin, 0.0f, 0.0f},
        {"type=\"xyz\"", EmitterShape::kPoint, 0.0f, 0.0f},
        {"type=\"\"", EmitterShape::kPoint, 0.0f, 0.0f},
        {"", EmitterShape::kPoint, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SharedPtr<Emitter> emitter = emitterOf(std::string("<particles ") + c.attributes + "/>");
        EXPECT_EQ(emitter->shape, c.shape) << c.attributes;
        EXPECT_FLOAT_EQ(emitter->shapeA, c.a) << c.attributes;
        EXPECT_FLOAT_EQ(emitter->shapeB, c.b) << c.attributes;
    }
    // Calls the reader directly because the attribute name and the fallback type are the caller's
    // choice. The element has no "shape", so "circle" is used, and a changes from 0 to the default
    // radius.
    ParsedDocument modifier("<m/>");
    float a = 0.0f;
    float b = 0.0f;
    EXPECT_EQ(readShape(*modifier.get(), "shape", "circle", a, b), EmitterShape::kCircle) << "the modifiers' default";
    EXPECT_FLOAT_EQ(a, 80.0f);
}

class EmitterTemplateTest : public EmitterTest {
protected:
    // Walks one "emitter_template" element of the container to its end, as
    // the document loader does; the number of calls it took.
    static int declare(SpriteContainer* owner, const std::string& name, const std::string& file)
    {
        ParsedDocument element("<emitter_template name=\"" + name + "\" file=\"" + file + "\"/>");
        void* slot = nullptr;
        int calls = 1;
        // A true result from begin asks for another call, and slot carries the walk's state from
        // one call to the next. The count starts at 1 to include the call that returns false, and
        // the limit of 100 keeps a load that does not finish from hanging the test.
        while (baseElementRegistry().begin(element.get(), owner, nullptr, &slot) && calls < 100)
            ++calls;
        EXPECT_EQ(slot, nullptr) << "the slot is given back";
        return calls;
    }
};

TEST_F(EmitterTemplateTest, NamesOfOneFileShareOneEmitterWhileAnOwnerHoldsIt)
{
    writeEmitter("confetti", "<emitter><particles max=\"9\"/></emitter>");
    TestContainer* other = loadedContainer("other");
    EXPECT_GE(declare(room, "burst", "confetti"), 1);
    declare(other, "party", "confetti");
    SharedPtr<Emitter> burst = findEmitterTemplate("burst");
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->loaded) << "the walk waited for the document";
    EXPECT_EQ(burst->max, 9u);
    EXPECT_EQ(burst, findEmitterTemplate("party")) << "one file, one emitter";
    EXPECT_FALSE(findEmitterTemplate("unknown"));

    // The strong pointer must go before the names do, or the test itself would keep the emitter
    // alive and the last check on watch would fail.
    SharedPtr<Emitter> watch = burst.weak();
    burst.reset();
    fireEvent<EventDestroyingLayerArgListType>(room);
    EXPECT_FALSE(findEmitterTemplate("burst"));
    ASSERT_TRUE(findEmitterTemplate("party"));
    EXPECT_TRUE(watch) << "kept alive for the other name";
    // The first owner's names went through its destroying event; this one's are removed directly
    // by serial. Either way only that owner's names go, which is why "party" outlived "burst".
    removeEmitterTemplatesOf(other->serial);
    EXPECT_FALSE(findEmitterTemplate("party"));
    EXPECT_FALSE(watch) << "destroyed with its last name";

    declare(room, "burst", "confetti");
    EXPECT_EQ(findEmitterTemplate("burst")->max, 9u) << "a new emitter reads the file again";
    declare(room, "burst", "missing");
    EXPECT_EQ(findEmitterTemplate("burst")->max, 0u) << "a later declaration replaces the name";
    EXPECT_FALSE(findEmitterTemplate("burst")->pending) << "a file that is missing does not hold up the walk";
    // The last declaration left "burst" registered, and lookup goes by name alone, so the table is
    // emptied before the test ends.
    clearEmitterTemplates();
}

TEST_F(EmitterTemplateTest, ARunningInstanceKeepsItsEmitterAfterTheNamesAreGone)
{
    writeEmitter("smoke", "<emitter><particles max=\"2\"/></emitter>");
    declare(room, "smoke", "smoke");
    // The temporary strong pointer dies with this statement, and so does the one passed to
    // instanceOf. From then on only the template name and the instance hold the emitter.
    SharedPtr<Emitter> watch = findEmitterTemplate("smoke").weak();
    AttachedObject* record = instanceOf(findEmitterTemplate("smoke"));
    removeEmitterTemplatesOf(room->serial);
    EXPECT_TRUE(watch);
    // Detaching the record destroys the instance, and with it the last reference.
    host->detach(record);
    EXPECT_FALSE(watch);
}

} // namespace
} // namespace kesto::test
