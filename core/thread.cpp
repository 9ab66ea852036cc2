#include "core/thread.h"

#include "platform/compat/win32.h"

namespace kesto {

struct Thread::Entry {
    static DWORD main(LPVOID self)
    {
        static_cast<Thread*>(self)->run();
        return 0;
    }
};

Thread::Thread()
{
    // The page size is asked for as the stack, which the system takes as the
    // initial commit rather than a limit.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    handle_ = CreateThread(nullptr, info.dwPageSize, &Entry::main, this, CREATE_SUSPENDED, nullptr);
}

Thread::~Thread()
{
    if (handle_)
        CloseHandle(handle_);
}

bool Thread::start()
{
    if (started_ || !handle_)
        return false;
    started_ = true;
    return ResumeThread(handle_) == 1;
}

bool Thread::isRunning()
{
    if (!started_ || !handle_)
        return false;
    if (WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0) {
        CloseHandle(handle_);
        handle_ = nullptr;
        return false;
    }
    return true;
}

void Thread::join()
{
    if (!started_ || !handle_)
        return;
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
}

} // namespace kesto
