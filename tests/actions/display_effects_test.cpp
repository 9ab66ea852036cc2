// The display effects run from documents: glows on sprites and on the
// members of sets, the condition on glows, and item transformers hung on
// sprites with the condition on them.

#include "actions/scene_action_registration.h"
#include "core/element_registries.h"
#include "core/startup_hooks.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/filters/item_transformer.h"
#include "scene/filters/transformer_attachment.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_runs.h"
#include "tests/support/action_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// One mark is left for each condition that is decided; a condition whose target is missing runs
// neither list and leaves none.
constexpr const char* kBranches = R"(<true><test_mark tag="true"/></true><false><test_mark tag="false"/></false>)";

// Scripts run about the lamp, which is in no set, while star and moon make up the set "sky". A
// change to the lamp therefore reveals an action that fell back to the context's sprite when it
// should have used a set or a named target.
class DisplayEffectsTest : public test::ActionScene {
protected:
    DisplayEffectsTest()
    {
        registerSceneActions();
        registerTransformerResource();
        connectItemTransformerHooks();
        room = pushLayer("room");
        lamp = addSprite(room, "lamp");
        star = addSprite(room, "star");
        moon = addSprite(room, "moon");
        sky = room->addSpriteSet("sky");
        sky->addSprite(star, room);
        sky->addSprite(moon, room);
        // This set exists but has no members, unlike "clouds", which the tests name without ever
        // creating it.
        room->addSpriteSet("none");
        test::markLog().clear();
    }
    ~DisplayEffectsTest() override
    {
        stopAllActionRuns();
        // Transformers and hooks are held for the whole process; left in place, they would still
        // be there for the next test.
        transformerList().clear();
        disconnectStartupHooks();
    }

    // Runs the actions about the lamp in the room.
    bool play(const std::string& actions) { return run("<list>" + actions + "</list>", Context{room, lamp, nullptr}); }
    static std::string ifHasGlow(const std::string& attributes)
    {
        return "<if_has_glow " + attributes + ">" + kBranches + "</if_has_glow>";
    }

    Layer* room = nullptr;
    Sprite* lamp = nullptr;
    Sprite* star = nullptr;
    Sprite* moon = nullptr;
    SpriteSet* sky = nullptr;
};

// Sizes are hundredths unless they multiply or divide.
TEST_F(DisplayEffectsTest, TheGlowSizeIsAppliedToTheCurrentSize)
{
    // The cases start from 0.25: "+50" gives 0.75, "-5" gives 0.2 and "/2" gives 0.125. The
    // leading "=" makes "-10" a value to set, so the result is -0.1 and not a subtraction.
    const struct {
        const char* size;
        float result;
    } cases[] = {
        {nullptr, 0.01f}, {"150", 1.5f}, {"+50", 0.75f}, {"-5", 0.2f}, {"*2", 0.5f}, {"/2", 0.125f}, {"=-10", -0.1f},
    };
    for (const auto& c : cases) {
        // The size is reset for every case because each result builds on the current size.
        lamp->glowSize = 0.25f;
        std::string size = c.size ? std::string(" size=\"") + c.size + "\"" : std::string();
        play(R"(<set_glow red="255" green="0" blue="0")" + size + "/>");
        EXPECT_FLOAT_EQ(lamp->glowSize, c.result) << (c.size ? c.size : "(absent)");
        EXPECT_EQ(lamp->glowColor, 0xFFFF0000u);
    }
}

TEST_F(DisplayEffectsTest, AGlowOfNoAlphaIsOffAndTheConditionFollows)
{
    play(ifHasGlow(""));
    // 128 is 0x80 in the alpha byte. The next list keeps the red but sets alpha to 0, and the
    // condition turns false: it looks at alpha, not at the colour.
    play(R"(<set_glow red="255" alpha="128" size="10"/>)" + ifHasGlow(""));
    EXPECT_EQ(lamp->glowColor, 0x80FF0000u);
    play(R"(<set_glow red="255" alpha="0"/>)" + ifHasGlow(""));
    play("<set_glow/>" + ifHasGlow(R"(sprite="star")"));
    EXPECT_EQ(lamp->glowColor, 0u) << "no colour is transparent black";
    EXPECT_EQ(takeMarks(), (Marks{"false", "true", "false", "false"}));
}

TEST_F(DisplayEffectsTest, ASetTakesThePlaceOfTheSpriteAndASetNotFoundChangesNothing)
{
    // With no alpha given the glow is fully opaque, so red 9 becomes 0xFF090000 on both members.
    play(R"(<set_glow sprite_set="sky" red="9" size="20"/><set_outer_glow sprite_set="sky"/>)");
    EXPECT_EQ(star->glowColor, 0xFF090000u);
    EXPECT_EQ(moon->glowColor, 0xFF090000u);
    EXPECT_FALSE(star->glowInside);
    EXPECT_FALSE(moon->glowInside);
    EXPECT_EQ(lamp->glowColor, 0u) << "with a set the sprite is not used";
    EXPECT_TRUE(lamp->glowInside);

    play(R"(<set_glow sprite_set="clouds" red="9"/><set_outer_glow sprite_set="clouds"/>)");
    EXPECT_EQ(lamp->glowColor, 0u) << "a set not found changes nothing, not even the context's sprite";
    EXPECT_TRUE(lamp->glowInside);
    play(R"(<set_outer_glow sprite="nowhere"/><set_outer_glow/>)");
    EXPECT_FALSE(lamp->glowInside);
    // The name is given as container, colon, sprite. The star's glow was turned outward above, so
    // this shows it being turned back.
    play(R"(<set_solid_glow sprite="room:star"/>)");
    EXPECT_TRUE(star->glowInside);
}

TEST_F(DisplayEffectsTest, ASetGlowsWhenEveryMemberGlowsAndAnEmptySetDoes)
{
    // An alpha of 1 already counts as a glow, yet the set fails because the moon has none. Once
    // the moon glows as well, the set passes.
    star->glowColor = 0x01000000u;
    play(ifHasGlow(R"(sprite_set="sky")"));
    moon->glowColor = 0xFF000000u;
    play(ifHasGlow(R"(sprite_set="sky")"));
    play(ifHasGlow(R"(sprite_set="none")"));
    play(ifHasGlow(R"(sprite_set="clouds")") + ifHasGlow(R"(sprite="nowhere")"));
    EXPECT_EQ(takeMarks(), (Marks{"false", "true", "true"})) << "a target not found runs neither list";
}

// Transformers are declared as resources owned by a layer, hung on the lamp as carrier, and then
// asked whether they would transform another sprite, the star.
class TransformerActionsTest : public DisplayEffectsTest {
protected:
    // The transformer a resource element declares for the owner.
    static void declare(const std::string& text, SpriteContainer* owner)
    {
        test::ParsedDocument element(text);
        void* slot = nullptr;
        // The element goes through the registry as a resource would: it must be accepted for this
        // owner before begin may build it. If the ASSERT fails, begin is not reached.
        ASSERT_TRUE(baseElementRegistry().accept(element.get(), owner, nullptr));
        baseElementRegistry().begin(element.get(), owner, nullptr, &slot);
    }
    std::string ifHasTransformation(const std::string& attributes)
    {
        return "<if_has_transformation " + attributes + ">" + kBranches + "</if_has_transformation>";
    }
};

TEST_F(TransformerActionsTest, TheFirstTransformerAttachedAnswersUntilItsOwnerGoes)
{
    // Each transformer gets its own layer so that one owner can be removed while the other stays.
    Layer* kitchen = pushLayer("kitchen");
    Layer* cellar = pushLayer("cellar");
    declare(R"(<transformer name="oven"><rule input="heat" input_value="1"/></transformer>)", kitchen);
    declare(R"(<transformer name="press"><rule input="juice" input_value="1"/></transformer>)", cellar);
    // Both rules ask for an input of 1. A heat of 2 meets the oven's rule, and a juice of 0 fails
    // the press's.
    star->attributes["heat"] = 2;
    star->attributes["juice"] = 0;
    const std::string check = ifHasTransformation(R"(sprite="star")");

    play(check + R"(<attach_transformer transformer="kiln" name="a"/>)");
    EXPECT_TRUE(lamp->attached.empty()) << "an unknown transformer attaches nothing";
    play(R"(<attach_transformer transformer="oven" name="a"/><attach_transformer transformer="press" name="b"/>)" +
         check);
    ASSERT_EQ(lamp->attached.size(), 2u);
    EXPECT_NE(lamp->findAttached("b"), nullptr);

    // The amounts are swapped so that only the press would say yes. The answer is still "no",
    // because the oven was attached first and its answer is final.
    star->attributes["heat"] = 0;
    star->attributes["juice"] = 2;
    play(check);
    // Removing the layer takes its transformer out of play, and the press, next in line, gets to
    // answer.
    LayerStack::remove(kitchen);
    play(check);
    EXPECT_EQ(takeMarks(), (Marks{"false", "true", "false", "true"}))
        << "the oven answers first; once its owner has gone, the press";

    play(ifHasTransformation(R"(sprite="nowhere")") + ifHasTransformation(R"(sprite="star" transformer="nowhere")"));
    EXPECT_TRUE(takeMarks().empty()) << "an item or carrier not found runs neither list";
    // A carrier that is not found does not fall back to the lamp, whose count stays at two.
    play(R"(<attach_transformer sprite="nowhere" transformer="press"/>)");
    EXPECT_EQ(lamp->attached.size(), 2u);
}

} // namespace
} // namespace kesto
