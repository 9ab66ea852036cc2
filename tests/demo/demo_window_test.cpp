// The demo's scripted session in the program's SDL2 window on a virtual X
// display: the pointer, the button, the key and the close reach the window
// through the X server, and every look is a screenshot of the window's
// client area taken from the server. The looks are those of the headless
// run, tick for tick: virtual time moves with each presented frame as it
// does on the null host, but not for the repaints the X server asks for.
// The server also reports every top-level window it maps: the program's
// window is the only one, mapped once.

#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "platform/compat/window_records.h"
#include "tests/demo/demo_folder.h"
#include "tests/demo/demo_session.h"
#include "tests/support/child_process.h"
#include "tests/support/profile_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// After the test framework: the X headers define macros (None, Bool, Status)
// that would change its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kesto::test {
namespace {

class WindowPlayer : public SessionPlayer {
public:
    WindowPlayer() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        // Told before the program starts, the server reports every window it maps.
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~WindowPlayer() override
    {
        if (display_)
            XCloseDisplay(display_);
    }

    WindowPlayer(const WindowPlayer&) = delete;
    WindowPlayer& operator=(const WindowPlayer&) = delete;

    bool connected() const { return display_ != nullptr; }

    void movePointer(int x, int y) override
    {
        compat::WindowRecord* window = compat::mainWindowRecord();
        if (!window)
            return;
        XTestFakeMotionEvent(display_, DefaultScreen(display_), clientLeft(*window) + x, clientTop(*window) + y,
                             CurrentTime);
        deliver();
    }

    void leftButton(bool down) override
    {
        XTestFakeButtonEvent(display_, Button1, down ? True : False, CurrentTime);
        deliver();
    }

    void escapeKey(bool down) override
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_Escape), down ? True : False, CurrentTime);
        deliver();
    }

    // The window manager's close: the protocol message SDL2 answers with
    // its close event.
    void closeWindow() override
    {
        Window window = programWindow();
        if (window == 0)
            return;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        deliver();
    }

    // How often the server has mapped a top-level window since the player
    // connected.
    int topLevelMaps()
    {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_))
                ++topLevelMaps_;
        }
        return topLevelMaps_;
    }

    // The client area of the program's window as the X server shows it.
    std::uint64_t shownFrameHash() override
    {
        compat::Frame shot;
        compat::WindowRecord* window = compat::mainWindowRecord();
        if (!window)
            return 0;
        XSync(display_, False);
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), clientLeft(*window), clientTop(*window),
                                  static_cast<unsigned>(window->clientWidth),
                                  static_cast<unsigned>(window->clientHeight), AllPlanes, ZPixmap);
        if (!image)
            return 0;
        shot.width = window->clientWidth;
        shot.height = window->clientHeight;
        for (int row = 0; row < shot.height; ++row)
            for (int column = 0; column < shot.width; ++column)
                shot.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, column, row)));
        XDestroyImage(image);
        return shot.hash();
    }

    // As the null host does at each present: 1000 / 60 ms, the remainder
    // carried to the next frame. A repaint that the X server asked for
    // (an expose) between two ticks is not one of the null host's frames:
    // it shows the same moment again.
    void framePresented(int frame, int ticks) override
    {
        bool repaint = frame > 1 && ticks == ticksShown_;
        ticksShown_ = ticks;
        if (!repaint) {
            remainder_ += 1000;
            compat::advanceVirtualTime(static_cast<DWORD>(remainder_ / kRefresh));
            remainder_ %= kRefresh;
        }
        // The window takes the keyboard as a window manager would give it.
        if (frame == 1) {
            if (Window window = programWindow())
                XSetInputFocus(display_, window, RevertToParent, CurrentTime);
            deliver();
        }
    }

private:
    static constexpr int kRefresh = 60;

    static int clientLeft(const compat::WindowRecord& window)
    {
        return window.x + compat::frameWidth(window.style);
    }
    static int clientTop(const compat::WindowRecord& window)
    {
        return window.y + compat::frameHeight(window.style) + compat::captionHeight(window.style);
    }

    // The program's window: the one viewable top-level window of the display
    // (the virtual display runs nothing else).
    Window programWindow()
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.c_class == InputOutput)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    // Input sent through the server reaches the program's connection before
    // the program looks for its next messages.
    void deliver()
    {
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }

    Display* display_;
    int topLevelMaps_ = 0;
    int remainder_ = 0;
    int ticksShown_ = 0;
};

// Plays the session in the window and checks that it shows the looks of the
// headless run and ends the same way, quietly. A restart plays the
// click-through session first, in the same folder.
void playInWindow(const DemoSession& session, bool restart = false, const std::string& language = "en")
{
    DemoFolder folder;
    folder.enter();
    if (restart) {
        // A program runs once per process: the first run plays in a copy.
        ToolRun first = runInForkedProcess([&folder] {
            compat::useVirtualTime(1000);
            compat::useUserFolders(folder.pathOf("user"));
            compat::options().host = compat::HostKind::Sdl;
            compat::options().audioDummyDriver = true;
            WindowPlayer player;
            std::vector<SessionLook> looks;
            SessionEnd end = playDemoSession(clickThroughSession(), player, looks);
            _exit(player.connected() && end.exitCode == 0 ? 0 : 1);
        });
        ASSERT_EQ(first.status, 0);
        ASSERT_EQ(unscrambledProfiles(folder), expectedDemoProfiles(true));
    }
    compat::useVirtualTime(1000);
    compat::useUserFolders(folder.pathOf("user"));
    compat::options().host = compat::HostKind::Sdl;
    compat::options().audioDummyDriver = true;
    WindowPlayer player;
    ASSERT_TRUE(player.connected()) << "no X display";

    playQuietDemoSession(session, player);
    EXPECT_EQ(folder.read("config.kgc"), expectedDemoConfig(language, session.waveVolume));
    EXPECT_EQ(player.topLevelMaps(), 1) << "the program's window is the one window ever shown, and once";
}

TEST(DemoWindow, ClickingThroughTheScreensShowsTheHeadlessFramesAndQuitEndsTheProgram)
{
    playInWindow(clickThroughSession());
}

TEST(DemoWindow, ClosingTheWindowOnTheTitleEndsTheProgram)
{
    playInWindow(closeOnTitleSession());
}

TEST(DemoWindow, EscapeOnTheTitleEndsTheProgram)
{
    playInWindow(escapeOnTitleSession());
}

TEST(DemoWindow, TheLanguageButtonSwitchesToGerman)
{
    playInWindow(languageSession(), false, "de");
}

TEST(DemoWindow, TheOptionsScreenDragsItsVolumeThumbAndSwitchesTabs)
{
    playInWindow(optionsSession());
}

TEST(DemoWindow, TheCreditsScreenRollsItsFirstLines)
{
    playInWindow(creditsSession());
}

TEST(DemoWindow, ThePegBoardJumpsAPegAndShowsNoMovesLeft)
{
    playInWindow(pegBoardSession());
}

TEST(DemoWindow, ThePipeScreenIsTurnedUntilItsEndsAreJoined)
{
    playInWindow(pipeSession());
}

TEST(DemoWindow, TheAirfieldLandsThePlaneAndShowsTheScore)
{
    playInWindow(airfieldSession());
}

TEST(DemoWindow, TheCardTablePlaysACardAndTheComputerAnswers)
{
    playInWindow(cardTableSession());
}

TEST(DemoWindow, ASecondRunWelcomesTheSavedPlayerBack)
{
    playInWindow(welcomeBackSession(), true);
}

} // namespace
} // namespace kesto::test
