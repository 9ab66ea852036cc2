#pragma once

#include "platform/compat/win32.h"

namespace kesto {

// Holds a critical section from construction until unlock or destruction,
// so that every return path leaves it.
class ScopedLock {
public:
    explicit ScopedLock(CRITICAL_SECTION& section) : section_(&section) { EnterCriticalSection(section_); }
    ~ScopedLock() { unlock(); }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void unlock()
    {
        if (section_)
            LeaveCriticalSection(section_);
        section_ = nullptr;
    }

private:
    CRITICAL_SECTION* section_;
};

} // namespace kesto
