// The real program on a virtual X display: SDL2 shows its frames in the
// window. A screenshot of the window's client area, taken from the X server
// after the fifth frame, is the splash frame of the headless run.

#include "platform/compat/testing.h"
#include "platform/compat/window_records.h"
#include "tests/app/splash_frame.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define macros (None, Bool, Status)
// that would change its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kesto::test {
namespace {

// The client area of the program's window as the X server shows it.
compat::Frame screenshot()
{
    compat::Frame shot;
    compat::WindowRecord* window = compat::mainWindowRecord();
    Display* display = XOpenDisplay(nullptr);
    if (!window || !display)
        return shot;
    XSync(display, False);
    int x = window->x + compat::frameWidth(window->style);
    int y = window->y + compat::frameHeight(window->style) + compat::captionHeight(window->style);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(window->clientWidth),
                              static_cast<unsigned>(window->clientHeight), AllPlanes, ZPixmap);
    if (image) {
        shot.width = window->clientWidth;
        shot.height = window->clientHeight;
        for (int row = 0; row < shot.height; ++row)
            for (int column = 0; column < shot.width; ++column)
                shot.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, column, row)));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shot;
}

TEST(DesktopProgram, ShowsTheSplashInItsWindow)
{
    compat::useVirtualTime(1000);
    compat::options().host = compat::HostKind::Sdl;
    compat::options().audioDummyDriver = true;
    compat::options().quitAfterFrames = 8;
    compat::Frame shot;
    compat::onPresent([&shot](int frame) {
        if (frame == 5)
            shot = screenshot();
    });
    EXPECT_EQ(compat::runProgram(WinMain), 0);
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    EXPECT_EQ(shot.hash(), kSplashFrameHash) << std::hex << shot.hash();
}

} // namespace
} // namespace kesto::test
