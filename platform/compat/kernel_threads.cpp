/*
 * Implements the per-thread last error, critical sections, threads and the system information
 * query. CreateThread starts a detached std::thread that shares a ThreadObject with the handle
 * table, and run() holds it back until the suspend count is 0 or the handle is closed. Resuming,
 * waiting and reading the exit code reach the same object through the handle. Its mutex guards the
 * state, and one condition variable announces start, abandonment and finish.
 */
#include "platform/compat/kernel_objects.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace compat::kernel {
namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

// A thread runs once its suspend count is 0. Threads are detached from the
// start: closing the handle never ends or joins them, as on Windows; a thread
// that was never resumed is let go without running when its handle closes.
class ThreadObject : public KernelObject {
public:
    explicit ThreadObject(DWORD suspendCount) : suspendCount_(suspendCount) {}

    bool isWaitable() const override { return true; }

    bool wait(DWORD milliseconds) override
    {
        std::unique_lock lock(mutex_);
        return waitUntil(changed_, lock, milliseconds, [this] { return finished_; });
    }

    void onClose() override
    {
        std::lock_guard lock(mutex_);
        // The count only ever falls, so a value above 0 means the start routine has not been
        // called. With the handle gone, no later ResumeThread can find the object, and its thread
        // would wait forever.
        if (suspendCount_ > 0) {
            abandoned_ = true;
            changed_.notify_all();
        }
    }

    DWORD resume()
    {
        std::lock_guard lock(mutex_);
        // The result is the count before the call: 1 for a thread created suspended, then 0 on
        // further calls. The test for 0 keeps the unsigned count from wrapping.
        DWORD previous = suspendCount_;
        if (suspendCount_ > 0 && --suspendCount_ == 0)
            changed_.notify_all();
        return previous;
    }

    DWORD exitCode()
    {
        std::lock_guard lock(mutex_);
        return finished_ ? exitCode_ : STILL_ACTIVE;
    }

    void run(LPTHREAD_START_ROUTINE start, LPVOID parameter)
    {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return suspendCount_ == 0 || abandoned_; });
            // An abandoned thread is still marked finished, so that a waiter already holding the
            // object wakes up.
            if (abandoned_) {
                finished_ = true;
                exitCode_ = 0;
                changed_.notify_all();
                return;
            }
        }
        // The routine runs without the mutex; holding it would block waits, exit code queries and
        // onClose until the thread ended.
        DWORD code = start(parameter);
        std::lock_guard lock(mutex_);
        finished_ = true;
        exitCode_ = code;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    DWORD suspendCount_;
    bool abandoned_ = false;
    bool finished_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

// The section must be between InitializeCriticalSection and DeleteCriticalSection, which own the
// mutex. Being recursive, it lets the owning thread enter again, with one leave due for each
// enter.
std::recursive_mutex& lockOf(CRITICAL_SECTION* section)
{
    return *static_cast<std::recursive_mutex*>(section->lock);
}

} // namespace
} // namespace compat::kernel

using namespace compat::kernel;

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

void InitializeCriticalSection(CRITICAL_SECTION* section)
{
    section->lock = new std::recursive_mutex();
}

void EnterCriticalSection(CRITICAL_SECTION* section)
{
    lockOf(section).lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section)
{
    lockOf(section).unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    delete &lockOf(section);
    section->lock = nullptr;
}

HANDLE CreateThread(LPVOID, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>((creationFlags & CREATE_SUSPENDED) ? 1 : 0);
    try {
        // The lambda holds its own shared pointer, so the object outlives CloseHandle until run()
        // returns. The thread may even finish before its handle exists.
        std::thread([thread, start, parameter] { thread->run(start, parameter); }).detach();
    } catch (const std::system_error&) {
        // Nothing needs undoing when the thread cannot start, because the handle is added only
        // afterwards.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HANDLE handle = addHandle(thread);
    // The id is the handle value cut to 32 bits, not an id from the system.
    if (threadId)
        *threadId = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(handle));
    return handle;
}

DWORD ResumeThread(HANDLE thread)
{
    auto object = findHandleOf<ThreadObject>(thread);
    if (!object)
        return 0xFFFFFFFFu;
    return object->resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    auto object = findHandleOf<ThreadObject>(thread);
    if (!object || !exitCode)
        return FALSE;
    *exitCode = object->exitCode();
    return TRUE;
}

void GetSystemInfo(SYSTEM_INFO* info)
{
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure and hardware_concurrency may give 0, so both fields have a
    // nonzero fallback.
    info->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096u;
    unsigned processors = std::thread::hardware_concurrency();
    info->dwNumberOfProcessors = processors > 0 ? processors : 1u;
}
