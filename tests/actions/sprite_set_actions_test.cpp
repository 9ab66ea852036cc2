// The sprite set actions run from documents: sets made and destroyed at run
// time, members added and removed (not during a walk of the same set), and
// the membership test.

#include "actions/object_actions.h"
#include "actions/sprite_set_actions.h"
#include "scene/containers/layer.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_set_hold.h"
#include "tests/support/action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// Gives a test a layer with sprites "a", "b" and "c" and a set "pair" that holds "a" and "b". The
// run's sprite is "a", a member, and "c" starts in no set, so the two are easy to tell apart in
// the results.
class SpriteSetActionsTest : public test::ActionScene {
protected:
    SpriteSetActionsTest() : room(pushLayer("room"))
    {
        registerSpriteSetActions();
        registerObjectActions();
        for (const char* name : {"a", "b", "c"})
            addSprite(room, name);
        SpriteSet* pair = room->addSpriteSet("pair");
        pair->addSprite(room->findSprite("a"), room);
        pair->addSprite(room->findSprite("b"), room);
    }

    // Runs the actions about the room, with "a" as the run's sprite.
    void act(const std::string& actions)
    {
        run("<list>" + actions + "</list>", Context{room, room->findSprite("a"), nullptr});
    }
    // The names of the set's members in order; "-" when there is no set.
    std::string members(const char* set) const
    {
        SpriteSet* found = room->findSpriteSet(set);
        if (!found)
            return "-";
        std::string names;
        // Goes by entries, not by distinct sprites, so a sprite that was added twice appears
        // twice. An empty set gives an empty string.
        for (const SpriteSet::Entry& entry : found->entries)
            names += entry.sprite->name;
        return names;
    }
    // The condition is an opening tag, possibly with other actions before it; this adds the two
    // branches and the closing tag. The result is "true" or "false" for the branch that ran, or
    // empty when neither did.
    std::string branch(const std::string& condition)
    {
        act(condition + R"(<true><test_mark tag="true"/></true><false><test_mark tag="false"/></false>)" +
            "</if_sprite_set_has_sprites>");
        std::vector<std::string> marks = takeMarks();
        return marks.empty() ? std::string() : marks.back();
    }

    Layer* room;
};

TEST_F(SpriteSetActionsTest, MembersAreAddedAndRemovedAsTheTableSays)
{
    struct Case {
        const char* actions;
        const char* pair;
    };
    // The rows build on one another. Adding "c" twice gives two entries, and one removal drops
    // both. Adding the set to itself copies the members it had at the start, so "ab" becomes
    // "abab" and the walk ends. A set wins over a sprite, and a set that is missing does not fall
    // back to the sprite. With neither, the run's sprite "a" is used.
    const Case cases[] = {
        {R"(<add_to_sprite_set sprite="c" add_to="pair"/><add_to_sprite_set sprite="c" add_to="pair"/>)", "abcc"},
        {R"(<remove_from_sprite_set sprite="c" remove_from="pair"/>)", "ab"},
        {R"(<add_to_sprite_set sprite_set="pair" add_to="pair"/>)", "abab"},
        {R"(<add_to_sprite_set sprite="c" sprite_set="pair" add_to="pair"/>)", "abababab"},
        {R"(<remove_from_sprite_set remove_from="pair"/>)", "bbbb"},
        {R"(<add_to_sprite_set add_to="pair"/>)", "bbbba"},
        {R"(<add_to_sprite_set sprite="c" sprite_set="missing" add_to="pair"/>)", "bbbba"},
        {R"(<remove_from_sprite_set sprite="a" sprite_set="missing" remove_from="pair"/>)", "bbbba"},
        {R"(<add_to_sprite_set sprite="c" add_to="missing"/>)", "bbbba"},
        {R"(<remove_from_sprite_set sprite_set="pair" remove_from="pair"/>)", ""},
    };
    // The set is not restored between rows, so moving or dropping a row changes what the later
    // ones should expect.
    for (const Case& c : cases) {
        act(c.actions);
        EXPECT_EQ(members("pair"), c.pair) << c.actions;
    }
}

TEST_F(SpriteSetActionsTest, SetsAreMadeOnceAndDestroyedWithoutTheirSprites)
{
    act(R"(<create_sprite_set name="(layer)-new"/><add_to_sprite_set sprite="c" add_to="room-new"/>)");
    EXPECT_EQ(members("room-new"), "c");
    // If the second creation replaced the set, "c" would be gone from "room-new".
    act(R"(<create_sprite_set name="room-new"/><create_sprite_set name="pair"/>)");
    EXPECT_EQ(members("room-new"), "c") << "a used name leaves the set as it is";
    EXPECT_EQ(members("pair"), "ab");
    // The name may carry its layer in front, divided by a colon. Destroying the set leaves its
    // sprite in the room.
    act(R"(<destroy_sprite_set sprite_set="room:room-new"/>)");
    EXPECT_EQ(members("room-new"), "-");
    EXPECT_NE(room->findSprite("c"), nullptr);
    // An unknown layer is not replaced by the run's own, so no set "x" appears in the room.
    act(R"(<destroy_sprite_set sprite_set="missing"/><create_sprite_set layer="nowhere" name="x"/>)");
    EXPECT_EQ(members("x"), "-");
}

TEST_F(SpriteSetActionsTest, DuringAWalkOfTheSetItsMembersStayAsTheyAre)
{
    // A walker holds the set while it starts work for its members.
    room->actionLists["grow"] = listOf(R"(<list><add_to_sprite_set sprite="c" add_to="pair"/>)"
                                       R"(<remove_from_sprite_set sprite="a" remove_from="pair"/></list>)");
    SpriteSet* pair = room->findSpriteSet("pair");
    {
        // The hold lasts until the end of the inner block. The members are read after that, so
        // "ab" shows that the two changes were dropped, not put off until the release.
        SpriteSetHold hold(pair);
        act(R"(<run_action_list action_list="grow"/>)");
    }
    EXPECT_EQ(members("pair"), "ab");
    // The same list now takes effect: "c" is added at the end and "a" removed, which gives "bc".
    act(R"(<run_action_list action_list="grow"/>)");
    EXPECT_EQ(members("pair"), "bc");
}

TEST_F(SpriteSetActionsTest, TheTestIsMembershipWhenASpriteIsWrittenAndAnyMemberOtherwise)
{
    // An empty sprite attribute still asks about membership, of the run's sprite "a". Leaving the
    // attribute out asks whether the set has any member.
    EXPECT_EQ(branch(R"(<if_sprite_set_has_sprites sprite_set="pair" sprite="">)"), "true") << "the run's sprite";
    EXPECT_EQ(branch(R"(<if_sprite_set_has_sprites sprite_set="pair" sprite="c">)"), "false");
    EXPECT_EQ(branch(R"(<if_sprite_set_has_sprites sprite_set="pair" sprite="nobody">)"), "false");
    EXPECT_EQ(branch(R"(<if_sprite_set_has_sprites sprite_set="pair">)"), "true");
    EXPECT_EQ(branch(R"(<if_sprite_set_has_sprites sprite_set="missing">)"), "false");
    // The set is created earlier in the same list, so it exists but is empty, and the answer is
    // still false.
    EXPECT_EQ(branch(R"(<create_sprite_set name="new"/><if_sprite_set_has_sprites sprite_set="new">)"), "false");
}

TEST_F(SpriteSetActionsTest, ADestroyedSpriteLeavesEverySetThatHeldIt)
{
    // Makes the set "abb", so the check covers a sprite with more than one entry.
    act(R"(<add_to_sprite_set sprite="b" add_to="pair"/>)");
    Sprite* b = room->findSprite("b");
    // Taking the sprite out of the room does not free it; the test deletes it, and after that no
    // entry may point to it.
    room->removeSprite(b);
    delete b;
    EXPECT_EQ(members("pair"), "a");
}

} // namespace
} // namespace kesto
