// The object and layer actions run from documents: which object each one
// changes, the pointers that take action sets, and what the layer's fills,
// flags, zoom limits and view become.

#include "actions/layer_actions.h"
#include "actions/object_actions.h"
#include "scene/containers/layer.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite_set.h"
#include "tests/support/action_scene.h"
#include "tests/support/recording_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::CountingSprite;

// One room with three sprites, of which the second and third also belong to the set "group", so a
// test can tell an action on a layer, a sprite or a set by which sprites change.
class ObjectLayerActionsTest : public test::ActionScene {
protected:
    ObjectLayerActionsTest() : room(pushLayer("room"))
    {
        registerObjectActions();
        registerLayerActions();
        // The background has no picture, only a size. That size gives the default view of 400 x
        // 300 that the zoom and viewport tests measure against.
        room->setBackground(nullptr, 400, 300);
        for (const char* name : {"first", "second", "third"}) {
            auto* sprite = new CountingSprite(name);
            room->addSprite(sprite, nullptr);
            sprites.push_back(sprite);
        }
        SpriteSet* group = room->addSpriteSet("group");
        group->addSprite(sprites[1], room);
        group->addSprite(sprites[2], room);
        // The room's table and the member share one action set, so tests can compare pointers to
        // see whether an action installed this very set and not a copy.
        menu = room->actionSets["menu"] = SharedPtr<ActionSet>(new ActionSet);
    }
    // Pointers, the set given to new pointers, the global set and the pointer limit live outside
    // the fixture. They are put back here so that the next test starts with no pointers and a
    // limit of 1.
    ~ObjectLayerActionsTest() override
    {
        destroyAllPointers();
        newPointerActionSet().reset();
        setGlobalPointerActionSet({});
        pointerLimit() = 1;
    }

    // Runs the actions about the room, with "first" as the run's sprite.
    void act(const std::string& actions, Pointer* pointer = nullptr)
    {
        // The text may hold several actions in a row, since the list element is added here.
        // Without a pointer argument the run has none, which the pointer="1" case relies on.
        run("<list>" + actions + "</list>", Context{room, sprites[0], pointer});
    }

    Layer* room;
    std::vector<CountingSprite*> sprites;
    SharedPtr<ActionSet> menu;
};

// The target is looked up in order: a layer attribute wins over a sprite attribute, and with
// neither the run's own sprite is taken. A layer name that finds nothing ends the lookup, so the
// action does not slip through to another object.
TEST_F(ObjectLayerActionsTest, ALayerIsChosenBeforeTheSpriteAndAnEmptyTargetIsTheRunsSprite)
{
    room->hiddenActions = listOf(R"(<list><test_mark tag="hidden"/></list>)");
    room->shownActions = listOf(R"(<list><test_mark tag="shown"/></list>)");
    act(R"(<hide layer="room" sprite="second"/>)");
    EXPECT_FALSE(room->shown);
    EXPECT_TRUE(sprites[1]->visible) << "the sprite is left alone";
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"hidden"}));
    // Of the two shows only the first changes the state, so the shown list runs once and leaves a
    // single mark.
    act(R"(<show layer="room"/><show layer="room"/>)");
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"shown"})) << "showing a shown layer runs nothing";

    sprites[0]->setVisible(false);
    act(R"(<show/>)");
    EXPECT_TRUE(sprites[0]->visible) << "no attributes: the run's sprite";
    act(R"(<hide sprite_set="group"/>)");
    EXPECT_FALSE(sprites[1]->visible);
    EXPECT_FALSE(sprites[2]->visible);
    EXPECT_TRUE(sprites[0]->visible);
    act(R"(<hide layer="nowhere"/>)");
    EXPECT_TRUE(sprites[0]->visible) << "a missing layer is no fall-through to the sprite";
}

// The change counter of the test sprites tells a real state change from a repeated request, which
// the enabled flag alone cannot show.
TEST_F(ObjectLayerActionsTest, EnablingALayerReachesHiddenSpritesAndDisablingTwiceChangesNothing)
{
    for (CountingSprite* sprite : sprites)
        sprite->setEnabled(false);
    sprites[2]->setVisible(false);
    // The counters are zeroed after the preparation, so the counts below come from the actions
    // alone.
    for (CountingSprite* sprite : sprites)
        sprite->changes = 0;
    act(R"(<enable layer="room"/>)");
    for (CountingSprite* sprite : sprites) {
        EXPECT_TRUE(sprite->enabled) << sprite->name;
        EXPECT_EQ(sprite->changes, 1) << sprite->name;
    }
    act(R"(<disable sprite="second"/>)");
    act(R"(<disable sprite="second"/>)");
    EXPECT_FALSE(sprites[1]->enabled);
    // The two changes are the enabling through the layer and the first disable.
    EXPECT_EQ(sprites[1]->changes, 2) << "the second disable makes no state change";
    // The group holds the second sprite, already disabled, and the third, still enabled. Only the
    // third changes, so the second's count stays at 2.
    act(R"(<disable sprite_set="group"/>)");
    EXPECT_FALSE(sprites[2]->enabled);
    EXPECT_EQ(sprites[1]->changes, 2);
}

// The flags global, default, pointer and all turn the action away from objects and towards
// pointers. The steps build on one another, so their order matters.
TEST_F(ObjectLayerActionsTest, ActionSetsGoToTheTargetOrToThePointersTheFlagsName)
{
    act(R"(<set_action_set sprite="second" action_set="menu"/>)");
    EXPECT_EQ(sprites[1]->actionSet.get(), menu.get());
    // The empty name clears the set installed by the step before; without that step the check
    // would hold trivially.
    act(R"(<set_action_set sprite="second" action_set=""/>)");
    EXPECT_FALSE(sprites[1]->actionSet) << "an empty set clears";
    act(R"(<set_action_set layer="room" sprite="second" action_set="menu"/>)");
    EXPECT_EQ(room->actionSet.get(), menu.get());
    EXPECT_FALSE(sprites[1]->actionSet);
    act(R"(<set_action_set sprite_set="group" action_set="missing"/>)");
    EXPECT_FALSE(sprites[2]->actionSet) << "a set that is not there installs none";

    act(R"(<set_action_set global="1" sprite="second" action_set="menu"/>)");
    EXPECT_EQ(globalPointerActionSet().get(), menu.get());
    EXPECT_FALSE(sprites[1]->actionSet) << "a flag leaves the objects alone";

    // The limit is raised so that a second pointer can be created beside the mouse.
    pointerLimit() = 2;
    Pointer* mouse = createPointer("mouse");
    // The flag all reaches active pointers, so the mouse has to be marked active for the last step
    // to clear its set.
    mouse->active = true;
    act(R"(<set_action_set default="1" action_set="menu"/>)");
    EXPECT_FALSE(mouse->actionSet) << "pointers that exist keep theirs";
    Pointer* touch = createPointer("touch");
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->actionSet.get(), menu.get()) << "a new touch starts with it";

    act(R"(<set_action_set pointer="1" action_set="menu"/>)");
    EXPECT_FALSE(mouse->actionSet) << "no pointer in the run";
    act(R"(<set_action_set pointer="1" action_set="menu"/>)", mouse);
    EXPECT_EQ(mouse->actionSet.get(), menu.get());
    // Clearing through all takes the set from the mouse but leaves the one kept for new pointers,
    // which the default flag alone had changed.
    act(R"(<set_action_set all="1" action_set=""/>)");
    EXPECT_FALSE(mouse->actionSet);
    EXPECT_EQ(newPointerActionSet().get(), menu.get()) << "only the active pointers change";
}

// The action's name matters only when the block attribute is absent: block_hit_test then turns
// blocking on, while unblock_hit_test and block_mouse turn it off. A given attribute decides by
// itself, and any value but zero, such as 2, means on.
TEST_F(ObjectLayerActionsTest, OnlyBlockGivesTheSwitchAndTheKeywordItsDefault)
{
    struct Case {
        const char* action;
        bool before;
        bool after;
    };
    // In each case the flag starts as the opposite of the expected result, so an action that did
    // nothing would fail.
    const Case cases[] = {
        {R"(<block_hit_test/>)", false, true},
        {R"(<block_hit_test block="0"/>)", true, false},
        {R"(<unblock_hit_test/>)", true, false},
        {R"(<unblock_hit_test block="1"/>)", false, true},
        {R"(<block_mouse/>)", true, false},
        {R"(<block_mouse block="2"/>)", false, true},
    };
    for (const Case& c : cases) {
        room->blockHitTest = c.before;
        act(c.action);
        EXPECT_EQ(room->blockHitTest, c.after) << c.action;
    }
}

// Limits are written as percents and stored as fractions from 0 to 1. A leading *, + or - works on
// the present limit, while = sets the value even if it is negative.
TEST_F(ObjectLayerActionsTest, ZoomLimitsArePercentsKeptWithinOneAndClampTheViewOnlyWhilePanned)
{
    struct Case {
        const char* action;
        float min;
        float max;
    };
    // The cases run on one room and carry their results forward. 200 percent is cut to 1.0, "*0.5"
    // makes that 0.5, "+10" lifts the minimum from 50 to 60 percent, and "-100" would give -40,
    // which becomes 0. The third case shows that the minimum may pass the maximum without either
    // being moved.
    const Case cases[] = {
        {R"(<set_zoom_limit min_limit="50" max_limit="200"/>)", 0.5f, 1.0f},
        {R"(<set_zoom_limit max_limit="*0.5"/>)", 0.5f, 0.5f},
        {R"(<set_zoom_limit min_limit="+10"/>)", 0.6f, 0.5f},
        {R"(<set_zoom_limit min_limit="-100" max_limit="=-5"/>)", 0.0f, 0.0f},
        {R"(<set_zoom_limit min_limit="25" max_limit="90"/>)", 0.25f, 0.9f},
    };
    for (const Case& c : cases) {
        act(c.action);
        EXPECT_FLOAT_EQ(room->zoomMin, c.min) << c.action;
        EXPECT_FLOAT_EQ(room->zoomMax, c.max) << c.action;
    }
    EXPECT_FLOAT_EQ(room->view.width, 400.0f) << "no pointer pans: the view waits for its next clamp";

    // With a pointer panning, the new maximum clamps the view at once: half of 400 x 300 is 200 x
    // 150.
    Pointer panning;
    room->panPointers[0] = &panning;
    act(R"(<set_zoom_limit max_limit="50"/>)");
    EXPECT_FLOAT_EQ(room->view.width, 200.0f);
    EXPECT_FLOAT_EQ(room->view.height, 150.0f);
    // The pointer is a local of this test and the room outlives it, so the room must let go of its
    // address before the test returns.
    room->panPointers[0] = nullptr;
}

// The view takes the sprite's drawn size, place and turn, and the layer takes its aspect. Width is
// 1 x scale 2 x aspect 2 = 4 and height is 1 x scale 2 = 2.
TEST_F(ObjectLayerActionsTest, AViewportCoversTheSpriteAsDrawnAndWithoutASpriteTheDefaultReturns)
{
    CountingSprite* frame = sprites[1];
    frame->location = {120.0f, 80.0f};
    frame->drawSize = 2.0f;
    frame->aspect = 2.0f;
    frame->angle = 0.0f;
    // The test kind draws no source rectangle: 1 x 1 at scale 2.
    act(R"(<set_viewport sprite="second"/>)");
    EXPECT_FLOAT_EQ(room->view.width, 4.0f);
    EXPECT_FLOAT_EQ(room->view.height, 2.0f);
    EXPECT_FLOAT_EQ(room->view.centerX, 120.0f);
    EXPECT_FLOAT_EQ(room->view.centerY, 80.0f);
    EXPECT_FLOAT_EQ(room->view.upY, -1.0f);
    EXPECT_FLOAT_EQ(room->aspect, 2.0f);

    act(R"(<set_viewport sprite="nobody"/>)");
    EXPECT_FLOAT_EQ(room->view.width, 4.0f) << "a missing sprite changes nothing";
    // A draw result of 0 stands for a sprite with nothing to draw, which must leave the viewport
    // of the earlier step in place.
    frame->drawResult = 0;
    act(R"(<set_viewport sprite="second"/>)");
    EXPECT_FLOAT_EQ(room->view.width, 4.0f) << "nor does one with nothing to draw";
    // Unlike show, this action does not fall back to the run's sprite when the attribute is
    // absent; it restores the view of the whole background, centred at half its width.
    act(R"(<set_viewport/>)");
    EXPECT_FLOAT_EQ(room->view.width, 400.0f);
    EXPECT_FLOAT_EQ(room->view.height, 300.0f);
    EXPECT_FLOAT_EQ(room->view.centerX, 200.0f);
    EXPECT_FLOAT_EQ(room->aspect, 400.0f / 300.0f);
}

TEST_F(ObjectLayerActionsTest, FlagsAreKeptOnceAndClearingAnAbsentOneChangesNothing)
{
    // Runs the actions and then asks for the flag "lit" in the same list, returning the last mark,
    // so the answer reflects the flags after the actions.
    auto branch = [this](const char* actions) {
        act(std::string(actions) + R"(<if_layer_flag flag="lit"><true><test_mark tag="lit"/></true>)"
                                   R"(<false><test_mark tag="dark"/></false></if_layer_flag>)");
        std::vector<std::string> marks = takeMarks();
        return marks.empty() ? std::string() : marks.back();
    };
    EXPECT_EQ(branch(R"(<set_layer_flag flag="lit"/><set_layer_flag flag="(layer)-lit"/>)"), "lit");
    EXPECT_EQ(room->flags.size(), 2u);
    EXPECT_TRUE(room->hasFlag("room-lit")) << "the flag is a name expression";
    EXPECT_EQ(branch(R"(<set_layer_flag flag="lit"/>)"), "lit");
    EXPECT_EQ(room->flags.size(), 2u) << "set twice, kept once";
    // The name "unlit" contains "lit" but was never set; the unchanged count shows that flags are
    // matched whole.
    EXPECT_EQ(branch(R"(<clear_layer_flag flag="unlit"/>)"), "lit");
    EXPECT_EQ(room->flags.size(), 2u);
    EXPECT_EQ(branch(R"(<clear_layer_flag flag="lit"/>)"), "dark");
}

// Colours are packed as alpha, red, green, blue, so alpha 128 with full red gives 0x80FF0000. With
// no attributes the tint becomes opaque white and the background white with alpha 0, while a
// foreground given colours but no alpha is opaque.
TEST_F(ObjectLayerActionsTest, NameTintAndFillsTakeTheirDefaults)
{
    act(R"(<set_layer_name new="(layer)-2"/>)");
    EXPECT_EQ(room->name, "room-2");
    // The first action has no current name and so renames the run's layer; this one must find the
    // layer by its new name.
    act(R"(<set_layer_name current="room-2" new="room"/>)");
    EXPECT_EQ(room->name, "room");
    act(R"(<set_layer_color red="255" green="0" blue="0" alpha="128"/>)");
    EXPECT_EQ(room->tint, 0x80FF0000u);
    act(R"(<set_layer_color/><set_layer_background/><set_layer_foreground red="1" green="2" blue="3"/>)");
    EXPECT_EQ(room->tint, 0xFFFFFFFFu);
    EXPECT_EQ(room->backgroundColor, 0x00FFFFFFu);
    EXPECT_EQ(room->foregroundColor, 0xFF010203u);
}

// The order of the recorded quads is checked as well as their colours: the background comes before
// the foreground.
TEST_F(ObjectLayerActionsTest, ABackgroundOfAlphaZeroOrUnderAnOpaqueForegroundIsNotDrawn)
{
    test::RecordingRenderer device;
    // The layer is loaded to the end before it is drawn; loadStep returns true as long as there is
    // more to do.
    while (room->loadStep()) {
    }
    // Hidden sprites add no quads, so what the renderer records comes from the layer's fills.
    for (CountingSprite* sprite : sprites)
        sprite->setVisible(false);
    struct Case {
        const char* actions;
        std::vector<std::uint32_t> quads;
    };
    // The fills persist from case to case. The red of the second case is still set in the last
    // two: the opaque blue leaves it out, and the half-transparent blue brings it back beneath.
    const Case cases[] = {
        {R"(<set_layer_background red="255" green="0" blue="0" alpha="0"/>)", {}},
        {R"(<set_layer_background red="255" green="0" blue="0"/>)", {0xFFFF0000u}},
        {R"(<set_layer_foreground red="0" green="0" blue="255"/>)", {0xFF0000FFu}},
        {R"(<set_layer_foreground red="0" green="0" blue="255" alpha="128"/>)", {0xFFFF0000u, 0x800000FFu}},
    };
    for (const Case& c : cases) {
        act(c.actions);
        device.quads.clear();
        room->draw(nullptr);
        std::vector<std::uint32_t> colours;
        for (const auto& quad : device.quads)
            colours.push_back(quad.color);
        EXPECT_EQ(colours, c.quads) << c.actions;
    }
}

} // namespace
} // namespace kesto
