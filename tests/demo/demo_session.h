#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {

// What the demo shows in the frame presented after an engine tick: the name
// of the screen on top of what is drawn ("" when none is) and the frame's
// hash.
struct SessionLook {
    int tick = 0;
    std::string screen;
    std::uint64_t hash = 0;

    friend bool operator==(const SessionLook&, const SessionLook&) = default;
};

// The player's side of the session, as one host delivers it: input goes
// through the host to the program's window, frames come back from it.
class SessionPlayer {
public:
    virtual ~SessionPlayer() = default;

    // Client pixels of the 800 x 600 window.
    virtual void movePointer(int x, int y) = 0;
    virtual void leftButton(bool down) = 0;
    virtual void key(int virtualKey, bool down) = 0;
    virtual void closeWindow() = 0;
    // The hash of the frame the window shows now.
    virtual std::uint64_t shownFrameHash() = 0;
    // Called first after every presented frame, before the session's step,
    // with the number of engine ticks run since the first frame.
    virtual void framePresented(int frame, int ticks)
    {
        (void)frame;
        (void)ticks;
    }
};

// Plays the scripted session with the real program (the host is chosen by the
// compat options): it runs in the working directory, which must hold the
// packed demo as kesto_win/1.aeg. The pointer moves onto the title's "Play"
// button and clicks it, Escape is pressed, the window is closed. Answers what
// WinMain returned; `looks` gets what was shown at the frames of
// expectedDemoLooks.
int playDemoSession(SessionPlayer& player, std::vector<SessionLook>& looks);

// What the session must show at its looks, on every host.
std::vector<SessionLook> expectedDemoLooks();

// The configuration the session leaves behind as config.kgc.
std::string expectedDemoConfig();

} // namespace kesto::test
