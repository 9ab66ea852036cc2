#pragma once

#include "core/app_lifetime.h"

#include <cstdint>

namespace kesto {

class XmlWriter;
struct XmlElement;

// The application loop: the engine's entry points, called by the platform at
// fixed moments, and the program-wide state they own (focus, aspect, allowed
// orientations, lost-focus tint, the exit protocol). What the engine reads of
// it is kept where the engine can: the view layout and the exit state in
// core, the global handler lists in script, the current view, the keyboard
// focus and the system cursor in the scene.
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
// Before the window exists, the full-screen state it will start in.
bool isFullscreen();
// The stored windowed client size; before the window exists, the size it
// will start with.
void windowedSize(int& width, int& height);
// Set while the client area is wider than 5/4, cleared once it is narrower
// than 4/5; true before the first layout.
bool isLandscape();
void requestExit(bool byUser);
void setAppFocus(bool gained);
void runHelpActions();
void runEscapeActions();
void runEnterActions();
void runMissedKeyActions();

// The loop's own state.
bool isExitBlocked();
int allowedOrientations();
float aspectWidth();
float aspectHeight();
std::uint32_t lostFocusTint();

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
// The element "language": the string table's current language, so that a
// language the player chose is the one the next start asks for. Nothing
// while the table has no language.
void writeLanguageConfig(XmlWriter& writer);

// Connects the application's configuration readers and writer and its scene
// listeners (layer transition, sprite destruction, windowed size, the
// scripts' exit requests).
void connectStartupHooks();

} // namespace App
} // namespace kesto
