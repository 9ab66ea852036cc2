// Radio groups built from their elements: selection and its lists, members
// bound to the layers of the stack, and the group's life with its layer.

#include "actions/scene_action_registration.h"
#include "scene/containers/layer_stack.h"
#include "screen_items/radio_group.h"
#include "tests/support/action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using screenItems::RadioGroup;
using Marks = std::vector<std::string>;

// The stack holds bottom, middle and room (top); room holds five members
// and a sprite with the group's lists bound to it.
class RadioGroupTest : public test::ActionScene {
protected:
    // Layers are pushed from the bottom up, and the layer group test relies on that order. Each
    // list marks its own name, the layer and the sprite it ran for, as in "on:room:m0"; elements
    // reach the lists as "lists~on" and so on.
    RadioGroupTest()
    {
        registerSceneActions();
        pushLayer("bottom");
        pushLayer("middle");
        room = pushLayer("room");
        for (int i = 0; i < 5; ++i)
            members.push_back(addSprite(room, "m" + std::to_string(i)));
        Sprite* lists = addSprite(room, "lists");
        for (const char* name : {"on", "off", "setup", "none"})
            lists->bindActionList(test::markingList(std::string(name) + ":(layer):(sprite)"), name);
    }

    // The group the element builds in the room.
    RadioGroup* build(const std::string& element)
    {
        // The pointer is only for looking: the group goes with its layer, so tests must not delete
        // it.
        void* slot = nullptr;
        EXPECT_FALSE(RadioGroup::create(document(element), room, nullptr, &slot));
        return static_cast<RadioGroup*>(slot);
    }

    static std::string memberChildren(int count)
    {
        std::string children;
        for (int i = 0; i < count; ++i)
            children += "<m name=\"m" + std::to_string(i) + "\"/>";
        return children;
    }

    Layer* room = nullptr;
    std::vector<Sprite*> members;
};

TEST_F(RadioGroupTest, SelectingRunsTheListsOnlyForANewMember)
{
    // Selecting the first member at build time runs only the "on" list, since no earlier member
    // has to be switched off.
    RadioGroup* group = build(R"(<radio_group activate="lists~on" deactivate="lists~off" select_first="1">)" +
                              memberChildren(2) + "<m name=\"missing\"/><m/></radio_group>");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->members.size(), 2u) << "children naming no sprite are skipped";
    EXPECT_EQ(takeMarks(), Marks{"on:room:m0"});
    EXPECT_TRUE(members[0]->selected);

    // Selecting the current member again succeeds but runs nothing. The sprite m2 exists in the
    // room but is not in the group, so selecting it fails and leaves the selection alone.
    EXPECT_TRUE(group->select(Context{room, members[0]}));
    EXPECT_FALSE(group->select(Context{room, members[2]}));
    EXPECT_TRUE(takeMarks().empty());
    EXPECT_TRUE(group->select(Context{room, members[1]}));
    // The old member's list runs before the new one's.
    EXPECT_EQ(takeMarks(), (Marks{"off:room:m0", "on:room:m1"}));
    EXPECT_FALSE(members[0]->selected);
    EXPECT_TRUE(members[1]->selected);
    EXPECT_EQ(members[2]->radioGroup, nullptr);
}

TEST_F(RadioGroupTest, LayerGroupMembersTakeTheLayersNamesUntilTheStopOrTheTop)
{
    struct Case {
        const char* stop;
        Marks marks;
    };
    // Members are paired with layers from the bottom up. Without a stop, m0 to m2 take the three
    // layers' names before "setup" runs, and m3 and m4 are left over. With the stop at middle only
    // bottom is paired, since the stop layer itself is left out, and four members run "none" under
    // their own names.
    const Case cases[] = {
        {"", {"setup:room:bottom", "setup:room:middle", "setup:room:room", "none:room:m3", "none:room:m4"}},
        {R"( stop_layer="middle")",
         {"setup:room:bottom", "none:room:m1", "none:room:m2", "none:room:m3", "none:room:m4"}},
    };
    for (const Case& c : cases) {
        // The case before renamed some members to layer names; the children look sprites up as m0
        // to m4, so the names must be put back first.
        for (int i = 0; i < 5; ++i)
            room->renameSprite("m" + std::to_string(i), members[i]);
        build(std::string(R"(<radio_group layer_group="1" setup="lists~setup" no_layer_actions="lists~none")") +
              c.stop + ">" + memberChildren(5) + "</radio_group>");
        EXPECT_EQ(takeMarks(), c.marks) << c.stop;
    }
    // The room finds the member by its new name, so the renaming reaches the room's lookup as well
    // as the marks.
    EXPECT_EQ(room->findSprite("bottom"), members[0]);
}

TEST_F(RadioGroupTest, WithoutLayerGroupEveryMemberRunsSetup)
{
    // Here the members keep their own names, and the list for members without a layer stays
    // unused.
    build(R"(<radio_group setup="lists~setup" no_layer_actions="lists~none">)" + memberChildren(2) +
          "</radio_group>");
    EXPECT_EQ(takeMarks(), (Marks{"setup:room:m0", "setup:room:m1"}));
}

TEST_F(RadioGroupTest, AGroupWithoutMembersSelectsNothingAndItsLayerTakesItAway)
{
    // With select_first but no member to take, the group is still built and its selection stays
    // null.
    RadioGroup* empty = build(R"(<radio_group activate="lists~on" select_first="1"/>)");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->selected.get(), nullptr);
    EXPECT_TRUE(takeMarks().empty());

    // The group belongs to panel while its member lives in room, so the member outlives the group
    // and must lose its link when panel goes.
    Layer* panel = pushLayer("panel");
    void* slot = nullptr;
    RadioGroup::create(document(R"(<radio_group activate="room:lists~on"><m name="room:m3"/></radio_group>)"),
                       panel, nullptr, &slot);
    ASSERT_EQ(members[3]->radioGroup, slot);
    LayerStack::remove(panel);
    EXPECT_EQ(members[3]->radioGroup, nullptr);
    // Selecting m3 now has to find no group; a link left behind would lead to the removed one and
    // could run its "on" list.
    run(R"(<select sprite="m3"/>)", Context{room, nullptr});
    tick();
    EXPECT_TRUE(takeMarks().empty());
}

} // namespace
} // namespace kesto
