// Checkboxes built from their elements: the sprite shown for the value, the
// toggle a click or a script makes, and the end of a press when the
// checkbox goes.

#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "screen_items/checkbox.h"
#include "screen_items/checkbox_value.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

using screenItems::Checkbox;

// A value whose setter records what it was handed and that announces no
// change. The table lives as long as the process, so each name is
// registered once, by its first use, and starts every use afresh.
struct RecordedSwitch {
    bool value = false;
    unsigned bit = 0;
    std::vector<bool> handed;
};

RecordedSwitch& recordedSwitch(const std::string& name, bool start = false)
{
    static std::map<std::string, RecordedSwitch> values;
    auto [it, added] = values.try_emplace(name);
    RecordedSwitch& entry = it->second;
    if (added)
        entry.bit = registerCheckboxValue(name, [&entry] { return entry.value; },
                                          [&entry](bool to) { entry.handed.push_back(to); });
    entry.value = start;
    entry.handed.clear();
    return entry;
}

class CheckboxTest : public test::SceneTest {
protected:
    CheckboxTest()
    {
        on->location = {30.0f, 40.0f};
        off->location = {30.0f, 40.0f};
    }

    // The checkbox the element builds in the room; null when it builds none.
    Checkbox* build(const std::string& element)
    {
        test::ParsedDocument document(element);
        void* slot = nullptr;
        EXPECT_FALSE(Checkbox::create(document.get(), room, nullptr, &slot));
        return static_cast<Checkbox*>(slot);
    }

    // A press and release of the sprite, as the pointer makes them.
    static void click(Sprite* sprite)
    {
        sprite->pressStart({0, 0}, nullptr);
        sprite->pressEnd();
    }

    SpriteContainer* room = push("room");
    test::TestSprite* on = addSprite(room, "on");
    test::TestSprite* off = addSprite(room, "off");
};

TEST_F(CheckboxTest, TheSpritesShowTheFirstValueAndAClickFlipsEveryValue)
{
    RecordedSwitch& music = recordedSwitch("music", true);
    RecordedSwitch& voices = recordedSwitch("voices", false);
    std::unique_ptr<Checkbox> box(build(R"(<checkbox set_sprite="on" cleared_sprite="off" value="voices|music"/>)"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(on->visible) << "music was registered first";
    EXPECT_FALSE(off->visible);

    on->dragMove(room, {90, 90}, {});
    EXPECT_FLOAT_EQ(on->location.x, 30.0f) << "the sprites cannot move";
    EXPECT_FLOAT_EQ(on->location.y, 40.0f);
    on->pressStart({0, 0}, nullptr);
    EXPECT_TRUE(music.handed.empty()) << "the toggle waits for the release";
    on->pressEnd();
    EXPECT_EQ(music.handed, std::vector<bool>{false});
    EXPECT_EQ(voices.handed, std::vector<bool>{false});
    EXPECT_TRUE(on->visible) << "the sprites wait for the value's owner";

    music.value = false;
    fireEvent<EventUpdateCheckboxArgListType>(music.bit);
    EXPECT_FALSE(on->visible);
    EXPECT_TRUE(off->visible);
}

TEST_F(CheckboxTest, BothSpritesShownCountAsSetAndTheScriptToggleIsAClick)
{
    RecordedSwitch& value = recordedSwitch("both");
    std::unique_ptr<Checkbox> box(build(R"(<checkbox set_sprite="on" cleared_sprite="off" value="both"/>)"));
    ASSERT_TRUE(box);
    on->setVisible(true);
    click(off);
    fireEvent<EventToggleCheckboxArgListType>(off);
    fireEvent<EventToggleCheckboxArgListType>(static_cast<Sprite*>(addSprite(room, "other")));
    EXPECT_EQ(value.handed, (std::vector<bool>{false, false}));
}

TEST_F(CheckboxTest, OneSideWorksAloneAndAnElementWithoutValueBuildsNothing)
{
    RecordedSwitch& value = recordedSwitch("alone", true);
    EXPECT_EQ(build(R"(<checkbox set_sprite="on" cleared_sprite="off"/>)"), nullptr);
    EXPECT_EQ(on->dragMode, 0);

    std::unique_ptr<Checkbox> box(build(R"(<checkbox set_sprite="missing" cleared_sprite="off" value="alone"/>)"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(off->visible);
    click(off);
    EXPECT_EQ(value.handed, std::vector<bool>{false});

    std::unique_ptr<Checkbox> unbound(build(R"(<checkbox set_sprite="on" value="nothing"/>)"));
    ASSERT_TRUE(unbound);
    EXPECT_FALSE(on->visible) << "no value shows false";
    click(on);
    EXPECT_EQ(value.handed, std::vector<bool>{false});
}

TEST_F(CheckboxTest, AGoingCheckboxEndsThePressOfItsSpriteFirst)
{
    SpriteContainer* hud = push("hud");
    test::TestSprite* tick = addSprite(hud, "tick");
    RecordedSwitch& value = recordedSwitch("leaving", true);
    ASSERT_TRUE(build(R"(<checkbox set_sprite="hud:tick" cleared_sprite="off" value="leaving"/>)"));
    tick->pressStart({0, 0}, nullptr);
    LayerStack::remove(hud);
    EXPECT_EQ(value.handed, std::vector<bool>{false});
    EXPECT_EQ(off->dragMode, 0) << "the other sprite is an ordinary one again";
    click(off);
    fireEvent<EventToggleCheckboxArgListType>(static_cast<Sprite*>(off));
    EXPECT_EQ(value.handed, std::vector<bool>{false});
}

} // namespace
} // namespace kesto
