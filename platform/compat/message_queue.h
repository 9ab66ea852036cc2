#pragma once

// The thread's message queue as the compat modules share it.

#include "platform/compat/win32.h"

namespace compat {

// Input from the host, with the extra value GetMessageExtraInfo will give.
void queueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LPARAM extraInfo);

// Lets the host and the instance channel turn what happened into messages.
void pumpSources();

// Input state follows the messages as they are retrieved.
void noteRetrievedInput(const MSG& message, LPARAM extraInfo);

// Calls the installed message-filter hooks; true when one of them took the
// message.
bool callMessageFilterHooks(int code, MSG& message);

} // namespace compat
