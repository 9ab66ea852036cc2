/*
 * Checks a thread from its suspended creation through start() and join(). The test thread waits
 * for an event before it counts its run, so the test decides when run() may end.
 */
#include "core/thread.h"
#include "platform/compat/win32.h"

#include <gtest/gtest.h>

#include <atomic>

namespace kesto {
namespace {

class FlagThread : public Thread {
public:
    // The join belongs here because run() uses members of this class, which are gone by the time
    // the base destructor runs.
    ~FlagThread() override { join(); }

    // Manual reset: once set it stays set, so it may be set before the thread starts to wait.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> runs{0};

protected:
    void run() override
    {
        WaitForSingleObject(release, INFINITE);
        ++runs;
    }
};

TEST(Thread, RunsOnceStartedAndReportsItsEnd)
{
    FlagThread thread;
    EXPECT_FALSE(thread.isRunning()) << "created suspended";
    EXPECT_TRUE(thread.start());
    EXPECT_FALSE(thread.start()) << "only once";
    EXPECT_TRUE(thread.isRunning());
    SetEvent(thread.release);
    while (thread.isRunning()) {
    }
    EXPECT_EQ(thread.runs, 1);
    EXPECT_FALSE(thread.isRunning());
    CloseHandle(thread.release);
}

TEST(Thread, JoinWaitsForTheEnd)
{
    FlagThread thread;
    thread.start();
    SetEvent(thread.release);
    thread.join();
    EXPECT_EQ(thread.runs, 1);
    EXPECT_FALSE(thread.isRunning());
    thread.join();
    CloseHandle(thread.release);
}

TEST(Thread, AThreadNeverStartedNeverRuns)
{
    FlagThread thread;
    SetEvent(thread.release);
    thread.join();
    EXPECT_EQ(thread.runs, 0);
    CloseHandle(thread.release);
}

} // namespace
} // namespace kesto
