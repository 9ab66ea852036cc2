// The sections that keep parts of the scene: sprite states, sprite-set
// memberships and the screen to return to.

#include "core/xml_writer.h"
#include "core/output_buffer.h"
#include "scene/sprites/sprite_set.h"
#include "state/current_screen_section.h"
#include "state/sprite_set_section.h"
#include "state/sprite_state_section.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// The text a section writes into an open "section" element.
std::string written(ProfileSection& section)
{
    // The element must be open before the section writes, because a section may add attributes to
    // it as well as children. If it adds no children, the element closes itself.
    XmlWriter writer;
    writer.beginElement("section");
    section.write(writer);
    writer.endElement();
    return writer.buffer().joined();
}

// The layers room and hall come from the base fixture. Both sections start empty in each test, so
// what a test restores is what it stored or put into the maps itself.
class SceneSectionsTest : public test::LayeredSceneTest {
protected:
    profileSections::SpriteState states;
    profileSections::SpriteSet sets;
};

TEST_F(SceneSectionsTest, StoringASpriteTwiceKeepsTheSecondState)
{
    test::TestSprite* door = addSprite(room, "door");
    door->setAttribute("open", 1.0f);
    door->scale = 2.0f;
    states.store(room, door);
    // The second store happens with no attributes on the sprite. If it merged into the first
    // record, the old "open" value would survive.
    door->attributes.clear();
    door->scale = 3.0f;
    states.store(room, door);
    const SpriteState& record = *states.layers["room"]["door"];
    EXPECT_EQ(record.floatMap.at("scale"), 3.0f);
    EXPECT_TRUE(record.attributeMap.empty()) << "the record is cleared first";

    // Moves the live sprite away from the record, so that a scale of 3 can only come from the
    // restore.
    door->scale = 1.0f;
    door->color = 0xFF000000;
    states.restore(room, door);
    EXPECT_EQ(door->scale, 3.0f);

    test::TestSprite* window = addSprite(room, "window");
    window->scale = 5.0f;
    states.restore(room, window);
    // The door was stored under room, not hall. Restoring it from hall must find nothing and must
    // not create an empty hall entry, which would end up in the saved file.
    states.restore(hall, door);
    EXPECT_EQ(window->scale, 5.0f) << "a sprite never stored is left alone";
    EXPECT_EQ(states.layers.count("hall"), 0u);
}

TEST_F(SceneSectionsTest, AnEmptyRecordIsWrittenAsAChildlessSprite)
{
    states.layers["room"]["x"] = std::make_unique<SpriteState>();
    EXPECT_EQ(written(states), "<section>\n\t<layer name=\"room\">\n\t\t<sprite name=\"x\"/>\n\t</layer>\n</section>\n");
}

TEST_F(SceneSectionsTest, ValuesAreWrittenByKindThenKey)
{
    // The maps are filled in the reverse of the expected order. Output goes bool, float, uint,
    // string, attribute, and by key within each kind, so "enabled" precedes "visible" although it
    // was inserted later. The int -1 is written as 4294967295.
    auto record = std::make_unique<SpriteState>();
    record->attributeMap["a"] = 0.5f;
    record->textMap["t"] = "<&>";
    record->intMap["alpha"] = -1;
    record->floatMap["scale"] = 2.0f;
    record->flagMap["visible"] = true;
    record->flagMap["enabled"] = false;
    states.layers["l"]["s"] = std::move(record);
    EXPECT_EQ(written(states), "<section>\n\t<layer name=\"l\">\n\t\t<sprite name=\"s\">\n"
                               "\t\t\t<bool name=\"enabled\" value=\"0\"/>\n"
                               "\t\t\t<bool name=\"visible\" value=\"1\"/>\n"
                               "\t\t\t<float name=\"scale\" value=\"2\"/>\n"
                               "\t\t\t<uint name=\"alpha\" value=\"4294967295\"/>\n"
                               "\t\t\t<string name=\"t\" value=\"&lt;&amp;&gt;\"/>\n"
                               "\t\t\t<attribute name=\"a\" value=\"0.5\"/>\n"
                               "\t\t</sprite>\n\t</layer>\n</section>\n");
}

TEST_F(SceneSectionsTest, SetMembersInTwoLayersRestoreEachFromItsOwnLayer)
{
    // Two sprites share one name, so a member saved by sprite name alone could not be told apart
    // on restore.
    test::TestSprite* inHall = addSprite(hall, "lamp");
    test::TestSprite* inRoom = addSprite(room, "lamp");
    test::TestSprite* other = addSprite(room, "chair");
    SpriteSet lights("lights");
    SpriteSet* set = &lights;
    set->addSprite(inRoom, room);
    set->addSprite(inHall, hall);
    // The set is filed under room although one member lives in hall; each pair carries the layer
    // of its own member.
    sets.store(room, set);
    EXPECT_EQ(sets.layers["room"]["lights"], (profileSections::SpriteSet::Members{{"room", "lamp"}, {"hall", "lamp"}}));

    // Puts a stranger into the set, which the restore must remove before adding the saved members
    // in their saved order.
    set->clear();
    set->addSprite(other, room);
    sets.restore(room, set);
    ASSERT_EQ(set->entries.size(), 2u);
    EXPECT_EQ(set->entries[0].sprite, inRoom);
    EXPECT_EQ(set->entries[0].container, room);
    EXPECT_EQ(set->entries[1].sprite, inHall);
    EXPECT_EQ(set->entries[1].container, hall);

    // Neither the layer "cellar" nor the sprite "gone" exists, so these two members cannot be
    // resolved.
    sets.layers["room"]["lights"].emplace_back("cellar", "lamp");
    sets.layers["room"]["lights"].emplace_back("room", "gone");
    // With a default sprite in place, a lookup that fell back to it would add the chair for "gone"
    // and give three entries instead of two.
    room->defaultSprite = other;
    sets.restore(room, set);
    EXPECT_EQ(set->entries.size(), 2u) << "members whose layer or sprite is gone are skipped";
    room->defaultSprite = nullptr;
}

TEST_F(SceneSectionsTest, ABusySetIsNotRestoredInto)
{
    test::TestSprite* lamp = addSprite(room, "lamp");
    SpriteSet lights("lights");
    SpriteSet* set = &lights;
    sets.layers["room"]["lights"] = {{"room", "lamp"}};
    // While the count is not zero, restoring does nothing and is not queued for later. The set
    // fills only through the second call, once the count is back at 0.
    set->busyCount = 1;
    sets.restore(room, set);
    EXPECT_TRUE(set->entries.empty());
    set->busyCount = 0;
    sets.restore(room, set);
    EXPECT_TRUE(set->contains(lamp));
}

TEST_F(SceneSectionsTest, AStoredEmptySetEmptiesTheLiveSet)
{
    SpriteSet lights("lights");
    SpriteSet* set = &lights;
    sets.store(room, set);
    // An entry without members is different from no entry: the first empties the live set on
    // restore, the second leaves it alone.
    ASSERT_EQ(sets.layers["room"].count("lights"), 1u);
    set->addSprite(addSprite(room, "lamp"), room);
    sets.restore(room, set);
    EXPECT_TRUE(set->entries.empty());

    SpriteSet unsaved("never");
    SpriteSet* never = &unsaved;
    never->addSprite(addSprite(room, "bulb"), room);
    sets.restore(room, never);
    EXPECT_EQ(never->entries.size(), 1u) << "a set never stored is left alone";
}

TEST_F(SceneSectionsTest, ANewProfileWritesAnEmptyScreen)
{
    // The screen attribute is written even when it is empty, and its value is escaped like any
    // other text.
    profileSections::CurrentScreen screen;
    EXPECT_EQ(written(screen), "<section screen=\"\"/>\n");
    screen.screen = "a&b";
    EXPECT_EQ(written(screen), "<section screen=\"a&amp;b\"/>\n");
}

} // namespace
} // namespace kesto
