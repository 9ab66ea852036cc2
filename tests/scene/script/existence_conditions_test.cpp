/*
 * Checks the condition elements of scripts: whether two sprites are the same, whether a named
 * thing exists, and whether a layer or its flag is there. The fixture fills two layers and the
 * global tables with known things, and branch() turns a condition into a list whose true and false
 * parts leave a mark. Its answer has three values, since some conditions run neither part when
 * they cannot be decided. The last two tests run whole lists instead, to show how a branch that
 * waits is resumed and what happens to conditions nested too deep.
 */
#include "platform/audio/wave.h"
#include "platform/compat/testing.h"
#include "platform/text/string_table.h"
#include "scene/filters/item_transformer.h"
#include "scene/input/action_set.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_list.h"
#include "tests/support/action_scene.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Layers hall and room (top); room holds the sprites a and b, the set
// "crew", the list "a" and the action set "buttons", and b has a list bound
// as "act". The string table holds the entry "hello" and the group "menu",
// the wave "chime" and the transformer "kiln" are registered.
class ExistenceTest : public test::ActionScene {
protected:
    ExistenceTest()
    {
        a = addSprite(room, "a");
        b = addSprite(room, "b");
        room->addSpriteSet("crew");
        // An empty list is enough, as the conditions ask only whether a list is there and do not
        // run it.
        room->actionLists["a"] = listOf("<list/>");
        Context none;
        room->actionSets["buttons"] = ActionSet::create(document("<action_set/>"), &none);
        b->bindActionList(listOf("<list/>"), "act");
        room->flags.insert("lit");
        waveMap()["chime"] = RegisteredWave{0, SharedPtr<Wave>(new Wave)};
        transformerList().emplace_back(new ItemTransformer(document("<transformer name=\"kiln\"/>"), room));

        compat::useVirtualTime(1000);
        folder_.enter();
        // The file has to be in the entered folder before the language is requested, since the
        // table is loaded from there. It holds a plain entry and a group, as string_key accepts
        // both.
        test::writeStringTable(folder_, "<strings><language code=\"en\"><string key=\"hello\" value=\"Hi\"/>"
                                        "<menu key=\"menu\"><item name=\"a\" value=\"Play\"/></menu>"
                                        "</language></strings>");
        StringTable& table = StringTable::instance();
        table.requestLanguage("en");
        // Polls until the table reports no more work; the limit of 100 keeps a load that does not
        // finish from hanging every test.
        for (int polls = 0; polls < 100 && table.poll(); ++polls) {
        }
    }
    ~ExistenceTest() override
    {
        // The table, the waves and the transformers are global and would carry over into later
        // tests. The transformer was also made with room, so it goes before the base class takes
        // the scene down.
        StringTable::destroyInstance();
        waveMap().clear();
        transformerList().clear();
    }

    // Which branch the condition element takes in the context: "true",
    // "false", or "" for neither.
    std::string branch(const std::string& condition, const Context& in)
    {
        // The name ends at the first space, slash or bracket and is needed again for the closing
        // tag. In "<if_exists sprite=.../>" the space is at index 10, so nine characters from
        // index 1 give "if_exists".
        std::string name = condition.substr(1, condition.find_first_of(" />") - 1);
        // The last two characters are cut off as "/>", so the condition must be a self-closing
        // element without children.
        run("<list>" + condition.substr(0, condition.size() - 2) +
                "><true><test_mark tag=\"true\"/></true><false><test_mark tag=\"false\"/></false></" + name +
                "></list>",
            in);
        Marks taken = takeMarks();
        return taken.empty() ? "" : taken.at(0);
    }

    test::TempFolder folder_;
    // Members are initialised in this order: both layers exist before the constructor body fills
    // them, and context below needs room.
    Layer* hall = pushLayer("hall");
    Layer* room = pushLayer("room");
    Sprite* a = nullptr;
    Sprite* b = nullptr;
    Context context{room, nullptr, nullptr};
};

// False means that both sprites were found and differ. If either is missing, neither part runs, so
// a script cannot use the false list to catch a missing sprite.
TEST_F(ExistenceTest, SameSpriteNeedsBothSprites)
{
    Context onA{room, a, nullptr};
    EXPECT_EQ(branch("<if_same_sprite/>", onA), "true") << "both empty paths name the context's sprite";
    EXPECT_EQ(branch("<if_same_sprite/>", context), "") << "without a sprite neither list runs";
    EXPECT_EQ(branch("<if_same_sprite target=\"a\"/>", onA), "true");
    EXPECT_EQ(branch("<if_sprite_equals sprite=\"a\" target=\"b\"/>", context), "false");
    EXPECT_EQ(branch("<if_sprite_equals sprite=\"a\" target=\"room:a\"/>", context), "true");
    EXPECT_EQ(branch("<if_same_sprite sprite=\"a\" target=\"missing\"/>", context), "");
}

TEST_F(ExistenceTest, IfExistsTestsOnlyTheFirstAttributeGiven)
{
    struct Case {
        const char* attributes;
        const char* branch;
    };
    // Several rows add a second attribute that would give the opposite answer. A missing list with
    // an existing sprite is false, because the sprite is not looked at. A missing layer also
    // decides over sprite b, whichever of the two is written first.
    const Case cases[] = {
        {"action_list=\"a\"", "true"},
        {"action_list=\"missing\" sprite=\"a\"", "false"},
        {"action_list=\"b~act\"", "true"},
        {"action_list=\"b~\" sprite=\"a\"", "true"},
        {"action_list=\"a~act\"", "false"},
        {"action_set=\"buttons\"", "true"},
        {"action_set=\"*a\" layer=\"room\"", "false"},
        {"action_set=\"hall:buttons\"", "false"},
        {"character=\"hero\" layer=\"room\"", "false"},
        {"layer=\"hall\"", "true"},
        {"layer=\"nowhere\" sprite=\"a\"", "false"},
        {"sprite=\"b\" layer=\"nowhere\"", "false"},
        {"sprite=\"b\"", "true"},
        {"sprite=\"hall:b\"", "false"},
        {"sprite_set=\"crew\"", "true"},
        {"sprite_set=\"room:crew\"", "true"},
        {"sprite_set=\"hall:crew\" string_key=\"hello\"", "false"},
        {"string_key=\"hello\"", "true"},
        {"string_key=\"menu\"", "true"},
        {"string_key=\"(layer)\" stream=\"x\"", "false"},
        {"stream=\"theme\" string_key=\"hello\"", "false"},
        {"item=\"key\" transformer=\"\"", "false"},
        {"particle_system=\"smoke\"", "false"},
        {"transformer=\"oven\"", "false"},
        {"transformer=\"kiln\"", "true"},
        {"wave=\"bell\"", "false"},
        {"wave=\"chime\"", "true"},
        {"", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(branch(std::string("<if_exists ") + c.attributes + "/>", context), c.branch) << c.attributes;
}

TEST_F(ExistenceTest, LayerFlagsAndLayers)
{
    EXPECT_EQ(branch("<if_layer_flag flag=\"lit\"/>", context), "true");
    // Only room carries the flag, and a layer does not take flags from another one; a layer that
    // cannot be found counts as not having it.
    EXPECT_EQ(branch("<if_layer_flag layer=\"hall\" flag=\"lit\"/>", context), "false");
    EXPECT_EQ(branch("<if_layer_flag layer=\"nowhere\" flag=\"lit\"/>", context), "false");
    EXPECT_EQ(branch("<if_layer_flag layer=\"room\" flag=\"(layer)\"/>", Context{hall, nullptr, nullptr}), "false");

    EXPECT_EQ(branch("<if_layer_exists/>", context), "true");
    // Without a container there is no current layer, and the answer is a plain false, unlike the
    // sprite comparison, which would run neither part.
    EXPECT_EQ(branch("<if_layer_exists/>", Context{}), "false");
    EXPECT_EQ(branch("<if_layer_exists layer=\"(parent)\"/>", context), "true");
    EXPECT_EQ(branch("<if_layer_exists layer=\"(parent)\"/>", Context{hall, nullptr, nullptr}), "false");
}

TEST_F(ExistenceTest, BranchThatWaitsHoldsTheCondition)
{
    // Elements placed directly inside the condition act as its true list. The wait in them holds
    // the outer list too, so run() returns false and "after" must not appear yet.
    EXPECT_FALSE(run("<list><if_layer_flag flag=\"lit\"><test_wait runs=\"1\"/><test_mark tag=\"in\"/>"
                     "</if_layer_flag><test_mark tag=\"after\"/></list>",
                     context));
    room->flags.clear();
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"in", "after"})) << "a resumed branch is not tested again";
}

TEST_F(ExistenceTest, ConditionsNestedBeyondTheLimitAreSkipped)
{
    // Each condition's list holds a mark and the next condition: the list of
    // condition n lies n + 1 lists deep.
    constexpr int kNested = 20000;
    // The nesting must go beyond kMaxListNesting, or the count below would not hold. With a limit
    // of 3, conditions 1 and 2 would mark at depths 2 and 3, the third would be skipped, and the
    // final mark would make three.
    std::string text = "<list>";
    for (int i = 0; i < kNested; ++i)
        text += "<if_exists sprite=\"a\"><test_mark tag=\"in\"/>";
    for (int i = 0; i < kNested; ++i)
        text += "</if_exists>";
    text += "<test_mark tag=\"after\"/></list>";

    // Skipping the deep lists is no failure: the outer list still runs to its end in one call.
    EXPECT_TRUE(run(text, context));
    Marks marks = takeMarks();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back(), "after");
    EXPECT_EQ(marks.size(), std::size_t{kMaxListNesting})
        << "the marks of conditions 1 to " << kMaxListNesting - 1 << ", then the one after them";
}

} // namespace
} // namespace kesto
