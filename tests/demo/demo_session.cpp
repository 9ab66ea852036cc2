#include "tests/demo/demo_session.h"

#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "scene/game_data.h"
#include "scene/layer.h"
#include "scene/layer_stack.h"
#include "scene/sprite_container.h"
#include "tests/platform/splash_frame.h"

namespace kesto::test {
namespace {

// The script, by presented frame (60 a second of virtual time). The splash
// shows for 1.4 s while the game data loads; the first screen follows.
constexpr int kLookSplash = 5;
constexpr int kLookTitle = 120;
constexpr int kPlayDown = 125;
constexpr int kPlayUp = 128;
constexpr int kLookSecond = 160;
constexpr int kEscapeUp = 162;
constexpr int kLookBack = 190;
constexpr int kClose = 191;

// The centre of the title's "Play" button, in client pixels of the 800 x 600
// window (the 4:3 view fills it without bars).
constexpr int kPlayX = 400;
constexpr int kPlayY = 380;

// The screen on top of what is drawn: the topmost layer, else the top of the
// stack, else the game data's loading screen while it is shown.
std::string currentScreen()
{
    if (SpriteContainer* topmost = LayerStack::state().topmostLayer)
        return topmost->name;
    if (SpriteContainer* top = LayerStack::top())
        return top->name;
    Layer* loading = gameDataLoadingScreen();
    return loading && loading->shown ? loading->name : "";
}

std::uint64_t blackFrameHash()
{
    compat::Frame frame;
    frame.width = 800;
    frame.height = 600;
    frame.pixels.assign(800 * 600, 0xFF000000u);
    return frame.hash();
}

} // namespace

int playDemoSession(SessionPlayer& player, std::vector<SessionLook>& looks)
{
    std::vector<SessionLook> expected = expectedDemoLooks();
    compat::onPresent([&](int frame) {
        player.framePresented(frame);
        for (const SessionLook& look : expected)
            if (look.frame == frame)
                looks.push_back({frame, currentScreen(), player.shownFrameHash()});
        switch (frame) {
        case kLookTitle:
            player.movePointer(kPlayX, kPlayY);
            break;
        case kPlayDown:
            player.leftButton(true);
            break;
        case kPlayUp:
            player.leftButton(false);
            break;
        case kLookSecond:
            player.key(VK_ESCAPE, true);
            break;
        case kEscapeUp:
            player.key(VK_ESCAPE, false);
            break;
        case kClose:
            player.closeWindow();
            break;
        default:
            break;
        }
    });
    return compat::runProgram();
}

std::vector<SessionLook> expectedDemoLooks()
{
    // The game data loads behind the splash, and with it the title, its
    // loading screen, which shows once the splash has gone. Its buttons,
    // its background and the screen actions are not registered yet (the
    // button and background kinds, issue 17; set_screen, issue 12; the
    // pointer's action sets, issue 13; the escape list, issue 21): the title
    // has no size, so nothing of it is drawn and the frames are black, and
    // neither the click nor Escape changes the screen. The second screen
    // and the title again take the last looks' place as those land.
    std::uint64_t black = blackFrameHash();
    return {
        {kLookSplash, "KestoSplash", kSplashFrameHash},
        {kLookTitle, "title", black},
        {kLookSecond, "title", black},
        {kLookBack, "title", black},
    };
}

std::string expectedDemoConfig()
{
    return "<config>\n"
           "\t<video width=\"800\" height=\"600\" x=\"0\" y=\"0\" fullscreen=\"0\" maximized=\"0\"/>\n"
           "\t<system_settings/>\n"
           "</config>\n";
}

} // namespace kesto::test
