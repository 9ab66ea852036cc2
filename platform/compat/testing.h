#pragma once

// Options of the compat layer for headless runs and tests.

#include "platform/compat/win32.h"

namespace compat {

// Virtual time: GetTickCount answers startTick plus the virtual milliseconds,
// and Sleep advances the virtual clock instead of waiting.
void useVirtualTime(DWORD startTick);
void useRealTime();
bool isVirtualTime();
void advanceVirtualTime(DWORD milliseconds);

} // namespace compat
