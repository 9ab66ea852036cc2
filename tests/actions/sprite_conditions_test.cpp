// The conditions on screens, layers and sprites run from documents: which
// branch each takes, and that a condition whose objects are missing takes
// neither.

#include "actions/sprite_conditions.h"
#include "actions/sprite_property_actions.h"
#include "core/angles.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_runs.h"
#include "tests/support/action_scene.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// A condition that takes a branch leaves one mark, and one that takes neither leaves none, which
// makes the three outcomes distinguishable.
constexpr const char* kBranches = R"(<true><test_mark tag="true"/></true><false><test_mark tag="false"/></false>)";

// Sprites hold their angles in radians while the documents give degrees; 10 degrees becomes about
// 0.1745.
float degrees(float value)
{
    return value * 0.017453292f;
}

// The scene holds sprites and sets chosen so that each lies just on one side of a condition's
// limit. Changing an angle, a flag or a set member here changes results in the table of the first
// test.
class SpriteConditionsTest : public test::ActionScene {
protected:
    // The room is pushed before "dead" because members are initialised in the order of their
    // declaration, not of this list.
    SpriteConditionsTest() : room(pushLayer("room")), dead(pushLayer("dead"))
    {
        registerSpritePropertyActions();
        registerSpriteConditions();
        addSprite(room, "backdrop");
        // Besides being a set member, this is the sprite each run in branchOf is about. A
        // condition without a sprite attribute is answered for it: 10 degrees is 1 away from 11,
        // so angle="11" is true.
        addSprite(room, "btn_ok")->angle = degrees(10.0f);
        addSprite(room, "hidden")->setVisible(false);
        addSprite(room, "off")->enabled = false;
        addSprite(room, "a12")->angle = degrees(12.0f);
        addSprite(room, "a13")->angle = degrees(13.0f);
        // Checks that angles are compared around the circle: 359 is 1 degree from 0, which is a
        // match, and 3.5 degrees from 2.5, which is not.
        addSprite(room, "wrap")->angle = degrees(359.0f);
        // The one sprite of this layer is disabled, so if_enabled for the layer is false, while
        // the room has enabled sprites and gives true.
        addSprite(dead, "still")->enabled = false;
        makeSet("empty", {});
        // A lone member differs from itself by 0. That is true with the default range but false
        // with range="0", so the difference must be strictly below the range.
        makeSet("single", {"a13"});
        // The angles 10 and 12 differ by 2, inside the default range. Both are 1 degree from 11,
        // so they also pass range="1.5" there.
        makeSet("near", {"btn_ok", "a12"});
        // The angles 10 and 13 differ by 3, outside the default range but inside 3.5. Measured
        // from 11, the 13 is 2 degrees away and fails range="1.5".
        makeSet("far", {"btn_ok", "a13"});
        // One hidden and one visible member: true when any visible one will do, false with
        // all="1".
        makeSet("mixed", {"hidden", "btn_ok"});
        makeSet("shown", {"btn_ok", "a12"});
        makeSet("disabled", {"off"});
    }

    // The members are looked up in the room, so the sprites have to be added before the sets that
    // name them.
    void makeSet(const char* name, std::initializer_list<const char*> members)
    {
        SpriteSet* set = room->addSpriteSet(name);
        for (const char* member : members)
            set->addSprite(room->findSprite(member), room);
    }

    // The branch the condition took: "true", "false", or nothing at all.
    Marks branchOf(const std::string& condition)
    {
        // The closing tag needs the bare element name: if_visible sprite="hidden" gives
        // if_visible. Without a space, find returns npos and substr keeps the whole text, as for
        // if_has_locked_layer.
        std::string keyword = condition.substr(0, condition.find(' '));
        run("<list><" + condition + ">" + kBranches + "</" + keyword + "></list>",
            Context{room, room->findSprite("btn_ok"), nullptr});
        // Taking the marks also empties them, so the next call sees just its own branch.
        return takeMarks();
    }

    Layer* room;
    Layer* dead;
};

struct ConditionCase {
    const char* condition;
    Marks branch;
};

const Marks kTrue{"true"};
const Marks kFalse{"false"};
const Marks kNeither{};

TEST_F(SpriteConditionsTest, EachConditionTakesItsBranchOrNoneWhenItsObjectIsMissing)
{
    const ConditionCase cases[] = {
        {R"(if_visible sprite="nobody")", kNeither},
        {R"(if_visible sprite_set="nothing")", kNeither},
        {R"(if_visible layer="nowhere" sprite="btn_ok")", kNeither},
        {R"(if_visible)", kTrue},
        {R"(if_visible sprite="hidden")", kFalse},
        {R"(if_visible layer="room" sprite="hidden")", kTrue},
        {R"(if_visible sprite_set="empty" all="1")", kTrue},
        {R"(if_visible sprite_set="empty")", kFalse},
        {R"(if_visible sprite_set="mixed")", kTrue},
        {R"(if_visible sprite_set="mixed" all="1")", kFalse},
        {R"(if_visible sprite_set="shown" all="1")", kTrue},
        {R"(if_visible sprite_set="mixed" sprite="hidden")", kTrue},
        {R"(if_enabled sprite_set="empty")", kFalse},
        {R"(if_enabled sprite_set="disabled")", kFalse},
        {R"(if_enabled sprite_set="mixed")", kTrue},
        {R"(if_enabled layer="room")", kTrue},
        {R"(if_enabled layer="dead")", kFalse},
        {R"(if_enabled sprite="off")", kFalse},
        {R"(if_enabled sprite="nobody")", kNeither},
        {R"(if_same_angle sprite_set="empty")", kNeither},
        {R"(if_same_angle sprite_set="nothing")", kNeither},
        {R"(if_same_angle sprite_set="single")", kTrue},
        {R"(if_same_angle sprite_set="single" range="0")", kFalse},
        {R"(if_same_angle sprite_set="near")", kTrue},
        {R"(if_same_angle sprite_set="far")", kFalse},
        {R"(if_same_angle sprite_set="far" range="3.5")", kTrue},
        {R"(if_sprite_angle sprite="wrap" angle="0")", kTrue},
        {R"(if_sprite_angle sprite="wrap" angle="2.5")", kFalse},
        {R"(if_sprite_angle sprite="a13" angle="10")", kFalse},
        {R"(if_sprite_angle angle="11")", kTrue},
        {R"(if_sprite_angle sprite_set="empty" angle="90")", kTrue},
        {R"(if_sprite_angle sprite_set="near" angle="11" range="1.5")", kTrue},
        {R"(if_sprite_angle sprite_set="far" angle="11" range="1.5")", kFalse},
        {R"(if_sprite_angle sprite_set="nothing")", kNeither},
        {R"(if_name_matches sprite="btn_ok" pattern="!btn_*")", kFalse},
        {R"(if_name_matches sprite="btn_ok" pattern="btn_??")", kTrue},
        {R"(if_name_matches pattern="btn_?")", kFalse},
        {R"(if_name_matches layer="room" sprite="btn_ok" pattern="ro*")", kTrue},
        {R"(if_name_matches sprite="nobody" pattern="*")", kNeither},
        {R"(if_name_matches layer="nowhere" pattern="*")", kNeither},
        {R"(if_pointer_over)", kFalse},
        {R"(if_pointer_over sprite="nobody")", kNeither},
        {R"(if_has_locked_layer)", kFalse},
        {R"(if_layer_cached layer="menu")", kFalse},
    };
    for (const ConditionCase& c : cases)
        EXPECT_EQ(branchOf(c.condition), c.branch) << c.condition;
}

TEST_F(SpriteConditionsTest, ACachedScreenMatchesItsExactNameOnly)
{
    // Puts the layer straight into the preload list, without a load. Another case or a shortened
    // name must not match it.
    LayerStack::state().preloadList.push_back(new Layer("menu", false));
    EXPECT_EQ(branchOf(R"(if_layer_cached layer="menu")"), kTrue);
    EXPECT_EQ(branchOf(R"(if_layer_cached layer="Menu")"), kFalse);
    EXPECT_EQ(branchOf(R"(if_layer_cached layer="men")"), kFalse);
    EXPECT_EQ(branchOf(R"(if_layer_cached layer="room")"), kFalse) << "on the stack, not loading ahead";
}

TEST_F(SpriteConditionsTest, ALayerHeldAboveTheStackIsALockedLayer)
{
    // Fills the topmost slot directly. With the slot empty, the table above expects the same
    // condition to be false.
    LayerStack::state().topmostLayer = new Layer("veil", false);
    EXPECT_EQ(branchOf("if_has_locked_layer"), kTrue);
}

TEST_F(SpriteConditionsTest, AHoveredSpriteIsPointedAt)
{
    // Sets the count that the condition reads, so no pointer is needed; sprite_input_test.cpp
    // covers the way from a real mouse.
    room->findSprite("a12")->hoverCount = 1;
    EXPECT_EQ(branchOf(R"(if_pointer_over sprite="a12")"), kTrue);
}

TEST_F(SpriteConditionsTest, ASuspendedBranchResumesOnTheNextRunWhateverTheObjectsDoMeanwhile)
{
    // Actions written straight into the condition, without a true element, form its true branch.
    // The run marks "before" and suspends at the wait inside that branch.
    run(R"(<list><if_visible sprite="a12"><test_mark tag="before"/><test_wait runs="1"/>)"
        R"(<test_mark tag="after"/></if_visible><test_mark tag="next"/></list>)",
        Context{room, nullptr, nullptr});
    EXPECT_EQ(takeMarks(), (Marks{"before"}));
    // If the resumed run tested the condition again, it would now be false and "after" would be
    // missing.
    room->findSprite("a12")->setVisible(false);
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"after", "next"}));
}

TEST_F(SpriteConditionsTest, AConditionWithAMissingObjectEndsAtOnceAndItsListGoesOn)
{
    run(R"(<list><if_visible sprite="nobody"><test_mark tag="true"/></if_visible><test_mark tag="next"/></list>)",
        Context{room, nullptr, nullptr});
    // No tick is needed before "next" is marked: the condition neither suspends nor stops the
    // list.
    EXPECT_EQ(takeMarks(), (Marks{"next"}));
}

} // namespace
} // namespace kesto
