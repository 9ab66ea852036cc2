#pragma once

// Windows of other running instances of the program, for the desktop-window
// enumeration and WM_COPYDATA: each process that creates a window with a
// class name listens on a per-user Unix socket named after the class.

#include "platform/compat/win32.h"

#include <string>

namespace compat {

struct WindowRecord;

void publishWindow(WindowRecord& window);
// Stops listening and removes the socket (at process end).
void closeInstanceChannel();
// Answers one waiting WM_COPYDATA from another instance, if any.
void pollInstanceChannel();

void enumerateOtherInstances(WNDENUMPROC callback, LPARAM param);
bool otherInstanceClassName(HWND window, std::string& className);
// Delivers WM_COPYDATA to another instance and returns its answer; 1 when it
// cannot be reached or does not answer within five seconds.
LRESULT sendToOtherInstance(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace compat
