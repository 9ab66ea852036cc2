#pragma once

#include "core/global_handler_list.h"
#include "core/rect.h"
#include "scene/containers/container_view.h"

#include <cstdint>

namespace kesto {

class Timer;
class Sprite;
class XmlWriter;
struct XmlElement;

// The part of the client area that shows the logical view, in client pixels.
struct LetterboxRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Screen orientations, as bits of the allowed set.
enum Orientation : int { kOrientationUp = 1, kOrientationRight = 2, kOrientationDown = 4, kOrientationLeft = 8 };

// The application loop: the engine's entry points, called by the platform at
// fixed moments, and the program-wide state they own (view and letterbox,
// orientation, focus, exit protocol, global handler lists, system cursor).
namespace App {

// Called by the platform.
void init();
void start();
void tick();
void paint();
void beginExit();
void shutdown();
void layoutView();
void setFullscreen(bool on);
void requestExit(bool byUser);
void setAppFocus(bool gained);
void runHelpActions();
void runEscapeActions();
void runEnterActions();
void runMissedKeyActions();
void setPlatformCursorShown(bool shown);
IntPoint clientToView(int x, int y);

// Called by other parts of the engine.
void setCurrentView(const ContainerView& view, int width, int height);
void setSystemCursorShown(bool shown);
bool isExitBlocked();

Timer* gameClock();
bool isExiting();
bool hasFocus();
int orientation();
int allowedOrientations();
const LetterboxRect& letterbox();
const ContainerView& currentView();
int logicalWidth();
int logicalHeight();
float aspectWidth();
float aspectHeight();
std::uint32_t lostFocusTint();
bool isExitSuspended();
void setExitSuspended(bool suspended);
bool isSystemCursorShown();
// The scripts' wish for the system cursor: while it is set no pointer draws
// its cursor image.
bool systemCursorRequested();

Sprite* keyboardFocus();
void setKeyboardFocus(Sprite* sprite);

GlobalHandlerList& handlerList(HandlerSlot slot);

// The application's configuration: the lost-focus tint, the window size,
// position and states and the logical aspect from the system configuration's
// "lost_focus", "size" and "aspect" sections and the user configuration's
// "video" section, then the language of the string table (the user
// configuration's "language" section, else the user's own language).
void readConfig(const XmlElement* sysRoot, const XmlElement* userRoot);
// The allowed orientations ("allowed" of the system configuration's section
// "orientation", words joined with '|'); the orientation becomes an allowed
// one when it is not.
void readOrientation(const XmlElement* sysRoot);
// The element "video" of the user configuration: window size, position and
// states.
void writeVideoConfig(XmlWriter& writer);

// Connects the application's configuration readers and writer and its scene
// listeners (layer transition, sprite destruction, windowed size).
void connectStartupHooks();

} // namespace App
} // namespace kesto
