#pragma once

namespace kesto {

// The platform's answer to the exit event: begins the exit once and asks the
// message loop to quit.
void connectPlatformExit();
bool isQuitRequested();

} // namespace kesto
