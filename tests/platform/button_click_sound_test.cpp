// The click sounds of buttons end to end: the real program on the null host
// with data built by kesto-pack. Between injected clicks on the title's
// button, the steps run the click actions about the title, as its scripts
// would; each release plays what the actions chose, or nothing.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/recording_wave.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <string>
#include <vector>

namespace kesto::test {
namespace {

using Names = std::vector<std::string>;

// The test writes a small archive whose start action shows the title, then schedules a callback
// for each frame. Once the title has loaded, the callbacks repeat a six-frame cycle of running a
// setup, pressing, releasing and collecting what was played.
TEST_F(ProgramFixture, EachReleaseOfAButtonPlaysTheClickTheActionsChose)
{
    registerTestActions();
    TestPicture::registerKind();
    const std::string image = solidDxt1(0x07E0);
    ASSERT_TRUE(buildArchive(
        folder(), "kesto_win/1.aeg",
        {{"kesto_win/gamedata.kls", R"(<gamedata><start_actions><set_screen screen="title"/></start_actions>)"
                                    "</gamedata>"},
         {"kesto_win/title/title.kel",
          R"(<layer><test_picture name="frame" backdrop="1" right="799" bottom="599" x="400" y="300"/>)"
          R"(<button name="ok" click_mode="bounds"><up image="ok" left="0" right="7" top="0" bottom="7" x="200" y="150"/></button>)"
          "</layer>"},
         {"kesto_win/title/title.kls", "<layer/>"},
         {"kesto_win/title/ok.dds", image}}));
    // Both recording waves add to this one list through its address, so it has to outlive the run.
    std::vector<RecordingWave::Play> plays;
    registerRecordingWave("tick", &plays);
    registerRecordingWave("own", &plays);

    // Before each click, the actions it follows; after each, what it played.
    const char* setups[] = {
        "",
        R"(<set_default_click wave="tick"/>)",
        R"(<set_button_click button="ok" wave="own"/>)",
        R"(<set_button_click button="ok" wave=""/>)",
        R"(<set_button_click button="ok"/>)",
        R"(<set_default_click/>)",
    };
    // Settings carry over from click to click. The button's own choice wins over the default in
    // the third click, the fourth is silent although the default is still tick, and dropping the
    // button's choice brings tick back in the fifth. Clearing the default then leaves nothing to
    // play.
    const Names expected[] = {{}, {"tick"}, {"own"}, {}, {"tick"}, {}};
    constexpr int kClicks = 6;
    constexpr int kFramesPerClick = 6;
    std::vector<Names> heard;
    int readyAt = 0;
    // The loading time is not known beforehand, so callbacks are placed on all frames from 1 to
    // 199 and decide for themselves whether it is their turn.
    for (int frame = 1; frame < 200; ++frame) {
        // The frame number is captured by value, since the loop has moved on by the time the
        // callback runs.
        at(frame, [&, frame] {
            SpriteContainer* title = LayerStack::findByName("title");
            // Zero means the title is not ready yet. The start is fixed once, two frames after
            // loading is first seen to be over.
            if (readyAt == 0 && title && !title->isLoading())
                readyAt = frame + 2;
            if (readyAt == 0 || frame < readyAt)
                return;
            // With a start at frame 10, frame 10 is click 0 phase 0 and frame 17 is click 1 phase
            // 1.
            int click = (frame - readyAt) / kFramesPerClick;
            int phase = (frame - readyAt) % kFramesPerClick;
            if (click >= kClicks)
                return;
            if (phase == 0) {
                // The list is emptied before the setup runs, so that a play from the previous
                // click is not counted for this one.
                plays.clear();
                runActionList(Context{title, nullptr, nullptr}, nullptr, nullptr, listFromText(setups[click]),
                              nullptr);
                compat::injectMouseMove(200, 150);
            } else if (phase == 1) {
                compat::injectMouseButton(0, true);
            } else if (phase == 2) {
                compat::injectMouseButton(0, false);
            } else if (phase == 4) {
                // Two frames after the release the plays are collected. The pointer leaves the
                // button here, so the next click begins by entering it again.
                compat::injectMouseMove(600, 450);
                Names names;
                for (const auto& play : plays)
                    names.push_back(play.wave);
                heard.push_back(names);
            }
        });
    }
    EXPECT_EQ(run(200), 0);
    // If the title never loads or too few clicks finish, this stops the test before the loop below
    // reads past the end of the list.
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(kClicks)) << "the title loads";
    for (int click = 0; click < kClicks; ++click)
        EXPECT_EQ(heard[static_cast<std::size_t>(click)], expected[click]) << "click " << click << " after "
                                                                           << setups[click];
}

} // namespace
} // namespace kesto::test
