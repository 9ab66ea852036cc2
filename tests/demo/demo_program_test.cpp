// The demo game played by the real program on the null host, from the
// archive the build packed: the scripted session (clicks, a key, a close),
// the texts of the chosen language, and the program as the README starts it.

#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "tests/demo/demo_folder.h"
#include "tests/demo/demo_session.h"
#include "tests/demo/headless_player.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::test {
namespace {

class DemoProgramTest : public ::testing::Test {
protected:
    DemoProgramTest()
    {
        compat::useVirtualTime(1000);
        folder_.enter();
        compat::useUserFolders(folder_.pathOf("user"));
    }

    // Plays the session and checks what every session must hold: it shows
    // its looks, ends on its last input with exit code 0 and prints nothing,
    // and leaves the configuration behind.
    void playAndCheck(const DemoSession& session, HeadlessPlayer& player)
    {
        playQuietDemoSession(session, player);
        EXPECT_TRUE(compat::messageBoxes().empty());
        EXPECT_EQ(folder_.read("config.kgc"), expectedDemoConfig());
    }

    DemoFolder folder_;
};

TEST_F(DemoProgramTest, ClickingThroughTheScreensShowsThemAndQuitEndsTheProgram)
{
    HeadlessPlayer player;
    playAndCheck(clickThroughSession(), player);
    EXPECT_EQ(player.title, u"Kesto Demo") << "the string table's title of the default language";
}

TEST_F(DemoProgramTest, ClosingTheWindowOnTheTitleEndsTheProgram)
{
    HeadlessPlayer player;
    playAndCheck(closeOnTitleSession(), player);
}

TEST_F(DemoProgramTest, EscapeOnTheTitleEndsTheProgram)
{
    HeadlessPlayer player;
    playAndCheck(escapeOnTitleSession(), player);
}

TEST_F(DemoProgramTest, APlayerWhoChoseGermanGetsTheGermanTexts)
{
    folder_.write("config.kgc", "<config><language code=\"de\"/></config>");
    HeadlessPlayer player;
    compat::options().quitAfterFrames = 10;
    compat::onPresent([&player](int frame) { player.framePresented(frame, 0); });
    EXPECT_EQ(compat::runProgram(WinMain), 0);
    EXPECT_EQ(player.title, u"Kesto-Demo");
}

// The program itself, as scripts/run-demo.sh starts it without a display:
// from the folder that holds the data, headless for a number of frames.
TEST_F(DemoProgramTest, TheProgramRunsTheDemoHeadlessAndQuietly)
{
    ToolRun run = runChildProcess(KESTO_PROGRAM, {}, {"COMPAT_HOST=null", "COMPAT_QUIT_AFTER_FRAMES=200"},
                                  folder_.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder_.read("config.kgc"), expectedDemoConfig());
}

} // namespace
} // namespace kesto::test
