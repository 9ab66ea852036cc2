// Sliders and checkboxes end to end: the real program on the null host with
// data built by kesto-pack and the mouse injected. A dragged thumb sets the
// value it is bound to and mirrors it in its attribute; a checkbox bound to
// "fullscreen" switches the window on release and shows the other sprite,
// while one bound to "mute_all" mutes but waits for an update to follow.

#include "app/window.h"
#include "core/event.h"
#include "platform/audio/audio.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "screen_items/checkbox_value.h"
#include "screen_items/slider_value.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_picture.h"

#include <string>
#include <vector>

namespace kesto::test {
namespace {

// A room with a slider across its middle bound to "e2e_level", and two
// checkboxes of two sprites each lying on top of each other.
DataFiles controlsGame()
{
    return {{"kesto_win/gamedata.kls", "<gamedata><start_actions>"
                                       "<set_screen screen=\"room\"/>"
                                       "</start_actions></gamedata>"},
            {"kesto_win/room/room.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\""
             " red=\"32\" green=\"64\" blue=\"96\"/>"
             "<test_picture name=\"track\" x=\"300\" y=\"300\" right=\"199\" bottom=\"9\" blue=\"255\"/>"
             "<test_picture name=\"thumb\" x=\"300\" y=\"300\" right=\"9\" bottom=\"29\" red=\"255\"/>"
             "<test_picture name=\"full\" x=\"100\" y=\"100\" right=\"39\" bottom=\"39\" green=\"255\"/>"
             "<test_picture name=\"windowed\" x=\"100\" y=\"100\" right=\"39\" bottom=\"39\" red=\"255\"/>"
             "<test_picture name=\"muted\" x=\"100\" y=\"500\" right=\"39\" bottom=\"39\" green=\"255\"/>"
             "<test_picture name=\"loud\" x=\"100\" y=\"500\" right=\"39\" bottom=\"39\" red=\"255\"/>"
             "</layer>"},
            {"kesto_win/room/room.kls",
             "<layer><slider track=\"track\" tick=\"thumb\" value=\"e2e_level\" attribute=\"level\"/>"
             "<checkbox set_sprite=\"full\" cleared_sprite=\"windowed\" value=\"fullscreen\"/>"
             "<checkbox set_sprite=\"muted\" cleared_sprite=\"loud\" value=\"mute_all\"/>"
             "</layer>"}};
}

class ValueControlsProgramTest : public ProgramFixture {
protected:
    ValueControlsProgramTest() { TestPicture::registerKind(); }

    static Sprite* sprite(const char* name)
    {
        SpriteContainer* room = LayerStack::findByName("room");
        return room && !room->isLoading() ? room->findSprite(name) : nullptr;
    }
    static void click(int x, int y)
    {
        compat::injectMouseMove(x, y);
        compat::injectMouseButton(0, true);
        compat::injectMouseButton(0, false);
    }
};

TEST_F(ValueControlsProgramTest, ADraggedThumbSetsItsValueAndTheCheckboxesFlipTheirs)
{
    static float level = 0.5f;
    static std::vector<float> handed;
    registerSliderValue("e2e_level", [] { return level; }, [](float to) { handed.push_back(to); });
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", controlsGame()));

    int readyAt = 0;
    IntRect range;
    float thumbStart = 0.0f;
    float thumbEnd = 0.0f;
    float mirrored = -1.0f;
    bool windowedAtFirst = false;
    bool fullAfterClick = false;
    bool mutedAfterClick = false;
    bool loudStillShown = false;
    bool mutedShownOnUpdate = false;
    for (int frame = 1; frame < 300; ++frame) {
        at(frame, [&, frame] {
            if (readyAt == 0 && sprite("thumb") && !pointerList().empty()) {
                readyAt = frame;
                thumbStart = sprite("thumb")->location.x;
                windowedAtFirst = sprite("windowed")->visible && !sprite("full")->visible;
                compat::injectMouseMove(static_cast<int>(thumbStart), 300);
            }
            if (readyAt == 0)
                return;
            int step = frame - readyAt;
            if (step == 2)
                compat::injectMouseButton(0, true);
            if (step == 3)
                compat::injectMouseMove(static_cast<int>(thumbStart) + 50, 310);
            if (step == 4)
                compat::injectMouseButton(0, false);
            if (step == 6) {
                thumbEnd = sprite("thumb")->location.x;
                mirrored = sprite("thumb")->attribute("level");
                click(100, 500);
            }
            // The full screen changes the mapping of the window's pixels, so
            // its checkbox comes last.
            if (step == 8) {
                mutedAfterClick = audioMuted;
                loudStillShown = sprite("loud")->visible;
                fireEvent<EventUpdateCheckboxArgListType>(findCheckboxValue("mute_all"));
                mutedShownOnUpdate = sprite("muted")->visible && !sprite("loud")->visible;
                click(100, 100);
            }
            if (step == 10)
                fullAfterClick = mainWindow()->fullScreen && sprite("full")->visible && !sprite("windowed")->visible;
        });
    }
    EXPECT_EQ(run(300), 0);
    ASSERT_NE(readyAt, 0) << "the room loads";
    EXPECT_FLOAT_EQ(thumbStart, 299.0f) << "the value 0.5 stands in the middle of the track, 200..399";
    EXPECT_FLOAT_EQ(thumbEnd, thumbStart + 50.0f);
    ASSERT_FALSE(handed.empty());
    EXPECT_NEAR(handed.back(), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(mirrored, handed.back());
    EXPECT_TRUE(windowedAtFirst);
    EXPECT_TRUE(fullAfterClick) << "the switch announces the change, and the sprites follow";
    EXPECT_TRUE(mutedAfterClick);
    EXPECT_TRUE(loudStillShown) << "nothing announced the mute";
    EXPECT_TRUE(mutedShownOnUpdate) << "until its update";
}

} // namespace
} // namespace kesto::test
