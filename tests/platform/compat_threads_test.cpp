/*
 * Runs the compat layer's Win32 calls for threads, events and critical sections, plus the last
 * error and the system information, and checks what they return. A test hands its thread a pointer
 * to a struct on its own stack, or none, and learns the outcome from that struct or from the exit
 * code. Where a thread is let run, the test waits on its handle before it reads plain fields or
 * lets the struct go.
 */
#include "platform/compat/win32.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Work {
    std::atomic<int> runs{0};
    DWORD result = 0;
};

DWORD runWork(LPVOID parameter)
{
    auto* work = static_cast<Work*>(parameter);
    ++work->runs;
    return work->result;
}

TEST(CompatThreads, SuspendedThreadsRunOnlyAfterResumeAndReportTheirExitCode)
{
    Work work;
    work.result = 42;
    HANDLE thread = CreateThread(nullptr, 4096, runWork, &work, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(work.runs, 0);

    // ResumeThread returns the suspend count from before the call: 1 for the thread made
    // suspended, 0 further down once it has finished.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(work.runs, 1);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(CompatThreads, AThreadClosedBeforeItWasResumedNeverRuns)
{
    Work work;
    HANDLE thread = CreateThread(nullptr, 0, runWork, &work, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(work.runs, 0);
}

TEST(CompatThreads, EventsResetByHandOrAfterOneWait)
{
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    // This event starts signalled, and the first successful wait takes the signal, so the second
    // times out.
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    CloseHandle(manual);
    CloseHandle(automatic);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(manual));
}

struct Counter {
    CRITICAL_SECTION section;
    int value = 0;
};

DWORD countUnderLock(LPVOID parameter)
{
    auto* counter = static_cast<Counter*>(parameter);
    for (int i = 0; i < 10000; ++i) {
        EnterCriticalSection(&counter->section);
        // The second entry by the same thread would deadlock on a lock that is not recursive; two
        // entries need two leaves.
        EnterCriticalSection(&counter->section);
        ++counter->value;
        LeaveCriticalSection(&counter->section);
        LeaveCriticalSection(&counter->section);
    }
    return 0;
}

TEST(CompatThreads, CriticalSectionsAreRecursiveAndExclusive)
{
    Counter counter;
    InitializeCriticalSection(&counter.section);
    HANDLE other = CreateThread(nullptr, 0, countUnderLock, &counter, 0, nullptr);
    // Both threads run the loop at once, so the total is 2 x 10000 = 20000 if no increment is
    // lost.
    countUnderLock(&counter);
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    EXPECT_EQ(counter.value, 20000);
    DeleteCriticalSection(&counter.section);
}

DWORD setOwnError(LPVOID)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // The exit code carries the value out, since the caller cannot read another thread's last
    // error.
    return GetLastError();
}

TEST(CompatThreads, LastErrorIsPerThreadAndPageSizeIsKnown)
{
    SetLastError(ERROR_NOT_FOUND);
    HANDLE other = CreateThread(nullptr, 0, setOwnError, nullptr, 0, nullptr);
    WaitForSingleObject(other, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(other, &code);
    CloseHandle(other);
    EXPECT_EQ(code, ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_GE(info.dwPageSize, 4096u);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0.
    EXPECT_EQ(info.dwPageSize & (info.dwPageSize - 1), 0u);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
}

} // namespace
