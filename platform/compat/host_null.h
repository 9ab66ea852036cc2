#pragma once

#include "platform/compat/host.h"

namespace compat {

// The headless host: windows are state only, the display is the one the
// options describe, input comes from the inject calls of testing.h, frames are
// counted and pace virtual time, message boxes answer from a script.
Host* makeNullHost();

} // namespace compat

namespace compat {

// The headless sound output: while open it mixes into the capture as
// virtual time advances, 48 frames a millisecond.
bool openNullAudio(AudioPull pull);
void closeNullAudio();

// Called by the virtual clock whenever it moves on.
void virtualTimeAdvanced(DWORD milliseconds);

} // namespace compat
