#pragma once

namespace kesto {

// The platform's answer to the exit event (and to WM_DESTROY): the first
// time, begins the engine's exit and posts the quit message.
void onExitEvent();
void connectPlatformExit();
// Whether the exit has been handed over (the quit message posted).
bool isQuitRequested();

} // namespace kesto
