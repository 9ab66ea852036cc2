// The demo game played by the real program on the null host, from the
// archive the build packed: the scripted sessions (clicks, a key, a close,
// a second run that finds the saved player),
// the texts of the chosen language, and the program as the README starts it,
// with its data sound and with a document of it damaged.

#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "tests/demo/demo_folder.h"
#include "tests/demo/demo_session.h"
#include "tests/demo/headless_player.h"
#include "tests/support/child_process.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/profile_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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
    // and leaves the configuration and the player's profile behind.
    void playAndCheck(const DemoSession& session, HeadlessPlayer& player, bool visited,
                      const std::string& language = "en")
    {
        playQuietDemoSession(session, player);
        EXPECT_TRUE(compat::messageBoxes().empty());
        EXPECT_EQ(folder_.read("config.kgc"), expectedDemoConfig(language, session.waveVolume));
        EXPECT_EQ(unscrambledProfiles(folder_), expectedDemoProfiles(visited));
    }

    DemoFolder folder_;
};

TEST_F(DemoProgramTest, ClickingThroughTheScreensShowsThemAndQuitEndsTheProgram)
{
    HeadlessPlayer player;
    playAndCheck(clickThroughSession(), player, true);
    EXPECT_EQ(player.title, u"Kesto Demo") << "the string table's title of the default language";
}

// The first run plays in a copy of this process, as a program runs once per
// process; the second, in the same folder, finds what the first saved. The
// second runs through Direct3D 8, so that its frames sampled at pixel corners
// are checked here while the run under Xvfb checks those sampled at centres.
TEST_F(DemoProgramTest, ASecondRunFindsTheSavedPlayerAndWelcomesThemBack)
{
    ToolRun first = runInForkedProcess([] {
        HeadlessPlayer player;
        std::vector<SessionLook> looks;
        SessionEnd end = playDemoSession(clickThroughSession(), player, looks);
        _exit(end.exitCode == 0 ? 0 : 1);
    });
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(unscrambledProfiles(folder_), expectedDemoProfiles(true));
    compat::selectDirect3DLibraries("8");
    HeadlessPlayer second;
    playAndCheck(welcomeBackSession(Sampling::PixelCorners), second, true);
}

TEST_F(DemoProgramTest, ClosingTheWindowOnTheTitleEndsTheProgram)
{
    HeadlessPlayer player;
    playAndCheck(closeOnTitleSession(), player, false);
}

TEST_F(DemoProgramTest, EscapeOnTheTitleEndsTheProgram)
{
    HeadlessPlayer player;
    playAndCheck(escapeOnTitleSession(), player, false);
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

// With Direct3D 10 kept from loading the program starts 9Ex, which shows
// the frames of the back ends that sample pixels at their corners.
TEST_F(DemoProgramTest, WithoutDirect3D10TheClickThroughShowsTheDirect3D9Frames)
{
    compat::selectDirect3DLibraries("9ex,9,8");
    HeadlessPlayer player;
    playAndCheck(clickThroughSession(Sampling::PixelCorners), player, true);
}

// The sessions once more where only the Direct3D 8 library loads: the
// program falls back to it through 9Ex and 9 and shows exactly the frames it
// shows with Direct3D 9 at every look.
struct Direct3D8Session {
    const char* name;
    DemoSession (*session)(Sampling);
    bool visited;
    const char* language = "en";
};

class Direct3D8DemoTest : public DemoProgramTest, public ::testing::WithParamInterface<Direct3D8Session> {};

TEST_P(Direct3D8DemoTest, TheSessionShowsTheSameFramesThroughDirect3D8)
{
    compat::selectDirect3DLibraries("8");
    HeadlessPlayer player;
    playAndCheck(GetParam().session(Sampling::PixelCorners), player, GetParam().visited, GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Sessions, Direct3D8DemoTest,
                         ::testing::Values(Direct3D8Session{"ClickThrough", clickThroughSession, true},
                                           Direct3D8Session{"CloseOnTitle", closeOnTitleSession, false},
                                           Direct3D8Session{"EscapeOnTitle", escapeOnTitleSession, false},
                                           Direct3D8Session{"Language", languageSession, false, "de"},
                                           Direct3D8Session{"Options", optionsSession, false},
                                           Direct3D8Session{"Credits", creditsSession, false},
                                           Direct3D8Session{"PegBoard", pegBoardSession, false},
                                           Direct3D8Session{"CardTable", cardTableSession, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoProgramTest, TheOptionsScreenDragsItsVolumeThumbAndSwitchesTabs)
{
    HeadlessPlayer player;
    playAndCheck(optionsSession(), player, false);
}

TEST_F(DemoProgramTest, TheCreditsScreenRollsItsFirstLinesAndEscapeReturnsToTheTitle)
{
    HeadlessPlayer player;
    playAndCheck(creditsSession(), player, false);
}

TEST_F(DemoProgramTest, WithoutDirect3D10TheCreditsScreenShowsTheDirect3D9Frames)
{
    compat::selectDirect3DLibraries("9ex,9,8");
    HeadlessPlayer player;
    playAndCheck(creditsSession(Sampling::PixelCorners), player, false);
}

// The game's completion records its scores in the profile, which the other
// sessions leave as they found it; only the configuration is compared.
TEST_F(DemoProgramTest, TheAirfieldLandsThePlaneAndShowsTheScore)
{
    HeadlessPlayer player;
    playQuietDemoSession(airfieldSession(), player);
    EXPECT_TRUE(compat::messageBoxes().empty());
    EXPECT_EQ(folder_.read("config.kgc"), expectedDemoConfig("en"));
}

TEST_F(DemoProgramTest, TheLanguageButtonSwitchesToGermanAndTheChoiceIsKept)
{
    HeadlessPlayer player;
    playAndCheck(languageSession(), player, false, "de");
    EXPECT_EQ(player.title, u"Kesto-Demo");
}

TEST_F(DemoProgramTest, ThePegBoardJumpsAPegAndShowsNoMovesLeft)
{
    HeadlessPlayer player;
    playAndCheck(pegBoardSession(), player, false);
}

TEST_F(DemoProgramTest, TheCardTablePlaysACardAndTheComputerAnswers)
{
    HeadlessPlayer player;
    playAndCheck(cardTableSession(), player, false);
}

TEST_F(DemoProgramTest, ThePipeScreenIsTurnedUntilItsEndsAreJoined)
{
    HeadlessPlayer player;
    playAndCheck(pipeSession(), player, false);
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

// A document of the demo as its author wrote it.
std::string demoDocument(const std::string& path)
{
    std::ifstream file(std::filesystem::path(KESTO_DEMO_SOURCE) / path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A copy of the game data or of the first screen's document cut short, packed
// with kesto-pack into the archive mounted after the demo's, where it takes
// the original's place. The player sees a black window or buttons that do
// nothing, quietly; the author is told which document broke off where.
TEST_F(DemoProgramTest, ADocumentCutShortIsToldOnStandardError)
{
    struct Case {
        std::string path;
        std::string cutAfter;
    };
    const Case cases[] = {
        {"kesto_win/gamedata.kls", "<set_screen screen=\"title\"/>"},
        {"kesto_win/title/title.kls", "<sprite name=\"quit\">"},
    };
    for (const Case& c : cases) {
        std::string text = demoDocument(c.path);
        std::size_t cut = text.find(c.cutAfter);
        ASSERT_NE(cut, std::string::npos) << c.path;
        text.resize(cut + c.cutAfter.size());
        ASSERT_TRUE(buildArchive(folder_, "kesto_win/2.aeg", {{c.path, text}}));

        ToolRun run = runChildProcess(KESTO_PROGRAM, {}, {"COMPAT_HOST=null", "COMPAT_QUIT_AFTER_FRAMES=200"},
                                      folder_.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
        // The text ends inside the document: the error is at its end.
        std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        std::size_t column = text.size() - text.rfind('\n');
        std::ostringstream told;
        told << c.path << ':' << line << ':' << column << ": not a well-formed document; it is skipped\n";
        EXPECT_EQ(run.err, told.str());
    }
}

// The program ends as it started, in order, when no renderer can be made: the
// texts and fonts it had loaded for the message go before the process ends.
TEST_F(DemoProgramTest, WithoutDirect3DTheProgramShowsItsMessageAndEndsCleanly)
{
    ToolRun run = runChildProcess(KESTO_PROGRAM, {}, {"COMPAT_HOST=null", "COMPAT_D3D=none"}, folder_.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(folder_.exists("config.kgc")) << "the game never ran";
}

// A stored window size that no renderer takes gives way to the game's own, so
// this start works and so does every later one.
TEST_F(DemoProgramTest, AStoredWindowSizeBeyondTheRendererIsReplacedByTheGamesOwn)
{
    folder_.write("config.kgc", "<config><video width=\"9000\" height=\"600\"/></config>");
    for (int start = 0; start < 2; ++start) {
        ToolRun run = runChildProcess(KESTO_PROGRAM, {}, {"COMPAT_HOST=null", "COMPAT_QUIT_AFTER_FRAMES=20"},
                                      folder_.path());
        EXPECT_EQ(run.status, 0) << "start " << start;
        EXPECT_EQ(run.err, "") << "start " << start;
        EXPECT_EQ(folder_.read("config.kgc"), expectedDemoConfig()) << "start " << start;
    }
}

} // namespace
} // namespace kesto::test
