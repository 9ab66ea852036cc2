// The sprite property actions run from documents: which sprites, sets and
// layers each changes, and how.

#include "actions/sprite_conditions.h"
#include "actions/sprite_property_actions.h"
#include "core/angles.h"
#include "scene/containers/drawn_with_layer.h"
#include "scene/containers/layer.h"
#include "scene/sprites/sprite_set.h"
#include "tests/support/action_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::CountingSprite;

// Gives a test a 400 by 300 layer with three sprites and two sets: "group" holds "second" and
// "third", "other" holds "first". The run's sprite is "first", which is outside "group", so a
// check on "first" tells whether an action went to the set or to the run's sprite.
class SpritePropertyActionsTest : public test::ActionScene {
protected:
    SpritePropertyActionsTest() : room(pushLayer("room"))
    {
        registerSpritePropertyActions();
        registerSpriteConditions();
        // The size is what "(layer)" bounds resolve to in the drag tests: {0, 400, 0, 300}, with
        // the x range before the y range.
        room->setBackground(nullptr, 400, 300);
        for (const char* name : {"first", "second", "third"})
            sprites.push_back(counting(name));
        // The sets come after the sprites because makeSet looks its members up in the room by
        // name.
        makeSet("group", {"second", "third"});
        makeSet("other", {"first"});
    }

    // The sprite is handed to the room and not deleted here. The returned pointer keeps the
    // CountingSprite type, so a test can read its counter of changes, which sprite() does not
    // offer.
    CountingSprite* counting(const char* name)
    {
        auto* sprite = new CountingSprite(name);
        room->addSprite(sprite, nullptr);
        return sprite;
    }
    void makeSet(const char* name, std::initializer_list<const char*> members)
    {
        SpriteSet* set = room->addSpriteSet(name);
        for (const char* member : members)
            set->addSprite(room->findSprite(member), room);
    }
    // Runs the actions about the room, with "first" as the run's sprite.
    void act(const std::string& actions) { run("<list>" + actions + "</list>", Context{room, sprites[0], nullptr}); }
    // Finds by the present name, so after a rename the old name gives null. Tests that rename go
    // through the sprites vector instead.
    Sprite* sprite(const char* name) const { return room->findSprite(name); }

    Layer* room;
    // In order of creation: index 0 is "first", 1 is "second" and 2 is "third", whatever they are
    // called later.
    std::vector<CountingSprite*> sprites;
};

TEST_F(SpritePropertyActionsTest, AlphaKeepsItsLowByteAndGoesToTheSetThatIsNamed)
{
    // 300 is 0x12C. Its low byte 0x2C goes into the top byte of the colour, and the white below it
    // is left alone.
    act(R"(<set_alpha alpha="300"/>)");
    EXPECT_EQ(sprite("first")->color, 0x2CFFFFFFu) << "300 keeps 44";
    // "first" still carries 0x2C from the step before, so a write of 16 (0x10) to it would show.
    act(R"(<set_alpha sprite="first" sprite_set="group" alpha="16"/>)");
    EXPECT_EQ(sprite("first")->color, 0x2CFFFFFFu) << "the set is the target, the sprite is not";
    EXPECT_EQ(sprite("second")->color, 0x10FFFFFFu);
    EXPECT_EQ(sprite("third")->color, 0x10FFFFFFu);
    // Both attributes name a set that exists. "other" holds "first", which gets 0x80, while
    // "group" keeps its 0x10.
    act(R"(<set_alpha sprite_set="group" set="other" alpha="128"/>)");
    EXPECT_EQ(sprite("first")->color, 0x80FFFFFFu) << "\"set\" names the set";
    EXPECT_EQ(sprite("second")->color, 0x10FFFFFFu);
}

TEST_F(SpritePropertyActionsTest, AColourGoesToTheLayerBeforeTheSprite)
{
    // No alpha is given and the result is opaque, so a missing alpha counts as 255.
    act(R"(<set_color layer="room" sprite="second" red="255" green="0" blue="0"/>)");
    EXPECT_EQ(room->tint, 0xFFFF0000u);
    EXPECT_EQ(sprite("second")->color, 0xFFFFFFFFu);
    // With no layer attribute the set is the target: alpha 128 is 0x80 in the top byte and blue
    // 255 is 0xFF in the lowest.
    act(R"(<set_color sprite_set="group" red="0" green="0" blue="255" alpha="128"/>)");
    EXPECT_EQ(sprite("second")->color, 0x800000FFu);
    EXPECT_EQ(sprite("third")->color, 0x800000FFu);
    act(R"(<set_color layer="nowhere" red="0" green="255" blue="0"/>)");
    EXPECT_EQ(room->tint, 0xFFFF0000u) << "a layer that is not there is no fall-through to the sprite";
    EXPECT_EQ(sprite("first")->color, 0xFFFFFFFFu);
    act(R"(<set_color/>)");
    EXPECT_EQ(sprite("first")->color, 0xFFFFFFFFu) << "white by default";
}

TEST_F(SpritePropertyActionsTest, AnglesAreDegreesAddedScaledOrSetAndKeptInOneTurn)
{
    Sprite* first = sprite("first");
    // Sprites hold radians while documents give degrees, so the expected values below are
    // converted by hand.
    first->angle = 0.25f;
    act(R"(<set_angle angle="+90"/>)");
    EXPECT_NEAR(first->angle, 0.25f + kPi / 2, 1e-5f);
    // The sum so far, 0.25 + pi/2, is doubled to 0.5 + pi, about 3.64. That is below one turn, so
    // nothing wraps here.
    act(R"(<set_angle angle="*2"/>)");
    EXPECT_NEAR(first->angle, 0.5f + kPi, 1e-5f) << "a factor is no angle";
    // A number without a sign replaces the angle: 450 degrees is one turn and 90 more, which
    // leaves pi/2.
    act(R"(<set_angle angle="450"/>)");
    EXPECT_NEAR(first->angle, kPi / 2, 1e-5f);
    // The minus sign makes this a step from the present angle: pi/2 - pi is -pi/2, which wraps to
    // 3 pi/2. Read as a plain value it would have given pi.
    act(R"(<set_angle angle="-180"/>)");
    EXPECT_NEAR(first->angle, 3 * kPi / 2, 1e-5f) << "negative turns wrap into [0, 2 pi)";
    act(R"(<set_angle/>)");
    EXPECT_NEAR(first->angle, 3 * kPi / 2, 1e-5f) << "no angle keeps it";

    sprite("third")->angle = 1.0f;
    // The base is where the old angle is read, not where the result goes: "third" stays the source
    // at 1.0 and "first" receives 1.0 plus ten degrees.
    act(R"(<set_angle base_sprite="third" angle="+10"/>)");
    EXPECT_NEAR(first->angle, 1.0f + 10 * kPi / 180, 1e-5f);
    act(R"(<set_angle base_sprite="nobody" angle="0"/>)");
    EXPECT_NEAR(first->angle, 1.0f + 10 * kPi / 180, 1e-5f) << "a missing base leaves the sprite as it is";

    sprite("second")->angle = 0.5f;
    // The base is worked out per member: 0.5 becomes 1.0 and 1.0 becomes 2.0. Had "(sprite)" meant
    // the run's sprite, both would have ended near 2.35. The ~ in the raw string is needed because
    // the text itself contains a bracket followed by a quote, which would end a plain one.
    act(R"~(<set_angle sprite_set="group" base_sprite="(sprite)" angle="*2"/>)~");
    EXPECT_NEAR(sprite("second")->angle, 1.0f, 1e-5f) << "(sprite) is the member itself";
    EXPECT_NEAR(sprite("third")->angle, 2.0f, 1e-5f);
}

TEST_F(SpritePropertyActionsTest, ScaleAndAspect)
{
    Sprite* first = sprite("first");
    first->scale = 3.0f;
    // A missing attribute and an empty one differ: missing resets the scale to 1, empty (further
    // down) leaves it as it is.
    act(R"(<set_scale/>)");
    EXPECT_EQ(first->scale, 1.0f) << "no scale sets 1";
    // The two actions run in order on the same sprite: 1 + 0.5 is 1.5, and 1.5 * 3 is 4.5. These
    // values are exact in a float, so plain equality will do.
    act(R"(<set_scale scale="+0.5"/><set_scale scale="*3"/>)");
    EXPECT_EQ(first->scale, 4.5f);
    act(R"(<set_scale scale=""/>)");
    EXPECT_EQ(first->scale, 4.5f) << "an empty scale keeps it";
    act(R"(<set_scale sprite="first" sprite_set="group" scale="2"/>)");
    EXPECT_EQ(first->scale, 4.5f);
    EXPECT_EQ(sprite("second")->scale, 2.0f);
    EXPECT_EQ(sprite("third")->scale, 2.0f);

    act(R"(<set_aspect aspect="0.5"/><set_aspect sprite_set="group" aspect="2"/>)");
    EXPECT_EQ(first->aspect, 0.5f);
    EXPECT_EQ(sprite("third")->aspect, 2.0f);
    // As with the scale, a missing aspect resets to 1.
    act(R"(<set_aspect/>)");
    EXPECT_EQ(first->aspect, 1.0f);
}

// One row of the fit table. An expected scale of 7 means the action left the sprite untouched,
// since that is the value the loop puts in beforehand.
struct FitCase {
    const char* action;
    IntRect bounds;
    float expected;
};

TEST_F(SpritePropertyActionsTest, AScaleToBoundsFitsTheSpriteAtItsElementsScaleAndAspect)
{
    // The sprite is 100 by 50, and its base aspect of 2 makes the width count as 200. The smaller
    // ratio wins: for 100 by 100 it is 100/200 = 0.5 against 100/50 = 2, and for 400 by 50 it is
    // 50/50 = 1 against 400/200 = 2. A target width of 0 gives scale 0, while a sprite with no
    // width of its own is skipped, as is a missing one.
    const FitCase cases[] = {
        {R"(<set_scale_to_bounds width="100" height="100"/>)", {0, 100, 0, 50}, 0.5f},
        {R"(<set_scale_to_bounds width="400" height="50"/>)", {0, 100, 0, 50}, 1.0f},
        {R"(<set_scale_to_bounds width="0" height="100"/>)", {0, 100, 0, 50}, 0.0f},
        {R"(<set_scale_to_bounds width="100" height="100"/>)", {0, 0, 0, 50}, 7.0f},
        {R"(<set_scale_to_bounds sprite="nobody" width="100" height="100"/>)", {0, 100, 0, 50}, 7.0f},
    };
    Sprite* first = sprite("first");
    first->baseScale = 1.0f;
    first->baseAspect = 2.0f;
    for (const FitCase& c : cases) {
        // Put back before every row, because the action replaces the scale and the rows that
        // expect no change must start from 7.
        first->scale = 7.0f;
        first->bounds = c.bounds;
        act(c.action);
        EXPECT_EQ(first->scale, c.expected) << c.action;
    }
}

TEST_F(SpritePropertyActionsTest, AllSpritesButTheFirstShowAndHide)
{
    act(R"(<hide_all_sprites layer="room"/>)");
    EXPECT_TRUE(sprite("first")->visible) << "the first keeps its visibility";
    EXPECT_FALSE(sprite("second")->visible);
    EXPECT_FALSE(sprite("third")->visible);
    // Hidden by hand, so that showing all the sprites would reveal a write to the first one.
    sprite("first")->setVisible(false);
    // Without a layer attribute the action works on the run's own layer.
    act(R"(<show_all_sprites/>)");
    EXPECT_FALSE(sprite("first")->visible);
    EXPECT_TRUE(sprite("second")->visible);
    EXPECT_TRUE(sprite("third")->visible);
    // Visibility went off and on again, yet the counters that enabling and disabling raise stay at
    // zero.
    for (CountingSprite* each : sprites)
        EXPECT_EQ(each->changes, 0) << each->name;
}

TEST_F(SpritePropertyActionsTest, SetsShowHideAndChangeStateOnlyWhenTheFlagChanges)
{
    act(R"(<hide_set set="group"/>)");
    EXPECT_TRUE(sprite("first")->visible);
    EXPECT_FALSE(sprite("second")->visible);
    EXPECT_FALSE(sprite("third")->visible);
    act(R"(<show_set set="group"/>)");
    EXPECT_TRUE(sprite("third")->visible);
    EXPECT_EQ(sprites[1]->changes, 0) << "showing and hiding never change state";

    // Written straight to the field, which leaves the counter at 0. The action then meets one
    // member that is on and one that is already off.
    sprites[2]->enabled = false;
    act(R"(<disable_set set="group"/>)");
    EXPECT_FALSE(sprite("second")->enabled);
    EXPECT_EQ(sprites[1]->changes, 1);
    EXPECT_EQ(sprites[2]->changes, 0) << "already disabled";
    act(R"(<disable_set set="group"/>)");
    EXPECT_EQ(sprites[1]->changes, 1);
    // Both members are off now, so both flip: "second" reaches its second change and "third" its
    // first.
    act(R"(<enable_set set="group"/>)");
    EXPECT_TRUE(sprite("second")->enabled);
    EXPECT_TRUE(sprite("third")->enabled);
    EXPECT_EQ(sprites[1]->changes, 2);
    EXPECT_EQ(sprites[2]->changes, 1);
    // Neither an unknown set nor a missing attribute falls back to the run's sprite, which stays
    // visible and enabled.
    act(R"(<hide_set set="nothing"/><disable_set/>)");
    EXPECT_TRUE(sprite("first")->enabled) << "a set that is not there changes nothing";
}

TEST_F(SpritePropertyActionsTest, ARenameGoesThroughTheContainer)
{
    // Both lookups matter: the room must find the sprite under the new name and no longer under
    // the old one.
    act(R"(<set_name current="second" new="renamed"/>)");
    EXPECT_EQ(room->findSprite("renamed"), sprites[1]);
    EXPECT_EQ(room->findSprite("second"), nullptr);
    EXPECT_EQ(sprites[1]->name, "renamed");
    // Without "current" the run's sprite is renamed, and the new name is evaluated first:
    // "(layer)" gives "room", hence "room_one".
    act(R"(<set_name new="(layer)_one"/>)");
    EXPECT_EQ(room->findSprite("room_one"), sprites[0]);
}

TEST_F(SpritePropertyActionsTest, ASurrogateTakesTheHoverAndIsNeverCleared)
{
    // Hovers already under way, so that the handover to the surrogate can be seen.
    sprites[0]->hoverCount = 2;
    act(R"(<set_surrogate surrogate_of="third"/>)");
    EXPECT_EQ(sprites[0]->surrogate, sprites[2]);
    EXPECT_EQ(sprites[0]->surrogateContainer, room);
    EXPECT_EQ(sprites[2]->hoverCount, 2) << "the hovers move to the surrogate";
    // The first action names nobody, the second points "third" at itself. Both are ignored, and
    // the surrogate set earlier stays in place.
    act(R"(<set_surrogate surrogate_of="nobody"/><set_surrogate sprite="third" surrogate_of="third"/>)");
    EXPECT_EQ(sprites[0]->surrogate, sprites[2]) << "an unresolved surrogate changes nothing";
    EXPECT_EQ(sprites[2]->surrogate, nullptr) << "no sprite is its own surrogate";
    // Replacing a surrogate moves the two hovers on, from "third" to "second", so they are not
    // counted twice.
    act(R"(<set_surrogate surrogate_of="second"/>)");
    EXPECT_EQ(sprites[2]->hoverCount, 0);
    EXPECT_EQ(sprites[1]->hoverCount, 2);
}

TEST_F(SpritePropertyActionsTest, ACursorModeLimitIsThePatternAsEvaluated)
{
    act(R"(<limit_to_cursor_mode cursor_mode="!drag*"/>)");
    EXPECT_EQ(sprites[0]->cursorModeFilter, "!drag*");
    // The sprite attribute picks the target, but "(sprite)" still means the run's sprite, so
    // "second" stores the name "first". This differs from the base sprite of set_angle, which
    // follows the member.
    act(R"~(<limit_to_cursor_mode sprite="second" cursor_mode="(sprite)"/>)~");
    EXPECT_EQ(sprites[1]->cursorModeFilter, "first") << "evaluated in the run's context";
    // A missing pattern clears the filter instead of keeping the old one.
    act(R"(<limit_to_cursor_mode/>)");
    EXPECT_EQ(sprites[0]->cursorModeFilter, "");
}

TEST_F(SpritePropertyActionsTest, DrawingWithALayerIsEnteredAndRemoved)
{
    Layer* hud = pushLayer("hud");
    act(R"(<draw_with_layer sprite="second" layer="hud"/>)");
    ASSERT_TRUE(isDrawnWithLayer(sprites[1]));
    EXPECT_EQ(drawnWithLayerList().back().target, hud);
    EXPECT_EQ(drawnWithLayerList().back().own, room);
    EXPECT_TRUE(drawnWithLayerList().back().above) << "above by default";
    // Entering the same sprite again replaces its entry: the size stays 1 and the new "above"
    // value counts.
    act(R"(<draw_with_layer sprite="second" layer="hud" above="0"/>)");
    ASSERT_EQ(drawnWithLayerList().size(), 1u);
    EXPECT_FALSE(drawnWithLayerList().back().above);
    act(R"(<draw_with_layer sprite="second"/>)");
    EXPECT_FALSE(isDrawnWithLayer(sprites[1])) << "no layer removes the entry";
    // The first action makes an entry so that the second, with an unknown layer, has something to
    // remove.
    act(R"(<draw_with_layer sprite="third" layer="hud"/><draw_with_layer sprite="third" layer="nowhere"/>)");
    EXPECT_FALSE(isDrawnWithLayer(sprites[2])) << "a layer that is not there removes it too";
}

// A null mode leaves the attribute out of the document, while an empty string writes it with no
// value.
struct DragModeCase {
    const char* mode;
    int bits;
};

TEST_F(SpritePropertyActionsTest, DragModeWordsAreExact)
{
    // Case matters: "rotate" gives 10, which is 8 | 2 and so includes the bit of "point_at", while
    // "Rotate" and "Position" are not matched and end at 4, the same as "scale".
    const DragModeCase cases[] = {
        {nullptr, 1}, {"", 1}, {"position", 1}, {"point_at", 2}, {"pointat", 2},
        {"rotate", 10}, {"Rotate", 4}, {"scale", 4}, {"Position", 4},
    };
    for (const DragModeCase& c : cases) {
        // Bounds are given in every row, since without them the action would switch dragging off
        // and the mode would be 0.
        std::string action = "<set_draggable bounds=\"(layer)\"";
        if (c.mode)
            action += std::string(" mode=\"") + c.mode + "\"";
        act(action + "/>");
        EXPECT_EQ(sprites[0]->dragMode, c.bits) << (c.mode ? c.mode : "absent");
    }
}

TEST_F(SpritePropertyActionsTest, ASpriteDragsWithinItsBoundsAndStopsWithoutThem)
{
    Sprite* first = sprite("first");
    // Outside the 400 by 300 area on both axes, so the clamp is visible as soon as the action has
    // run: 500 becomes 400 and -20 becomes 0.
    first->location = {500.0f, -20.0f};
    first->dragLimits.turnRate = 0.75f;
    first->dragLimits.maxScale = 3.0f;
    act(R"~(<set_draggable bounds="(layer)"/>)~");
    EXPECT_EQ(first->dragMode, 1);
    EXPECT_EQ(first->dragLimits.dragArea, (IntRect{0, 400, 0, 300})) << "the whole container";
    EXPECT_EQ(first->location.x, 400.0f) << "the limits apply at once";
    EXPECT_EQ(first->location.y, 0.0f);
    EXPECT_EQ(first->dragLimits.turnRate, 0.75f) << "what the action does not give stays";
    EXPECT_EQ(first->dragLimits.maxScale, 3.0f);

    Sprite* third = sprite("third");
    third->location = {100.0f, 80.0f};
    // Bounds are relative to the location: 100 - 10 and 100 + 10 give 90 to 110, 80 - 20 and 80 +
    // 20 give 60 to 100. "first", at (400, 0), is then pulled to (110, 60).
    third->bounds = {-10, 10, -20, 20};
    act(R"(<set_draggable bounds="third"/>)");
    EXPECT_EQ(first->dragLimits.dragArea, (IntRect{90, 110, 60, 100})) << "the screen bounds of the sprite";
    EXPECT_EQ(first->location.x, 110.0f);
    EXPECT_EQ(first->location.y, 60.0f);

    // Bounds that cannot be found keep the drag going, whereas leaving the attribute out, as in
    // the next action, ends it.
    act(R"(<set_draggable bounds="nobody"/>)");
    EXPECT_EQ(first->dragMode, 1) << "bounds that are not there change nothing";
    act(R"(<set_draggable/>)");
    EXPECT_EQ(first->dragMode, 0);
    EXPECT_FALSE(first->isDraggable());
}

TEST_F(SpritePropertyActionsTest, ALayerAttributeDragsTheViewOfThatLayer)
{
    Layer* hud = pushLayer("hud");
    hud->setBackground(nullptr, 200, 100);
    // The mere presence of the layer attribute, even empty, turns the action from the sprite to
    // the view.
    act(R"~(<set_draggable layer="" bounds="(layer)" rotate="1"/>)~");
    EXPECT_TRUE(room->panEnabled) << "an empty layer is the run's own";
    EXPECT_TRUE(room->rotateEnabled);
    EXPECT_EQ(room->viewBounds, (IntRect{0, 400, 0, 300}));
    EXPECT_EQ(sprites[0]->dragMode, 0) << "the sprite is not dragged";

    // "(layer)" means the target layer here: the bounds are the 200 by 100 of "hud", though the
    // run is about "room". Rotation stays off unless it is asked for.
    act(R"~(<set_draggable layer="hud" bounds="(layer)"/>)~");
    EXPECT_TRUE(hud->panEnabled);
    EXPECT_FALSE(hud->rotateEnabled);
    EXPECT_EQ(hud->viewBounds, (IntRect{0, 200, 0, 100}));

    // Ending the drag clears rotation along with panning, and on the run's own layer alone: "hud"
    // still pans.
    act(R"(<set_draggable layer=""/>)");
    EXPECT_FALSE(room->panEnabled) << "no bounds: the view no longer drags";
    EXPECT_FALSE(room->rotateEnabled);
    EXPECT_TRUE(hud->panEnabled);
    act(R"(<set_draggable layer="nowhere"/>)");
    EXPECT_TRUE(hud->panEnabled);
}

} // namespace
} // namespace kesto
