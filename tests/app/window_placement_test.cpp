/*
 * Runs the program through its fixture and checks where the main window ends up, how large it is
 * and which of that state is remembered. A test first writes configuration text and queues
 * callbacks with at(); nothing in them executes until run(), so configuration has to be written
 * before that call. Injected window messages are checked in a later callback than the one that
 * sends them, which lets the program handle them in between. The live window is seen from two
 * sides, the engine's mainWindow() and the platform's record of the same handle. One test skips
 * the program and calls the frame calculation directly with extreme numbers.
 */
#include "tests/platform/program_fixture.h"

#include "app/app.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/event.h"
#include "core/view_layout.h"
#include "core/xml_document.h"
#include "platform/compat/window_records.h"
#include "scene/input/pointer.h"

#include <climits>
#include <vector>

namespace kesto::test {
namespace {

// Looks the record up anew on each call and dereferences the result, so it may be used only while
// the main window exists. That is why it appears inside at() callbacks and not after run(), when
// mainWindow() is null.
compat::WindowRecord& record()
{
    return *compat::findWindow(mainWindow()->hwnd);
}

// The default window is captioned and not resizable: a 3-pixel frame and a
// 20-pixel caption around the client area; the work area is 1024 x 728.
TEST_F(ProgramFixture, ARememberedPositionOnTheMonitorsIsKept)
{
    // The frame adds 6 to the width and 26 to the height, so the window is 806 x 626. From (100,
    // 50) it reaches (906, 676), inside the 1024 x 728 work area, and the position stands.
    writeUserConfig(R"(<config><video x="100" y="50"/></config>)");
    at(1, [] {
        EXPECT_EQ(record().x, 100);
        EXPECT_EQ(record().y, 50);
        EXPECT_EQ(record().clientWidth, 800);
        EXPECT_EQ(record().clientHeight, 600);
    });

    EXPECT_EQ(run(2), 0);
}

TEST_F(ProgramFixture, APositionBeyondTheLastMonitorIsForgottenAndTheWindowCentred)
{
    // Here the right edge would fall at 300 + 806 = 1106, past 1024. The height would still fit,
    // so one bad axis is enough to drop both coordinates: x becomes 109 and y becomes 51.
    writeUserConfig(R"(<config><video x="300" y="50"/></config>)");
    at(1, [] {
        EXPECT_EQ(mainWindow()->rememberedX, kWindowPositionUnset);
        EXPECT_EQ(record().x, (1024 - 806) / 2);
        EXPECT_EQ(record().y, (728 - 626) / 2);
    });

    EXPECT_EQ(run(2), 0);
}

TEST_F(ProgramFixture, AClientLargerThanTheWorkAreaGivesAWindowNoLargerThanIt)
{
    writeUserConfig(R"(<config><video width="2000" height="1500"/></config>)");
    at(1, [] {
        // The outer window is cut to 1024 x 728 and the client is what the frame leaves of it,
        // 1018 x 702. Centring a window as large as the work area gives position 0, 0.
        EXPECT_EQ(record().clientWidth, 1024 - 6);
        EXPECT_EQ(record().clientHeight, 728 - 26);
        EXPECT_EQ(record().x, 0);
        EXPECT_EQ(record().y, 0);
    });

    EXPECT_EQ(run(2), 0);
}

TEST(WindowFrame, SizesAndPositionsOfAnyIntGiveAWindowOnTheWorkArea)
{
    constexpr int unset = kWindowPositionUnset;
    struct Case {
        const char* what;
        int rememberedX, rememberedY, clientWidth, clientHeight;
        int x, y, width, height;
    };
    // Adding a frame or a window size to values this close to the ends of int would overflow,
    // which is undefined for signed numbers. INT_MAX - 5 is the smallest width for which adding
    // the 6 frame pixels already passes INT_MAX. Unusable positions fall back to the centre (109,
    // 51), and oversized clients to the whole work area.
    const Case cases[] = {
        {"the largest client", unset, unset, INT_MAX, INT_MAX, 0, 0, 1024, 728},
        {"a position at the end of the range", INT_MAX, INT_MAX, 800, 600, 109, 51, 806, 626},
        {"both at once", INT_MAX - 5, INT_MAX, INT_MAX - 5, INT_MAX, 0, 0, 1024, 728},
        {"a position at the start of the range", INT_MIN, INT_MIN, 800, 600, 109, 51, 806, 626},
    };
    for (const Case& c : cases) {
        Window window;
        window.rememberedX = c.rememberedX;
        window.rememberedY = c.rememberedY;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        Window::frameForClient(&window, false, c.clientWidth, c.clientHeight, x, y, width, height);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

TEST_F(ProgramFixture, MovingTheWindowRemembersItsPosition)
{
    // The injected point is the corner of the client area, while the remembered position is that
    // of the frame: 303 - 3 = 300 and 223 - 20 - 3 = 200.
    at(2, [] { compat::injectMove(303, 223); });
    at(3, [] {
        EXPECT_EQ(mainWindow()->rememberedX, 300);
        EXPECT_EQ(mainWindow()->rememberedY, 200);
    });

    // The remaining checks need the finished run, because the user configuration is written at
    // exit.
    EXPECT_EQ(run(4), 0);
    EXPECT_EQ(windowSettings().x, kWindowPositionUnset) << "the settings change only through the configuration";
    EXPECT_NE(writtenUserConfig().find("x=\"300\""), std::string::npos) << "the position is written at exit";
}

TEST_F(ProgramFixture, AResizeRelaysTheView)
{
    writeSysConfig(R"(<sysconfig><aspect width="4" height="3" allow_resize="1"/></sysconfig>)");
    at(2, [] { compat::injectResize(1280, 720); });
    at(3, [] {
        EXPECT_EQ(mainWindow()->restoredWidth, 1280);
        EXPECT_EQ(mainWindow()->restoredHeight, 720);
        // A 4:3 picture 720 high is 960 wide, which leaves 1280 - 960 = 320 pixels, split into
        // bars of 160 on the left and right.
        const LetterboxRect& box = App::letterbox();
        EXPECT_EQ(box.left, 160);
        EXPECT_EQ(box.right, 1120);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.bottom, 720);
    });

    EXPECT_EQ(run(4), 0);
}

TEST_F(ProgramFixture, MaximisingAndRestoringSwitchTheSizeTheViewUses)
{
    writeSysConfig(R"(<sysconfig><aspect width="4" height="3" allow_resize="1"/></sysconfig>)");
    at(2, [] { compat::injectMaximize(); });
    at(3, [] {
        int w = 0;
        int h = 0;
        getWindowClientSize(w, h);
        EXPECT_TRUE(mainWindow()->maximized);
        // With resizing allowed the frame is 4 pixels wide instead of 3, so a maximised client
        // loses 8 pixels across and 8 + 20 down.
        EXPECT_EQ(w, 1024 - 8);
        EXPECT_EQ(h, 728 - 28);
        compat::injectRestore();
    });
    at(4, [] {
        int w = 0;
        int h = 0;
        getWindowClientSize(w, h);
        EXPECT_FALSE(mainWindow()->maximized);
        // The default client size was kept while maximised and comes back on restore.
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
    });

    EXPECT_EQ(run(5), 0);
}

// A configuration read while the window is up changes the window itself.
TEST_F(ProgramFixture, ConfigurationReadWithTheWindowOpenResizesAndMaximisesIt)
{
    writeSysConfig(R"(<sysconfig><aspect width="4" height="3" allow_resize="1"/></sysconfig>)");
    at(2, [] {
        XmlElement* sys = parseDocumentText("<sysconfig><aspect width=\"4\" height=\"3\" allow_resize=\"1\"/></sysconfig>");
        XmlElement* user = parseDocumentText("<config><video width=\"640\" height=\"480\"/></config>");
        // The size takes effect inside this call, so it can be checked at once; the maximise
        // request further down is checked one callback later.
        App::readConfig(sys, user);
        EXPECT_EQ(mainWindow()->restoredWidth, 640);
        EXPECT_EQ(record().clientWidth, 640);
        EXPECT_EQ(record().clientHeight, 480);

        XmlElement* maximise = parseDocumentText("<config><video maximized=\"1\"/></config>");
        App::readConfig(sys, maximise);
        // The caller still owns the trees after readConfig() and frees them. The system tree goes
        // into both calls, so it must live until the second has returned.
        freeXmlDocument(maximise);
        freeXmlDocument(user);
        freeXmlDocument(sys);
    });
    at(3, [] {
        EXPECT_TRUE(mainWindow()->maximized);
        EXPECT_FALSE(windowSettings().startMaximized) << "applied to the window, not remembered for the start";
    });

    EXPECT_EQ(run(4), 0);
}

TEST_F(ProgramFixture, TheRememberedMaximiseRequestIsAppliedAtStart)
{
    writeSysConfig(R"(<sysconfig><aspect width="4" height="3" allow_resize="1"/></sysconfig>)");
    writeUserConfig(R"(<config><video maximized="1"/></config>)");
    at(1, [] { EXPECT_TRUE(mainWindow()->maximized); });

    EXPECT_EQ(run(2), 0);
}

// The steps depend on each other: full screen is entered, focus is taken away, the suspended state
// is checked and clicked, and the resumed state is checked last.
TEST_F(ProgramFixture, LosingActivationInFullScreenSuspendsItAndAClickOnlyResumesIt)
{
    int lostFocus = 0;
    Event<EventAppFocusArgListType>::connect([&](const EventAppFocusArgListType& args) {
        // Counts losses alone, so focus gained at another moment cannot disturb the expected total
        // of 1.
        if (!args.focused)
            ++lostFocus;
    });
    at(2, [] { App::setFullscreen(true); });
    at(3, [] {
        EXPECT_TRUE(mainWindow()->fullScreen);
        compat::injectFocus(false);
    });
    at(4, [&] {
        EXPECT_TRUE(mainWindow()->fullScreenSuspended);
        EXPECT_FALSE(mainWindow()->fullScreen);
        EXPECT_EQ(narrow(record().title), "Kesto - Click to return to fullscreen");
        EXPECT_EQ(lostFocus, 1);
        compat::injectMouseMove(50, 50);
        compat::injectMouseButton(0, true);
        compat::injectMouseButton(0, false);
    });
    at(5, [] {
        EXPECT_FALSE(mainWindow()->fullScreenSuspended);
        EXPECT_TRUE(mainWindow()->fullScreen);
        EXPECT_EQ(narrow(record().title), "Kesto");
        EXPECT_TRUE(mainWindow()->mousePointer->heldButtons.empty()) << "the suspended press never reached the game";
    });

    EXPECT_EQ(run(6), 0);
}

TEST_F(ProgramFixture, ADisplayChangeRereadsTheDesktopRefresh)
{
    at(2, [] { compat::injectDisplayChange(1280, 1024, 75); });
    at(3, [] {
        EXPECT_EQ(desktopRefreshRate(), 75u);
        // The period is in whole milliseconds, rounded down: 1000 / 75 = 13.3 gives 13.
        EXPECT_EQ(desktopFramePeriod(), 13u);
        EXPECT_EQ(displayRefreshRate(), 75u) << "hertz while windowed too";
    });

    EXPECT_EQ(run(4), 0);
}

TEST_F(ProgramFixture, AModalLoopKeepsTheEngineTickingAndTheWindowPainting)
{
    std::vector<DWORD> ticks;
    // The listener posts the next probe itself, so one initial post keeps a chain going and the
    // recorded times show when the event queue was run.
    Event<TickProbeArgs>::connect([&](const TickProbeArgs&) {
        ticks.push_back(GetTickCount());
        postEvent<TickProbeArgs>();
    });
    DWORD start = 0;
    int framesAtStart = 0;
    at(2, [&] {
        postEvent<TickProbeArgs>();
        compat::simulateModalLoop(500);
        // Read after the call above, so ticks recorded up to this point stay out of the count.
        start = GetTickCount();
        framesAtStart = compat::presentedFrames();
    });
    int framesAfterLoop = 0;
    at(40, [&] { framesAfterLoop = compat::presentedFrames(); });

    EXPECT_EQ(run(41), 0);

    // The message loop is held inside the modal loop for 500 ms: every tick
    // and frame of that time came through the message filter and the timer.
    int ticksInLoop = 0;
    // The window closes at 480 ms, 20 ms before the modal loop ends, so ticks from the ordinary
    // loop afterwards are not counted. At least 20 ticks in that span means one every 24 ms or
    // better on average.
    for (DWORD tick : ticks)
        if (tick > start && tick < start + 480)
            ++ticksInLoop;
    EXPECT_GE(ticksInLoop, 20);
    EXPECT_GT(framesAfterLoop, framesAtStart);
    EXPECT_EQ(mainWindow(), nullptr);
}

} // namespace
} // namespace kesto::test
