/*
 * Runs the whole program against the simulated platform and checks its exit code, message boxes,
 * presented frames and shutdown. A test first sets up faults, system properties, files or
 * callbacks for chosen frames, then calls run, which returns the exit code once the program has
 * ended. Because the main window no longer exists by then, anything about it has to be captured in
 * a callback during the run. Across these tests, an engine that had started gets exactly one
 * shutdown event, whether it ends normally, by refusal or by a failure.
 */
#include "tests/platform/program_fixture.h"

#include "app/system_specs.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/app_lifetime.h"
#include "core/event.h"
#include "platform/compat/win32.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace kesto::test {
namespace {

using compat::Fault;

// A null message means the step must fail silently, with its exit code alone. Three steps share
// the code -4, so there the message or its absence is what tells them apart.
struct StartupFailure {
    const char* name;
    Fault fault;
    int exitCode;
    const char16_t* message;
    // The engine had started (its configuration read) when the step failed.
    bool engineStarted = false;
};

// GoogleTest finds this by the type's namespace and shows the name in its reports; without it the
// struct would be printed as raw bytes.
void PrintTo(const StartupFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class StartupFailureTest : public ProgramFixture, public ::testing::WithParamInterface<StartupFailure> {};

TEST_P(StartupFailureTest, EndsWithItsMessageAndExitCode)
{
    const StartupFailure& failure = GetParam();
    // The fault has to be armed before run, because the step it hits is part of the start-up.
    compat::failNext(failure.fault);
    int shutdowns = 0;
    Event<EventShutdownArgListType>::connect([&](const EventShutdownArgListType&) { ++shutdowns; });

    EXPECT_EQ(run(5), failure.exitCode);

    auto& boxes = compat::messageBoxes();
    if (failure.message) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(narrow(boxes[0].text), narrow(failure.message));
        EXPECT_EQ(narrow(boxes[0].caption), "Kesto");
        EXPECT_EQ(boxes[0].type, MB_OK);
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(compat::presentedFrames(), 0) << "no start-up failure reaches the message loop";
    // Creating the window is the one listed step that fails after the engine has started, so it
    // alone expects a shutdown event.
    EXPECT_EQ(shutdowns, failure.engineStarted ? 1 : 0) << "an engine that started is ended in order";
    EXPECT_EQ(mainWindow(), nullptr);
}

// The last argument names each case after its own field. GoogleTest accepts only unique names of
// letters and digits here, so a new case needs such a name.
INSTANTIATE_TEST_SUITE_P(
    Program, StartupFailureTest,
    ::testing::Values(StartupFailure{"Com", Fault::CoInitializeEx, -4, u"Failed to initialize COM"},
                      StartupFailure{"ComSecurity", Fault::CoInitializeSecurity, -4,
                                     u"Failed to initialize COM security object"},
                      StartupFailure{"VersionUnreadable", Fault::GetVersionExW, -3,
                                     u"Error determining system information"},
                      StartupFailure{"WindowClass", Fault::RegisterClassExW, -2, nullptr},
                      StartupFailure{"Window", Fault::CreateWindowExW, -1, nullptr, true},
                      StartupFailure{"DesktopEnumeration", Fault::EnumDesktopWindows, -4, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProgramFixture, WindowsBeforeXpAreRefused)
{
    // XP is version 5.1. 5.0 fails on the minor number alone, and 4.10 has a minor number above 1,
    // so comparing minor numbers without the major would let it through. The first pair spells out
    // its type so that the list's element type can be deduced.
    for (auto [major, minor] : {std::pair<DWORD, DWORD>{5, 0}, {4, 10}}) {
        // Emptied on each pass so that the message checked below comes from this run and not from
        // the one before.
        compat::messageBoxes().clear();
        compat::options().osMajor = major;
        compat::options().osMinor = minor;
        EXPECT_EQ(run(5), -3);
        EXPECT_EQ(narrow(lastMessage()), "Error: Windows XP or later required");
    }
}

TEST_F(ProgramFixture, NoRendererShowsTheDirectXErrorAndEndsWithZero)
{
    // All three Direct3D versions have to fail, since any one that loads would give the program a
    // renderer.
    compat::failNext(Fault::LoadDirect3D10, -1);
    compat::failNext(Fault::LoadDirect3D9, -1);
    compat::failNext(Fault::LoadDirect3D8, -1);
    int shutdowns = 0;
    Event<EventShutdownArgListType>::connect([&](const EventShutdownArgListType&) { ++shutdowns; });

    EXPECT_EQ(run(5), 0);

    auto& boxes = compat::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(narrow(boxes[0].text), "There was an error initializing DirectX");
    EXPECT_EQ(narrow(boxes[0].caption), "Kesto") << "no string table title: the caption word";
    EXPECT_EQ(shutdowns, 1) << "the engine is ended in order after the message";
    EXPECT_EQ(compat::presentedFrames(), 0);
    EXPECT_EQ(mainWindow(), nullptr);
}

// Width and height are the size expected on screen and in the file written at exit, not the stored
// one.
struct StoredSize {
    const char* what;
    // The user's configuration, or the game's default standing in for it.
    const char* file;
    const char* video;
    int width, height;
};

void PrintTo(const StoredSize& size, std::ostream* out)
{
    *out << size.what;
}

class StoredSizeTest : public ProgramFixture, public ::testing::WithParamInterface<StoredSize> {};

// A size the display or the renderer cannot take would fail every start: it
// gives way to the game's own size, which the exit stores in its place.
TEST_P(StoredSizeTest, StartsWithASizeThatWorksAndStoresIt)
{
    const StoredSize& stored = GetParam();
    std::string document = "<config>";
    document += stored.video;
    document += "</config>";
    folder().write(stored.file, document);
    int shownWidth = 0;
    int shownHeight = 0;
    // The size is read during the first frame, while the window exists; after run there is no
    // window left to ask.
    at(1, [&] {
        shownWidth = mainWindow()->restoredWidth;
        shownHeight = mainWindow()->restoredHeight;
    });

    EXPECT_EQ(run(3), 0);

    EXPECT_TRUE(compat::messageBoxes().empty());
    EXPECT_EQ(compat::presentedFrames(), 3);
    EXPECT_EQ(shownWidth, stored.width);
    EXPECT_EQ(shownHeight, stored.height);
    std::string size = "width=\"";
    size += std::to_string(stored.width);
    size += "\" height=\"";
    size += std::to_string(stored.height);
    EXPECT_NE(writtenUserConfig().find(size), std::string::npos) << writtenUserConfig();
}

// ZeroHeight shows that the size is replaced as a pair: a usable width of 1000 is not kept beside
// a bad height. NearTheIntLimit uses the largest 32-bit int, to which nothing can be added without
// overflow. The default cases have no user file, so the default's size is the one tried. Kept
// makes sure that a size that works is left alone.
INSTANTIATE_TEST_SUITE_P(
    Program, StoredSizeTest,
    ::testing::Values(
        StoredSize{"Zero", "config.kgc", R"(<video width="0" height="0"/>)", 800, 600},
        StoredSize{"ZeroHeight", "config.kgc", R"(<video width="1000" height="0"/>)", 800, 600},
        StoredSize{"BeyondAnyWindow", "config.kgc", R"(<video width="100000" height="100000"/>)", 800, 600},
        StoredSize{"NearTheIntLimit", "config.kgc", R"(<video width="2147483647" height="2147483647"/>)", 800, 600},
        StoredSize{"BeyondTheRenderer", "config.kgc", R"(<video width="9000" height="600"/>)", 800, 600},
        StoredSize{"DefaultBeyondTheRenderer", "kesto_win/default.kgc", R"(<video width="9000" height="600"/>)",
                   800, 600},
        StoredSize{"DefaultZero", "kesto_win/default.kgc", R"(<video width="0"/>)", 800, 600},
        StoredSize{"Kept", "config.kgc", R"(<video width="1000" height="700"/>)", 1000, 700}),
    [](const auto& info) { return info.param.what; });

TEST_F(ProgramFixture, AUserConfigurationThatIsAFifoIsPassedOverAndReplacedAtExit)
{
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here, so a plain open would hang the start.
    ASSERT_EQ(mkfifo(folder().pathOf("config.kgc").c_str(), 0600), 0);

    EXPECT_EQ(run(3), 0);

    EXPECT_EQ(compat::presentedFrames(), 3);
    EXPECT_NE(writtenUserConfig().find("<video width=\"800\" height=\"600\""), std::string::npos);
}

TEST_F(ProgramFixture, DecliningTheSpecificationQuestionEndsInOrderWithZero)
{
    compat::options().cpuMaxMHz = 1500;
    compat::options().totalMemoryBytes = 1536ull << 20;
    // The figures are clock in MHz, main memory in MB and video memory in MB. 1500 against 2400
    // and 1536 against 2048 fall short, while 768 against 0 does not, yet the question lists all
    // three.
    systemSpecs().win7 = {2400, 2048, 0};
    // The answer is queued in advance because the question is asked inside run.
    compat::scriptMessageBoxAnswer(IDNO);
    int shutdowns = 0;
    Event<EventShutdownArgListType>::connect([&](const EventShutdownArgListType&) { ++shutdowns; });

    EXPECT_EQ(run(5), 0);

    ASSERT_EQ(compat::messageBoxes().size(), 1u);
    const compat::MessageBoxRecord& question = compat::messageBoxes()[0];
    EXPECT_EQ(question.type, MB_YESNO);
    EXPECT_EQ(narrow(question.text), "Your system does not meet the recommended specifications for this product:\n\n"
                                     "     CPU speed: 1.5 GHz (recommended: 2.4 GHz)\n"
                                     "     Main Memory: 1.5 GB (recommended: 2.0 GB)\n"
                                     "     Video Memory: 768 MB (rcommended: 0 MB)\n\n"
                                     "You may experience performance problems running this product, do you want "
                                     "to continue?")
        << "Direct3D 10 tells the video memory: the software adapter shares half the main memory";
    EXPECT_EQ(shutdowns, 1);
    EXPECT_EQ(compat::presentedFrames(), 0) << "the window is never shown";
}

TEST_F(ProgramFixture, AcceptingTheSpecificationQuestionRunsTheGame)
{
    compat::options().cpuMaxMHz = 800;
    // All three systems get the same figures, so the result does not depend on which Windows is
    // simulated. The zeros are met by any memory size, which leaves 800 MHz against 1000 as the
    // only shortfall.
    systemSpecs().xp = systemSpecs().vista = systemSpecs().win7 = {1000, 0, 0};

    EXPECT_EQ(run(3), 0);

    // No answer is scripted, and the game runs on after the question. 800 is shown in MHz, while
    // 1000 is already shown as 1.0 GHz.
    ASSERT_EQ(compat::messageBoxes().size(), 1u);
    EXPECT_NE(narrow(lastMessage()).find("CPU speed: 800 MHz (recommended: 1.0 GHz)"), std::string::npos);
    EXPECT_EQ(compat::presentedFrames(), 3);
}

TEST_F(ProgramFixture, NormalEndRunsTheOrderedShutdownAndEndsWithZero)
{
    int shutdowns = 0;
    bool exitingAtShutdown = false;
    Event<EventShutdownArgListType>::connect([&](const EventShutdownArgListType&) {
        ++shutdowns;
        // Read inside the listener, because it is the state at the moment of shutdown that
        // matters.
        exitingAtShutdown = App::isExiting();
    });
    bool windowAtFrameTwo = false;
    at(2, [&] { windowAtFrameTwo = mainWindow() && mainWindow()->hwnd; });

    EXPECT_EQ(run(10), 0);

    EXPECT_TRUE(windowAtFrameTwo);
    EXPECT_EQ(compat::presentedFrames(), 10) << "the close request ends the loop at once";
    EXPECT_EQ(shutdowns, 1);
    EXPECT_TRUE(exitingAtShutdown) << "the exit began before the loop ended";
    EXPECT_TRUE(compat::messageBoxes().empty());
    EXPECT_EQ(mainWindow(), nullptr) << "the window object is deleted";
}

TEST_F(ProgramFixture, AVisibleWindowIsPacedByPresentationAlone)
{
    DWORD first = 0;
    DWORD last = 0;
    at(1, [&] { first = GetTickCount(); });
    // From frame 1 to frame 61 there are 60 intervals, one second at 60 Hz. The run is 62 frames
    // long, so that frame 61 is reached before the end.
    at(61, [&] { last = GetTickCount(); });

    EXPECT_EQ(run(62), 0);

    EXPECT_EQ(last - first, 1000u) << "sixty frames of a 60 Hz display, no sleep in the loop";
}

TEST_F(ProgramFixture, AHiddenClientAreaSleepsFiftyMillisecondsPerPassAndStillTicks)
{
    std::vector<DWORD> ticks;
    // Each probe records the time and posts the next one, which a later tick delivers, so the list
    // gets one entry per tick. The fourth restores the window and posts nothing, which ends the
    // chain and lets the remaining frames be shown.
    Event<TickProbeArgs>::connect([&](const TickProbeArgs&) {
        ticks.push_back(GetTickCount());
        if (ticks.size() == 4)
            compat::injectRestore();
        else
            postEvent<TickProbeArgs>();
    });
    // The window is minimized before the first probe is posted, so every recorded time falls in
    // the hidden stretch.
    at(3, [] {
        compat::injectMinimize();
        postEvent<TickProbeArgs>();
    });

    EXPECT_EQ(run(6), 0);

    ASSERT_EQ(ticks.size(), 4u);
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - ticks[i - 1], 50u) << "one sleep per idle pass, one tick per pass";
}

} // namespace
} // namespace kesto::test
