#pragma once

// What a host reports about the process's main window, turned into the
// messages Windows would give: input is queued, window-manager changes are
// sent to the window procedure at once.

#include "platform/compat/win32.h"

#include <string>
#include <vector>

namespace compat {

// The signature that pen and touch put into a mouse message's extra value.
inline constexpr LPARAM kTouchMouseSignature = static_cast<LPARAM>(0xFF515780u);

// Mouse input in client coordinates; button 0 left, 1 right, 2 middle.
void postMouseMove(int x, int y, LPARAM extraInfo);
void postMouseButton(int button, bool down, int x, int y, LPARAM extraInfo);
// A key with its virtual key code; Alt held makes it a system key.
void postKey(int virtualKey, bool down, bool alt, bool repeat, bool extended);
// Typed text: one WM_CHAR per UTF-16 unit.
void postText(const std::u16string& text);
// One touch frame: contacts in screen coordinates of hundredths of a pixel.
void postTouch(const std::vector<TOUCHINPUT>& contacts);
void sendAppCommand(int command);

// The window manager resized, minimised, maximised, restored or moved the
// window (sizes are client sizes, positions the client origin).
void hostResized(int clientWidth, int clientHeight);
void hostMinimized();
void hostMaximized(int clientWidth, int clientHeight);
void hostRestored(int clientWidth, int clientHeight);
void hostMoved(int clientX, int clientY);
void hostFocus(bool gained);
void hostCloseRequested();
void hostExposed();
void hostMouseLeft();
void hostDisplayChanged(int width, int height);

} // namespace compat
