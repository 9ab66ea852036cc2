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

// One input of the player, sent at the first present after its tick.
struct SessionInput {
    enum Kind { Move, Press, Release, EscapeDown, EscapeUp, Close };

    int tick = 0;
    Kind kind = Move;
    // Client pixels of the 800 x 600 window, for a move.
    int x = 0;
    int y = 0;
};

// A scripted session: the input, and what must be shown at its looks on
// every host.
struct DemoSession {
    std::vector<SessionInput> inputs;
    std::vector<SessionLook> looks;
    // The "wave" volume group's volume (of 255) the session leaves saved.
    int waveVolume = 255;
};

// Where the back end samples pixels, which the frames show: at their centres
// (Direct3D 10, the first back end), or at their corners (Direct3D 9 and 8).
enum class Sampling { PixelCentres, PixelCorners };

// Every session first brings the pointer into the window during the splash,
// to a place over no button.
//
// Through the screens by the buttons and the key: the title's spinner is
// clicked, which gives the player a star and a token; the pointer rests on
// the title's "Play" button, presses it and lets go, which takes the game to
// the second screen; there it clicks the two hidden suns and the three
// stars, and Escape returns to the title; "Play" again, and the second
// screen's "Back" button passes the game's level and returns to the title,
// which now says the level was cleared, and whose "Quit" button ends the
// program.
DemoSession clickThroughSession(Sampling sampling = Sampling::PixelCentres);
// The title shown, the window closed.
DemoSession closeOnTitleSession(Sampling sampling = Sampling::PixelCentres);
// The title shown, Escape pressed: the title's escape list ends the program.
DemoSession escapeOnTitleSession(Sampling sampling = Sampling::PixelCentres);
// A second run in the folder of a session that saw the second screen: the
// title welcomes the saved player back and says the level was cleared;
// "Play" shows the second screen with the suns the first run found still
// found, and the star and the token the profile kept; the window closed.
DemoSession welcomeBackSession(Sampling sampling = Sampling::PixelCentres);

// The title shown, its language button clicked: the title shows the German
// texts; the window closed.
DemoSession languageSession(Sampling sampling = Sampling::PixelCentres);

// The title shown, its options button clicked: the options screen's volume
// thumb is dragged to the middle of its track and its second tab clicked;
// the window closed.
DemoSession optionsSession(Sampling sampling = Sampling::PixelCentres);

// The title shown, its credits button clicked: the credits screen rolls its
// first lines up from the bottom; Escape returns to the title; the window
// closed.
DemoSession creditsSession(Sampling sampling = Sampling::PixelCentres);
// The title shown, its peg board button clicked: the left peg is dragged
// over its neighbour, snaps onto the empty hole, which removes the
// neighbour and leaves no move; the window closed.
DemoSession pegBoardSession(Sampling sampling = Sampling::PixelCentres);
// The title shown, its peg board button clicked, then the pipes button
// below the board: three clicks turn the pipe blocks until the source
// reaches the destination, which lights the row and says so; the window
// closed. Frames sampled at pixel centres.
DemoSession pipeSession();
// The title shown, its airfield button clicked: the plane that enters below
// the runway is clicked, the altitude slider dragged to its bottom and
// "Update" pressed; the plane lands and the landed count and the best score
// show; the window closed. Frames sampled at pixel centres.
DemoSession airfieldSession();
// The title shown, its card table button clicked: the top card of the
// player's hand is dragged onto the player's field, the computer answers on
// its own field and both scores show what the cards gave; the window closed.
DemoSession cardTableSession(Sampling sampling = Sampling::PixelCentres);

// The player's side of the session, as one host delivers it: input goes
// through the host to the program's window, frames come back from it.
class SessionPlayer {
public:
    virtual ~SessionPlayer() = default;

    // Client pixels of the 800 x 600 window.
    virtual void movePointer(int x, int y) = 0;
    virtual void leftButton(bool down) = 0;
    virtual void escapeKey(bool down) = 0;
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

// How a played session ended: what WinMain returned, after how many ticks.
struct SessionEnd {
    int exitCode = -1;
    int ticks = 0;
};

// Plays the session with the real program (the host is chosen by the compat
// options) until the program ends: it runs in the working directory, which
// must hold the packed demo as kesto_win/1.aeg. A program that outlives its
// session by far is closed. `looks` gets what was shown at the ticks of the
// session's looks.
SessionEnd playDemoSession(const DemoSession& session, SessionPlayer& player, std::vector<SessionLook>& looks);

// The tick of the session's last input.
int lastInputTick(const DemoSession& session);

// Checks what every host must give: the session ended on its last input
// with exit code 0, and showed its looks.
void expectSessionPlayed(const DemoSession& session, const SessionEnd& end, const std::vector<SessionLook>& looks);

// Plays the session with standard output and error captured and checks what
// every host must give (expectSessionPlayed), and that the program printed
// nothing.
void playQuietDemoSession(const DemoSession& session, SessionPlayer& player);

// The configuration every session leaves behind as config.kgc, with the
// language the player ended in and the volume of the "wave" group: the
// sound groups' volumes come first.
std::string expectedDemoConfig(const std::string& language = "en", int waveVolume = 255);
// The profiles every session leaves behind, as `kesto-pack unscramble` gives
// profiles.kvs: the one player the first title made, with the flag
// "visited", the second screen's two suns found, and the star and the
// token that every such session's click on the spinner gave first, once
// the second screen was shown; the token marked by the level's start there,
// and the level passed by "Back" after 650 ms on the second visit's clock.
std::string expectedDemoProfiles(bool visited);

} // namespace kesto::test
