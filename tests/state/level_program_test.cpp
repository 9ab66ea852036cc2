// The road of a level in the running program on the null host, with data
// built by kesto-pack: a click on a level display's slot selects the level
// at the next dispatch, which readies the game clock with the level's limits
// and runs its select list; start_level then starts the clock and marks the
// tokens.

#include "core/app_lifetime.h"
#include "core/clock.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "screen_items/level_display.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "state/level_actions.h"
#include "state/levels_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

// The game opens the screen levels, whose layer adds four tokens before it marks ready, so the
// tokens are there once the test sees the mark. The sprite two runs select_level and then the
// probe on release. The first level's mark stands directly in the level, outside any
// select_actions.
DataFiles levelGame()
{
    return {{"kesto_win/gamedata.kls",
             "<gamedata><level_data>"
             "<level name=\"first\" time_limit=\"60\"><test_mark tag=\"first selected\"/></level>"
             "<level name=\"second\" time_limit=\"90\" fast_time=\"30\"><select_actions>"
             "<test_mark tag=\"second selected in (layer)\"/></select_actions></level>"
             "</level_data><start_actions><set_screen screen=\"levels\"/></start_actions></gamedata>"},
            {"kesto_win/levels/levels.kel",
             "<layer version=\"2\">"
             "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\"/>"
             "<test_picture name=\"one\" x=\"100\" y=\"150\" right=\"59\" bottom=\"59\" red=\"255\"/>"
             "<test_picture name=\"two\" x=\"200\" y=\"150\" right=\"59\" bottom=\"59\" blue=\"255\"/>"
             "</layer>"},
            {"kesto_win/levels/levels.kls",
             "<layer><sprite name=\"two\"><entry gesture=\"up\" cursor_mode=\"any\">"
             "<select_level/><test_level_probe/></entry></sprite>"
             "<start_actions><add_tokens amount=\"4\"/><test_mark tag=\"ready\"/></start_actions></layer>"}};
}

// Runs right after select_level in the click's list: notes what the profile
// and the marks hold before the next dispatch, and starts the game clock so
// that the selection is seen to replace it.
class LevelProbe : public Action {
public:
    explicit LevelProbe(const XmlElement*) {}
    int run(Context*, void**) override
    {
        ++runs;
        // The selection is still waiting here, so this is the level from before the click.
        levelAtClick = activeSection<profileSections::Levels>()->currentLevel;
        selectedAtClick = markLog().size();
        App::gameClock()->start();
        return kActionDone;
    }
    void cancel(Context*, void**) override {}

    // Static because the registry creates the probe and the test has no pointer to it. The -1
    // cannot be mistaken for level 0, the value expected.
    static inline int runs = 0;
    static inline int levelAtClick = -1;
    static inline std::size_t selectedAtClick = 0;
};

class LevelProgramTest : public ProgramFixture {
protected:
    LevelProgramTest()
    {
        // The data names these actions and the picture kind, so they are registered before the
        // program reads it.
        registerTestActions();
        registerAction("test_level_probe", createFromElement<LevelProbe>);
        TestPicture::registerKind();
        markLog().clear();
    }
    static const profileSections::Levels& levels() { return *activeSection<profileSections::Levels>(); }
};

TEST_F(LevelProgramTest, AClickedSlotSelectsItsLevelAtTheNextDispatchAndTheLevelStarts)
{
    ASSERT_TRUE(buildArchive(folder(), "kesto_win/1.aeg", levelGame()));
    std::unique_ptr<screenItems::LevelDisplay> display;
    int readyAt = 0;
    int clickedAt = 0;
    bool selected = false;
    bool started = false;
    // One callback is set for each frame from 1 to 299. They share the locals by reference, so
    // these must live until run() returns; frame is copied because the loop changes it.
    for (int frame = 1; frame < 300; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* layer = LayerStack::findByName("levels");
            // Waits for the mark, the layer and a pointer before building the display, and does so
            // once, as readyAt is no longer 0 afterwards.
            if (readyAt == 0 && wasMarked("ready") && layer && !pointerList().empty()) {
                readyAt = frame;
                std::vector<screenItems::LevelSlot> slots(2);
                // The slots hold their sprites in different fields; the click goes to the one held
                // as display.
                slots[0].name = layer->spritesByName.at("one");
                slots[1].display = layer->spritesByName.at("two");
                display = std::make_unique<screenItems::LevelDisplay>("", layer, slots);
            }
            // The pointer moves onto two first, then presses and releases in later frames; the
            // release is the up gesture. The last callback is at frame 299, so the screen must be
            // ready by frame 268 for the release at readyAt + 31 to happen.
            if (readyAt != 0 && frame == readyAt + 28)
                compat::injectMouseMove(210, 160);
            if (readyAt != 0 && frame == readyAt + 30)
                compat::injectMouseButton(0, true);
            if (readyAt != 0 && frame == readyAt + 31)
                compat::injectMouseButton(0, false);
            // By the first callback that sees the probe's run, the selection must have been
            // dispatched too. The probe had started the clock, so finding it stopped shows that
            // the selection readied it anew.
            if (clickedAt == 0 && LevelProbe::runs != 0) {
                clickedAt = frame;
                selected = wasMarked("second selected in levels");
                EXPECT_EQ(levels().currentLevel, 1);
                EXPECT_EQ(App::gameClock()->limit, 90000);
                EXPECT_EQ(App::gameClock()->fast, 30000);
                EXPECT_FALSE(App::gameClock()->isStarted()) << "readied, not started";
                EXPECT_FALSE(wasMarked("first selected"));
                // The mark after start_level tells a later check that the level has been started.
                runActionList(Context{}, nullptr, nullptr, listFromText("<start_level/><test_mark tag=\"started\"/>"),
                              nullptr);
            }
            if (!started && wasMarked("started")) {
                started = true;
                EXPECT_TRUE(App::gameClock()->isStarted());
                EXPECT_EQ(App::gameClock()->limit, 90000);
                EXPECT_TRUE(levelInProgress);
                auto* tokens = activeSection<profileSections::Tokens>();
                // The four tokens were held before the start, so they are marked and count as no
                // gain.
                EXPECT_EQ(tokens->countOf("").marked, 4u) << "the tokens are marked";
                EXPECT_EQ(tokens->gainedSinceMark(), 0u);
            }
        });
    }
    EXPECT_EQ(run(300), 0);
    display.reset();
    // The checks inside the callbacks run only if the program gets that far, so these make sure
    // that it did.
    ASSERT_NE(readyAt, 0) << "the screen loads";
    ASSERT_NE(clickedAt, 0) << "the click runs select_level";
    EXPECT_EQ(LevelProbe::runs, 1);
    EXPECT_EQ(LevelProbe::levelAtClick, 0) << "the selection waits for the next dispatch";
    EXPECT_EQ(LevelProbe::selectedAtClick, 1u) << "only the ready mark";
    EXPECT_TRUE(selected) << "the level's select list runs in the display's layer";
    EXPECT_TRUE(started);
}

} // namespace
} // namespace kesto::test
