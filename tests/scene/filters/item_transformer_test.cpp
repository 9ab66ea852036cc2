// Transformer resources: reading their rules, matching items, the list and
// its lookup by name, attaching them to sprites, and their release with the
// container that declared them.

#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/game_data.h"
#include "scene/filters/item_transformer.h"
#include "scene/filters/transformer_attachment.h"
#include "script/scene_events.h"
#include "tests/support/layer_scene.h"
#include "tests/support/packed_data.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

using test::ParsedDocument;
using test::TestSprite;

// Fixture for transformers declared straight from XML text. Its tests share the global transformer
// list, where an element's transformer is appended, found by name and dropped when its owning
// container is removed.
class ItemTransformerTest : public test::SceneTest {
protected:
    // Both calls must come before the first declare: one makes the element known to the base
    // registry, the other connects the transformers to the scene's events.
    ItemTransformerTest()
    {
        registerTransformerResource();
        connectItemTransformerHooks();
    }
    // The list is global and would otherwise carry this test's transformers into the next one,
    // where findTransformer returns the first match. This body runs before the base fixture's
    // destructor.
    ~ItemTransformerTest() override
    {
        transformerList().clear();
        disconnectStartupHooks();
    }

    // The transformer a resource element declares for the owner.
    static ItemTransformer* declare(const std::string& text, SpriteContainer* owner)
    {
        // The parsed text ends with this function, so a transformer must not keep pointers into
        // it.
        ParsedDocument element(text);
        void* slot = nullptr;
        // Follows the registry's order of calls: accept decides whether the element is known, then
        // begin builds it. A false from begin means that no further steps are needed.
        EXPECT_TRUE(baseElementRegistry().accept(element.get(), owner, nullptr));
        EXPECT_FALSE(baseElementRegistry().begin(element.get(), owner, nullptr, &slot)) << "done at once";
        // The newest transformer stands last. The pointer is only borrowed from the list and ends
        // when its owner is removed or the list is cleared.
        return transformerList().back().get();
    }

    // Member initialisers run before the constructor body, so the kitchen is pushed before the
    // hooks are connected.
    SpriteContainer* kitchen = push("kitchen");
};

TEST_F(ItemTransformerTest, RulesAreReadWithTheirDefaults)
{
    // The first child sets the attributes to values other than their defaults, and the second sets
    // none, so the two together show both readings.
    ItemTransformer* oven = declare("<transformer name=\"oven\" start_actions=\"hall:heat\" stop_actions=\"cool\">"
                                    "<bake input=\"heat\" input_value=\"2.5\" exact=\"1\" output=\"done\""
                                    " output_value=\"+1\" time=\"1.5\" time_modifier=\"*2\" tokens=\"3\""
                                    " token_type=\"coal\" token_modifier=\"-1\" destructive=\"0\"/>"
                                    "<anything/>"
                                    "</transformer>",
                                    kitchen);
    EXPECT_EQ(oven->name, "oven");
    EXPECT_EQ(oven->owner, kitchen);
    // The part before the colon names the layer and the rest names the list: "hall:heat" gives
    // hall and heat, while "cool" is a name alone.
    EXPECT_EQ(oven->startActions.layer.name.text(), "hall") << "the lists stay unresolved";
    EXPECT_EQ(oven->startActions.name.text(), "heat");
    EXPECT_EQ(oven->stopActions.name.text(), "cool");
    EXPECT_FALSE(oven->stopActions.global);
    ASSERT_EQ(oven->rules.size(), 2u) << "one rule per child, whatever its name";
    const TransformRule& bake = oven->rules[0];
    EXPECT_EQ(bake.input, "heat");
    EXPECT_FLOAT_EQ(bake.inputValue, 2.5f);
    EXPECT_TRUE(bake.exact);
    EXPECT_EQ(bake.output, "done");
    // The leading sign picks the operation: "+1" adds, "*2" multiplies, "-1" subtracts, and a
    // missing value keeps what is there.
    EXPECT_EQ(bake.outputValue.operation, kModifierAdd);
    // Times are written in seconds and stored in whole milliseconds, so 1.5 becomes 1500.
    EXPECT_EQ(bake.time, 1500u);
    EXPECT_EQ(bake.timeModifier.operation, kModifierMultiply);
    EXPECT_EQ(bake.tokens, 3u);
    EXPECT_EQ(bake.tokenType, "coal");
    EXPECT_EQ(bake.tokenModifier.operation, kModifierSubtract);
    EXPECT_FALSE(bake.destructive);

    const TransformRule& plain = oven->rules[1];
    EXPECT_EQ(plain.input, "") << "a rule without input looks at the empty name";
    EXPECT_FLOAT_EQ(plain.inputValue, 0.0f);
    EXPECT_FALSE(plain.exact);
    EXPECT_EQ(plain.outputValue.operation, kModifierKeep);
    EXPECT_EQ(plain.time, 0u);
    EXPECT_EQ(plain.timeModifier.operation, kModifierKeep);
    // Rules are destructive unless the element says destructive="0", as the first rule does.
    EXPECT_TRUE(plain.destructive);
}

TEST_F(ItemTransformerTest, TheFirstRuleTheValueMeetsWins)
{
    // An exact rule needs equality, while the other kind is met from its input value upward. The
    // first rule names no output, so its match writes back to its input attribute.
    ItemTransformer* oven = declare("<transformer name=\"oven\">"
                                    "<rule input=\"heat\" input_value=\"0\" exact=\"1\" output_value=\"=1\"/>"
                                    "<rule input=\"heat\" input_value=\"3\" output=\"ash\" tokens=\"9\"/>"
                                    "</transformer>",
                                    kitchen);
    struct Case {
        float heat;
        bool matches;
        std::string output;
    };
    // 0 equals the exact rule's value and yields "heat". 3 and 5 reach the second rule and yield
    // "ash". 2 and -1 are neither 0 nor at least 3, so nothing matches.
    const Case cases[] = {{0, true, "heat"}, {5, true, "ash"}, {3, true, "ash"}, {2, false, ""}, {-1, false, ""}};
    for (const Case& c : cases) {
        TestSprite item("bread");
        item.attributes["heat"] = c.heat;
        TransformMatch match;
        ASSERT_EQ(oven->match(match, &item), c.matches) << c.heat;
        // Without a match the fields of the result are not specified here, so they are not
        // compared.
        if (!c.matches)
            continue;
        EXPECT_EQ(match.attribute, "heat");
        EXPECT_EQ(match.outputAttribute, c.output) << c.heat;
    }

    // Matching is not a pure query: it adds the looked-up attribute to the sprite. The inserted 0
    // then meets the exact rule.
    TestSprite fresh("fresh");
    TransformMatch match;
    EXPECT_TRUE(oven->match(match, &fresh)) << "a missing attribute reads 0";
    EXPECT_EQ(fresh.attributes.count("heat"), 1u) << "and is inserted";
    // The "=" in "=1" stands for setting the value, in contrast to the signs that change it.
    EXPECT_EQ(match.outputChange.operation, kModifierSet);
    EXPECT_TRUE(match.destructive);
}

TEST_F(ItemTransformerTest, AStarInputLooksAtTheOutputAttribute)
{
    ItemTransformer* forge =
        declare("<transformer><rule input=\"*\" output=\"heat\" input_value=\"1\"/></transformer>", kitchen);
    TestSprite item("iron");
    // 5 would satisfy the rule's minimum of 1, so the failed match at the end proves that this
    // attribute is not read.
    item.attributes["*"] = 5;
    item.attributes["heat"] = 2;
    TransformMatch match;
    ASSERT_TRUE(forge->match(match, &item));
    EXPECT_EQ(match.attribute, "heat");
    EXPECT_EQ(match.outputAttribute, "heat");
    // The rule reads heat, where 2 reached the minimum of 1 and 0 does not.
    item.attributes["heat"] = 0;
    EXPECT_FALSE(forge->match(match, &item)) << "the star attribute itself is not looked at";
}

TEST_F(ItemTransformerTest, TheTimeModifierScalesTheTimeByTheValue)
{
    // The rules share a time of 2.5 seconds and differ only in the modifier, so the differences in
    // the results come from it alone.
    ItemTransformer* oven = declare("<transformer>"
                                    "<rule input=\"a\" time=\"2.5\" time_modifier=\"*2\"/>"
                                    "<rule input=\"b\" time=\"2.5\"/>"
                                    "<rule input=\"c\" time=\"2.5\" time_modifier=\"-10\"/>"
                                    "</transformer>",
                                    kitchen);
    struct Case {
        const char* attribute;
        std::uint32_t time;
    };
    // For a, 2.5 s times 2 times the value 3 is 15 s. For b, no modifier means the value plays no
    // part and 2.5 s stays. For c, subtracting 10 makes the time negative, which has to be cut to
    // 0 because the field is unsigned.
    const Case cases[] = {{"a", 15000}, {"b", 2500}, {"c", 0}};
    for (const Case& c : cases) {
        TestSprite item("item");
        // The chosen attribute gets 3 and the others -1, which is below the default minimum of 0,
        // so exactly one rule can match. The std::string makes the comparison one of text and not
        // of pointers.
        for (const char* name : {"a", "b", "c"})
            item.attributes[name] = name == std::string(c.attribute) ? 3.0f : -1.0f;
        TransformMatch match;
        ASSERT_TRUE(oven->match(match, &item)) << c.attribute;
        EXPECT_EQ(match.attribute, c.attribute);
        EXPECT_EQ(match.time, c.time) << c.attribute << ": a negative scaled time takes none";
    }
}

TEST_F(ItemTransformerTest, TheListFindsTheFirstOfANameAndLetsAnOwnersTransformersGo)
{
    // Each name is tied to an owner: the kitchen holds an oven and the mill, the cellar another
    // oven and the press. Removing the kitchen must therefore take entries from the front and
    // close the gap.
    SpriteContainer* cellar = push("cellar");
    ItemTransformer* first = declare("<transformer name=\"oven\"/>", kitchen);
    declare("<transformer name=\"mill\"/>", kitchen);
    ItemTransformer* second = declare("<transformer name=\"oven\"/>", cellar);
    ItemTransformer* press = declare("<transformer name=\"press\"/>", cellar);
    EXPECT_EQ(findTransformer("oven"), first);
    EXPECT_EQ(findTransformer("Oven"), nullptr);

    // The pointer in first must not be followed after this line, because its transformer goes with
    // the kitchen.
    LayerStack::remove(kitchen);
    EXPECT_EQ(findTransformer("oven"), second) << "the later one of the name remains";
    EXPECT_EQ(findTransformer("mill"), nullptr);
    ASSERT_EQ(transformerList().size(), 2u);
    EXPECT_EQ(transformerList()[0].get(), second) << "the others keep their order";
    EXPECT_EQ(transformerList()[1].get(), press);
}

TEST_F(ItemTransformerTest, AttachedTransformersAnswerUntilTheirOwnerGoes)
{
    // Any heat from 1 upward matches, so the bread's heat alone can switch the answer while the
    // oven is attached.
    ItemTransformer* oven =
        declare("<transformer name=\"oven\"><rule input=\"heat\" input_value=\"1\"/></transformer>", kitchen);
    TestSprite machine("machine");
    TestSprite bread("bread");
    bread.attributes["heat"] = 2;
    EXPECT_EQ(attachedTransformer(machine.attached), nullptr);
    EXPECT_FALSE(hasTransformation(machine.attached, &bread)) << "nothing attached";

    // This record stands in front of the transformer's, so a lookup that simply took the first
    // record would fail.
    machine.pushAttached(test::foreignRecord("filter"));
    AttachedObject* record = attachTransformer(&machine, oven, "oven");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(machine.findAttached("oven"), record);
    EXPECT_EQ(attachedTransformer(machine.attached), oven) << "records of other kinds are passed over";
    EXPECT_TRUE(hasTransformation(machine.attached, &bread));
    bread.attributes["heat"] = 0;
    EXPECT_FALSE(hasTransformation(machine.attached, &bread)) << "no rule matches";
    EXPECT_FALSE(hasTransformation(machine.attached, nullptr));

    // Removing the owner empties the record but does not detach it: the sprite's list of records
    // stays as it was.
    LayerStack::remove(kitchen);
    EXPECT_EQ(machine.findAttached("oven"), record) << "the record stays";
    EXPECT_EQ(attachedTransformer(machine.attached), nullptr) << "but holds nothing";
    // Heat goes back to a value that would match, so the false below can only come from the
    // emptied record.
    bread.attributes["heat"] = 2;
    EXPECT_FALSE(hasTransformation(machine.attached, &bread));
    // An emptied record can still be found by name and removed.
    EXPECT_TRUE(machine.detachNamed("oven"));
}

TEST_F(ItemTransformerTest, AnEmptiedRecordDoesNotHideALaterTransformer)
{
    // Two owners are needed, so that one removal empties record a and leaves b filled.
    SpriteContainer* cellar = push("cellar");
    ItemTransformer* oven = declare("<transformer name=\"oven\"/>", kitchen);
    ItemTransformer* press = declare("<transformer name=\"press\"/>", cellar);
    TestSprite machine("machine");
    attachTransformer(&machine, oven, "a");
    attachTransformer(&machine, press, "b");
    EXPECT_EQ(attachedTransformer(machine.attached), oven) << "the first record answers";
    LayerStack::remove(kitchen);
    EXPECT_EQ(attachedTransformer(machine.attached), press);

    // Built directly and not through the registry, so it never enters the list, and
    // attachTransformer refuses it although it has an owner.
    ItemTransformer stray(ParsedDocument("<transformer/>").get(), cellar);
    EXPECT_EQ(attachTransformer(&machine, &stray, "c"), nullptr) << "only listed transformers attach";
    EXPECT_EQ(attachTransformer(nullptr, press, "d"), nullptr);
    // Both refused calls must leave no record behind, so only a and b remain.
    EXPECT_EQ(machine.attached.size(), 2u);
}

TEST_F(ItemTransformerTest, ARecordOutlivingTheListIsSafeToDetach)
{
    ItemTransformer* oven = declare("<transformer name=\"oven\"/>", kitchen);
    // Allocated by hand so that the sprite can be deleted at a chosen moment, after the list is
    // cleared.
    auto* machine = new TestSprite("machine");
    attachTransformer(machine, oven, "oven");
    // Clearing the list ends the transformer while a record still refers to it. The record must be
    // empty from here on, or deleting the sprite would reach an object that is gone.
    transformerList().clear();
    EXPECT_EQ(attachedTransformer(machine->attached), nullptr);
    delete machine;
}

// Builds on the layer scene and not on the fixture above, because here the transformer comes from
// loading a packed document.
class TransformerDocumentTest : public test::LayerScene {};

TEST_F(TransformerDocumentTest, TheGameDataDeclaresTransformersItOwns)
{
    ASSERT_TRUE(data.pack({{"kesto_win/gamedata.kls",
                            "<gamedata>"
                            "<transformer name=\"oven\" start_actions=\"bake\">"
                            "<rule input=\"heat\" time=\"1\"/>"
                            "</transformer>"
                            "</gamedata>"}}));
    GameData* gameData = GameData::instance();
    // loadStep returns true while work remains, and the scene ticks between steps. The limit of
    // 100 turns a load that never ends into a failed check instead of a hang.
    for (int step = 0; step < 100 && gameData->loadStep(); ++step)
        test::tickScene();
    ItemTransformer* oven = findTransformer("oven");
    ASSERT_NE(oven, nullptr);
    EXPECT_EQ(oven->owner, gameData);
    ASSERT_EQ(oven->rules.size(), 1u);
    EXPECT_EQ(oven->rules[0].time, 1000u);
    // Ends the game data together with its transformer, so neither oven nor gameData may be
    // followed afterwards.
    LayerStack::shutdown();
    EXPECT_EQ(findTransformer("oven"), nullptr) << "released with the game data";
}

} // namespace
} // namespace kesto
