#pragma once

#include "platform/compat/win32.h"
#include "tests/support/temp_folder.h"

namespace kesto::test {

// Drives the application loop as the platform does, without a window and on
// virtual time: init, start, layout and the start-up full-screen setting, then
// frames of tick and paint, then shutdown once the exit has gone through.
// The working directory is a fresh folder of its own, and the user's folders
// lie in its "user" folder, so data written there before boot is what the
// engine reads and what it writes stays there.
class HeadlessApp {
public:
    static constexpr DWORD kStartTick = 1000;
    static constexpr DWORD kFrameMilliseconds = 16;

    HeadlessApp();
    ~HeadlessApp();

    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    void boot();
    // Advances virtual time, then ticks and paints once.
    void frame(DWORD milliseconds = kFrameMilliseconds);
    void frames(int count, DWORD milliseconds = kFrameMilliseconds);
    // Runs frames until the platform has been asked to quit; false when it
    // was not asked within the limit.
    bool runUntilQuit(int maxFrames = 100);
    void shutdown();

    bool isBooted() const { return booted_; }
    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
    bool booted_ = false;
    bool shutDown_ = false;
};

} // namespace kesto::test
