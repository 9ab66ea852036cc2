// Modifier documents on damaged data: every truncation of a valid document
// and seeded mutations of it, each element attached as a modifier and run
// against bound emitters of a plain and a physics kind. Nothing may read
// outside a buffer (the sanitizer build runs this too) or hang.

#include "core/xml_document.h"
#include "scene/sprites/sprite_set.h"
#include "tests/particles/modifier_scene.h"
#include "tests/support/document_fuzz.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto::test {
namespace {

// Puts a series of modifier documents through one prepared scene. The fixture gives a sprite a
// mask, a control knob, a sprite set and an action list, so that attributes of the valid text have
// targets, and keeps the two emitters for the whole test. Each document that loads then goes
// through the same cycle: its elements are attached, both emitters are started, some frames run,
// and everything is detached again so that the next document starts from the same scene.
const char kValidDocument[] = R"(<modifiers>
  <water_pool fill_speed="2" drain_speed="0.5" drain_delay="0.2" attribute="level" advanced_fill="1"
              fade_set="~fades" buoyancy="1.5" low_mark="low" high_mark="high" surface_offset="+4"/>
  <trigger shape="rect" width="40" height="30" destroy="1" inverted="0" actions="hit" run_once="0">
    <t threshold="3" actions="hit"/><t threshold="7" final="1" actions="hit"/></trigger>
  <container radius="50" attribute="caught" attribute_mod="*2" min_speed="0" max_speed="300" run_every="1"
             hit_test="1" test_control="1" actions="hit"><t threshold="2"/></container>
  <trigger shape="pixel" tightness="3" inverted="1"/>
</modifiers>)";

class ModifierFuzz : public ModifierTest {
protected:
    ModifierFuzz()
    {
        owner->maskRect = {-30, 30, -30, 30};
        owner->bounds = {-30, 30, -30, 30};
        owner->clickMode = 1;
        TestSprite* knob = placed(room, "knob", 100.0f, 240.0f);
        knob->bounds = {-20, 20, -20, 20};
        owner->bindSprite(room, knob, "knob");
        fades->addSprite(spark, room);
        owner->bindSpriteSet(fades.get(), room, "fades");
        noteList("hit");
        // The binding joins the two sprites and not a particular modifier, so it is made once and
        // serves the modifiers that each document attaches later.
        bindModifier(owner, "bound", host);
        plain = emitterOf(R"(<particles max="40" emit_time="0.02"/><emit heading="160" max_heading="200" speed="150"/>)");
        physics = emitterOf(
            R"(<particles max="20" emit_time="0.03"/><emit heading="170" speed="150"/><physics inertia="0.5"/>)");
    }

    void attachAndRun(const std::string& stored)
    {
        folder.write("modifiers.kem", stored);
        XmlElement* root = loadXmlDocument("modifiers.kem");
        // Damaged text may fail to load. Nothing is attached at this point, so there is nothing to
        // undo.
        if (!root)
            return;
        for (const XmlElement* child = root->firstChild; child; child = child->nextSibling)
            attachParticleModifier(room, owner, child->name, "fuzzed", "knob", *child);
        // The tree goes before the first frame, so a modifier that still pointed into its element
        // would read freed memory below.
        freeXmlDocument(root);
        createEmitterInstance(plain, 0, room, host, "", "plain", true, spark, 0, "", true, 2.0f);
        createEmitterInstance(physics, 0, room, host, "", "physics", true, spark, 0, "", true, 2.0f);
        for (int frame = 0; frame < 20; ++frame) {
            pass(16);
            owner->refreshAttached();
        }
        host->detachNamed("plain");
        host->detachNamed("physics");
        // The elements are all attached under the one name "fuzzed", so detaching repeats until
        // nothing of that name is left.
        while (owner->detachNamed("fuzzed")) {
        }
    }

    TestSprite* owner = placed(room, "pool", 100.0f, 250.0f);
    std::unique_ptr<SpriteSet> fades = std::make_unique<SpriteSet>("fades");
    SharedPtr<Emitter> plain;
    SharedPtr<Emitter> physics;
};

TEST_F(ModifierFuzz, TruncatedAndDamagedModifierDocumentsAttachAndRunSafely)
{
    attachAndRun(scrambledDocument(kValidDocument));
    EXPECT_FALSE(notes.empty()) << "the valid document reaches its lists";
    // The seed is fixed, so a mutation that fails comes up again in the next run.
    test::forEachDamagedDocument(kValidDocument, 20261218,
                                 [this](const std::string& stored) { attachAndRun(stored); });
}

} // namespace
} // namespace kesto::test
