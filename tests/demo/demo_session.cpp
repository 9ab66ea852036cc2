#include "tests/demo/demo_session.h"

#include "core/event.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "scene/game_data.h"
#include "scene/layer.h"
#include "scene/layer_stack.h"
#include "scene/sprite_container.h"
#include "tests/platform/program_fixture.h"
#include "tests/platform/splash_frame.h"

namespace kesto::test {
namespace {

// The script, by engine tick; a step runs at the first present after its
// tick, and the input it sends arrives before the next tick. The game runs
// 60 ticks a second of virtual time; the splash shows for 1.4 s while the
// game data loads, and the first screen follows.
constexpr int kLookSplash = 4;
constexpr int kLookTitle = 119;
constexpr int kPlayDown = 124;
constexpr int kPlayUp = 127;
constexpr int kLookSecond = 159;
constexpr int kEscapeUp = 161;
constexpr int kLookBack = 189;
constexpr int kClose = 190;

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

} // namespace

int playDemoSession(SessionPlayer& player, std::vector<SessionLook>& looks)
{
    std::vector<SessionLook> expected = expectedDemoLooks();
    int ticks = 0;
    int steppedTick = -1;
    int counter = Event<TickProbeArgs>::connect([&ticks](const TickProbeArgs&) {
        ++ticks;
        postEvent<TickProbeArgs>();
    });
    compat::onPresent([&](int frame) {
        if (frame == 1)
            postEvent<TickProbeArgs>();
        player.framePresented(frame, ticks);
        // A repaint that the window system asked for between two ticks shows
        // nothing new.
        if (ticks == steppedTick)
            return;
        steppedTick = ticks;
        for (const SessionLook& look : expected)
            if (look.tick == ticks)
                looks.push_back({ticks, currentScreen(), player.shownFrameHash()});
        switch (ticks) {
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
    int result = compat::runProgram();
    Event<TickProbeArgs>::disconnect(counter);
    return result;
}

std::vector<SessionLook> expectedDemoLooks()
{
    // The game data loads behind the splash; once the splash has gone its
    // start list sets the title, which loads behind the loading screen:
    // its backdrop, texts, buttons and turning spinner. The pointer moves
    // onto the "Play" button and clicks it; the release runs the button's
    // entry for "up", which sets the second screen; its sky does not move
    // (the background actions) and the cursor is not drawn (the cursor
    // actions). Escape runs the second screen's escape list, which sets the
    // title again, with the pointer resting over its "Play" button.
    return {
        {kLookSplash, "KestoSplash", kSplashFrameHash},
        {kLookTitle, "title", 0xee20bdca5e3965f3ull},
        {kLookSecond, "second", 0xf4bb842dec7a0f45ull},
        {kLookBack, "title", 0xe747a39fb3c6e4dbull},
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
