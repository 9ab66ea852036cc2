// The display actions end to end: the real program on the null host, its
// window switched between full screen and windowed and its windowed size
// set by script; and the system flags the scripts add, written to the user's
// configuration at exit.

#include "actions/scene_action_registration.h"
#include "app/app.h"
#include "app/window.h"
#include "core/event.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "screen_items/checkbox_value.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_actions.h"

#include <string>
#include <vector>

namespace kesto::test {
namespace {

using Marks = std::vector<std::string>;

// The tests queue numbered steps with at() and then call run(), which plays the program with those
// steps inside it. Expectations within a step therefore see a live window, and what an action only
// requests can be checked one step later. The mark log is shared between tests, so the constructor
// empties it.
class DisplayActionsProgramTest : public ProgramFixture {
protected:
    DisplayActionsProgramTest()
    {
        registerTestActions();
        markLog().clear();
    }

    static void runActions(const std::string& actions)
    {
        runActionList(Context{}, nullptr, nullptr, listFromText(actions), nullptr);
    }
    // Marks "yes" or "no" as the condition holds.
    static std::string check(const std::string& condition, const std::string& attributes = "")
    {
        // Exactly one of the two marks is left each time, so the order of marks matches the order
        // of the conditions in a list.
        return "<" + condition + " " + attributes + "><true><test_mark tag=\"yes\"/></true>" +
               "<false><test_mark tag=\"no\"/></false></" + condition + ">";
    }
};

TEST_F(DisplayActionsProgramTest, TheWindowedSizeTakesEffectAtTheNextDispatch)
{
    const std::string is640 = check("if_window_size", R"(width="640" height="480")");
    at(2, [&] {
        // The size is only requested here, so the condition in the same list still says "no"; step
        // 3 sees it in force.
        runActions(R"(<set_window_size width="640" height="480"/>)" + is640 + check("if_landscape"));
        EXPECT_EQ(takeMarks(), (Marks{"no", "yes"}));
    });
    at(3, [&] {
        // The condition comes before the setter, and restoredWidth still reads 640 after the
        // setter, because 400 x 600 waits for a later dispatch.
        runActions(is640 + R"(<set_window_size width="400" height="600"/>)");
        EXPECT_EQ(takeMarks(), Marks{"yes"});
        EXPECT_EQ(mainWindow()->restoredWidth, 640);
    });
    at(5, [&] {
        // 400 / 600 is about 0.67, below the 4/5 limit, so the view counts as portrait.
        runActions(check("if_landscape") + check("if_window_size", R"(width="400" height="600")"));
        EXPECT_EQ(takeMarks(), (Marks{"no", "yes"})) << "4/5 and narrower is portrait";
    });
    EXPECT_EQ(run(6), 0);
}

TEST_F(DisplayActionsProgramTest, FullScreenSwitchesOnceAndAlwaysRefreshesTheCheckboxes)
{
    int refreshes = 0;
    Event<EventUpdateCheckboxArgListType>::connect([&](const EventUpdateCheckboxArgListType&) { ++refreshes; });
    at(2, [&] {
        // Unlike the size, full screen takes effect within the same list. The size given
        // afterwards must not pull the window out of it.
        runActions("<set_fullscreen/>" + check("if_fullscreen") + R"(<set_window_size width="640" height="480"/>)");
        EXPECT_EQ(takeMarks(), Marks{"yes"});
        EXPECT_TRUE(mainWindow()->fullScreen);
    });
    at(3, [&] {
        EXPECT_TRUE(mainWindow()->fullScreen) << "the size is stored only";
        EXPECT_EQ(mainWindow()->restoredWidth, 640);
        // The count is taken first because the switch in step 2 may already have raised it; only
        // the increase by one matters.
        int before = refreshes;
        runActions("<set_fullscreen/>");
        EXPECT_TRUE(mainWindow()->fullScreen);
        EXPECT_EQ(refreshes, before + 1) << "nothing switches, the checkboxes refresh";
        runActions("<set_windowed/>" + check("if_fullscreen"));
        EXPECT_EQ(takeMarks(), Marks{"no"});
        EXPECT_FALSE(mainWindow()->fullScreen);
    });
    at(4, [&] {
        int width = 0;
        int height = 0;
        // The size stored during full screen is the one in use now that the window has left it.
        App::windowedSize(width, height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        runActions(R"(<set_letterbox/><stretch_display/>)" + check("if_letterbox") + check("if_supports_letterbox"));
        EXPECT_EQ(takeMarks(), (Marks{"no", "no"}));
    });
    EXPECT_EQ(run(5), 0);
}

TEST_F(DisplayActionsProgramTest, FlagsTheScriptsAddAreWrittenAtExit)
{
    // Clearing a flag is recorded too: "tips" is written with the value 0 and is not simply left
    // out.
    at(2, [] { runActions(R"(<set_system_flag flag="hints_on"/><clear_system_flag flag="tips"/>)"); });
    // The program has to finish before the file is read, since the flags reach it only at exit.
    EXPECT_EQ(run(3), 0);
    std::string written = writtenUserConfig();
    EXPECT_NE(written.find(R"(<bool name="hints_on" value="1")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(<bool name="tips" value="0")"), std::string::npos) << written;
}

// Before the window exists the size becomes the one it will start with; no
// attributes ask for 0 x 0, which the layout takes safely.
TEST(DisplayActions, WithoutAWindowTheSizeAskedForIsTheStartingSize)
{
    HeadlessApp app;
    app.boot();
    registerTestActions();
    markLog().clear();
    // There is no false branch, so an empty log means that the condition did not hold.
    const std::string isZero =
        R"(<if_window_size width="0" height="0"><true><test_mark tag="zero"/></true></if_window_size>)";
    runActionList(Context{}, nullptr, nullptr, listFromText("<set_window_size/>" + isZero), nullptr);
    EXPECT_TRUE(takeMarks().empty());
    // The requested size is not visible in the list that set it; one frame must pass before the
    // same condition holds.
    app.frame();
    runActionList(Context{}, nullptr, nullptr, listFromText(isZero), nullptr);
    EXPECT_EQ(takeMarks(), Marks{"zero"});
    EXPECT_EQ(windowSettings().clientWidth, 0);
    // Two further frames run the layout with a size of zero.
    app.frames(2);
}

// No application is booted and no frame runs here, so the answer comes from the state before any
// size is known.
TEST(DisplayActions, TheViewIsLandscapeBeforeTheFirstLayout)
{
    registerSceneActions();
    registerTestActions();
    App::connectStartupHooks();
    markLog().clear();
    runActionList(Context{}, nullptr, nullptr,
                  listFromText(R"(<if_landscape><true><test_mark tag="landscape"/></true></if_landscape>)"), nullptr);
    EXPECT_EQ(takeMarks(), Marks{"landscape"});
}

} // namespace
} // namespace kesto::test
